// Where the program keeps what it writes and finds what it ships with: beside the executable (a
// portable folder), or in the user's configuration folder and the installed data folder.
#pragma once

#include "params/Types.h"

#include <QString>

/// The folders one start of the program runs on.
struct TProgramFolders
{
    TFolderMode mode = fmPortable;
    QString appDir;    ///< the executable's folder
    QString configDir; ///< settings, profiles, folder list, error log
    QString shareDir;  ///< languages, styles, data files
};

/// The user's configuration folder for the program: $XDG_CONFIG_HOME/Vorcasta (~/.config/Vorcasta).
/// The same for both programs, whatever name each runs under.
QString UserConfigDir();

/// The installed data folder of a program folder: "<prefix>/share/vorcasta" for "<prefix>/bin".
QString InstalledShareDir(const QString& appDir);

/// The manual (the README as a web page) shipped with the program folder: doc/manual.html beside a
/// portable program, else "<prefix>/share/doc/vorcasta/manual.html" for "<prefix>/bin"; empty when
/// neither is there.
QString ManualFile(const QString& appDir);

/// The pure rule: a program folder holding Vorcasta.ini is portable; otherwise it is installed when
/// it sits beside an installed data folder (root can write /usr/bin, but an installed program must
/// not scatter its settings there) or when it cannot be written; anything else is portable.
TFolderMode ChooseFolderMode(bool holdsSettingsFile, bool besideInstalledData, bool writable);

/// Looks at the program folder and decides. userConfigDir empty: UserConfigDir().
TProgramFolders FindProgramFolders(const QString& appDir, const QString& userConfigDir = {});
