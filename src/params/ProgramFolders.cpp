// Portable or installed: the one decision both programs take at start-up.
#include "params/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString UserConfigDir()
{
    // GenericConfigLocation is the user's base configuration folder rather than one per program,
    // so both programs find the same Vorcasta folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vorcasta");
}

QString InstalledShareDir(const QString& appDir)
{
    // cleanPath folds the "..", so "/usr/bin" gives "/usr/share/vorcasta".
    return QDir::cleanPath(appDir + QStringLiteral("/../share/vorcasta"));
}

QString ManualFile(const QString& appDir)
{
    const QString name = QStringLiteral("manual.html");
    // The portable doc folder is tried before the installed one, and the first existing file wins.
    for (const QString& folder :
         {appDir + QStringLiteral("/doc"), appDir + QStringLiteral("/../share/doc/vorcasta")}) {
        const QString path = QDir::cleanPath(folder + QChar('/') + name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

TFolderMode ChooseFolderMode(bool holdsSettingsFile, bool besideInstalledData, bool writable)
{
    // A settings file in the program folder decides first. Such a folder stays portable even when
    // it is read-only or sits beside an installed data folder.
    if (holdsSettingsFile)
        return fmPortable;
    // For example, with no Vorcasta.ini and no data folder beside it, a read-only folder is
    // installed while a writable one is portable.
    return besideInstalledData || !writable ? fmInstalled : fmPortable;
}

TProgramFolders FindProgramFolders(const QString& appDir, const QString& userConfigDir)
{
    TProgramFolders folders;
    folders.appDir = appDir;
    const QString share = InstalledShareDir(appDir);
    const bool holdsIni = QFileInfo(appDir + QStringLiteral("/Vorcasta.ini")).isFile();
    folders.mode = ChooseFolderMode(holdsIni, QFileInfo(share).isDir(), QFileInfo(appDir).isWritable());
    if (folders.mode == fmPortable) {
        folders.configDir = appDir;
        folders.shareDir = appDir;
        return folders;
    }
    // A caller may pass its own configuration folder, which is cleaned. An empty one falls back to
    // UserConfigDir().
    folders.configDir = userConfigDir.isEmpty() ? UserConfigDir() : QDir::cleanPath(userConfigDir);
    folders.shareDir = share;
    return folders;
}
