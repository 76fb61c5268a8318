#pragma once
// Where the settings file lives. A copy that was installed (it runs from the bin folder of the prefix
// that its installation recorded) keeps it in the user's configuration folder, with a file beside the
// program, if one exists, as the defaults; any other copy (a build folder, a portable folder) keeps it
// beside itself. This goes by where the program runs, never by what it may write: root can write
// /usr/bin, and a user's copy on a read-only stick is still portable.
#include <QString>

namespace qln {

struct SettingsLocation
{
    QString file; // read and written
    QString defaults; // read for keys the file lacks; empty when there is none
};

// Whether the program at exePath is an installed copy.
bool runsInstalled(const QString &exePath);
// For the program at exePath: exePath's folder and name with ".INI" in place of its extension, or
// "qln.INI" in $XDG_CONFIG_HOME/quillon (~/.config/quillon) for an installed copy.
SettingsLocation settingsLocation(const QString &exePath);
// The user's configuration folder for Quillon.
QString userSettingsFolder();

} // namespace qln
