// Texts and file paths between the core (UTF-8 texts, paths in the locale's encoding) and Qt.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <string>

namespace purmok {

/// One of our UTF-8 texts as Qt takes it.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

/// One of the window's texts of ui/Texts.h (those marked in the context "ui") in the language of
/// the translator main() installed; the text itself when there is none.
inline QString tx(const char* text)
{
    return QCoreApplication::translate("ui", text);
}

/// The same as UTF-8, for a message composed with the core's texts.
inline std::string txs(const char* text)
{
    return tx(text).toStdString();
}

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
