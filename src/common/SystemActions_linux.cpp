// Power-off through logind and desktop launchers in the user's desktop folder.
#include "common/SystemActions.h"

#include "common/FileReplace.h"
#include "common/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

// The default constructor powers off with "systemctl poweroff" and leaves the folder override
// empty, so FolderOf maps each shell-folder name to the user's real folder.
LinuxSystemActions::LinuxSystemActions()
    : LinuxSystemActions(QStringLiteral("systemctl"), {QStringLiteral("poweroff")})
{
}

LinuxSystemActions::LinuxSystemActions(const QString& powerOffProgram, const QStringList& powerOffArgs,
                                       const QString& folderOverride)
    : m_powerOffProgram(powerOffProgram), m_powerOffArgs(powerOffArgs), m_folderOverride(folderOverride)
{
}

// Runs the power-off program synchronously on the calling thread: up to 10 s for it to start and
// up to 30 s for it to end. A failed start, a timeout, a crash or a nonzero exit code each give
// false.
bool LinuxSystemActions::ShutdownWindows()
{
    QProcess process;
    process.start(m_powerOffProgram, m_powerOffArgs);
    if (!process.waitForStarted(10000))
        return false;
    // systemctl returns as soon as logind has accepted (or refused) the request.
    if (!process.waitForFinished(30000))
        return false;
    // The exit code means something only after a normal exit, so a crash counts as failure
    // whatever code it leaves.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A nonempty override replaces every name, even an unknown one. Otherwise names compare
// case-insensitively ("DESKTOP" works like "Desktop"), and any other name gives an empty folder.
// With an empty folder, ShortcutExists answers false and CreateShortcut writes nothing.
QString LinuxSystemActions::FolderOf(const QString& folderName) const
{
    if (!m_folderOverride.isEmpty())
        return m_folderOverride;
    const QString name = folderName.toLower();
    if (name == QStringLiteral("desktop"))
        return GetDesktopDir();
    if (name == QStringLiteral("personal"))
        return GetSpecialFolderPath(TSpecialFolder::Documents, {});
    if (name == QStringLiteral("my music"))
        return GetSpecialFolderPath(TSpecialFolder::Music, {});
    return {};
}

bool LinuxSystemActions::ShortcutExists(const QString& folderName, const QString& linkName)
{
    const QString folder = FolderOf(folderName);
    if (folder.isEmpty() || linkName.isEmpty())
        return false;
    // The link name is converted first, so asking for "Vorcasta.lnk" looks for "Vorcasta.desktop".
    return QFileInfo::exists(folder + u'/' + LauncherFileName(linkName));
}

void LinuxSystemActions::CreateShortcut(const QString& target, const QString& folderName,
                                        const QString& linkName, const QString& description)
{
    const QString folder = FolderOf(folderName);
    if (folder.isEmpty() || linkName.isEmpty() || target.isEmpty())
        return;
    // mkpath also creates missing parent folders; if it fails, nothing is written.
    if (!QDir().mkpath(folder))
        return;
    const QString fileName = LauncherFileName(linkName);
    const QString path = folder + u'/' + fileName;
    // The launcher's Name is the file name without its last suffix ("Vorcasta.desktop" gives
    // "Vorcasta"). The icon is searched for beside the target. If the write fails, the permissions
    // are left alone.
    if (!WriteFileReplacing(path, LauncherText(target, QFileInfo(fileName).completeBaseName(), description,
                                               LauncherIcon(target))
                                      .toUtf8()))
        return;
    // Desktops start only launchers marked executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}
