// File paths between the document (bytes in the locale's encoding) and Qt (QString).
#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace purmok {

/// A path of the document as Qt shows it.
inline QString toQPath(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

/// A path from Qt as the document holds it.
inline std::string toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace purmok
