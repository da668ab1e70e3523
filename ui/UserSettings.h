// The user's settings of the window's own features (its language, its size, the recent files):
// one file in $XDG_CONFIG_HOME/purmok/ (else ~/.config/purmok/). The design's controls keep none:
// each starts from the layout's value on every run.
#pragma once

#include <QSettings>

#include <memory>

namespace purmok {

/// The settings file, opened for reading and writing; what is set is written when the object
/// goes (or at sync()). Tests point XDG_CONFIG_HOME at a folder of their own.
inline std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("purmok"), QStringLiteral("purmok"));
}

} // namespace purmok
