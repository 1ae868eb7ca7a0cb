// Encoder children are found through the process table, so a forced abort also catches an
// ffmpeg that the runner no longer tracks.
#include "process/TerminateApp.h"

#include "common/ProcessTools.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString CanonicalOrAbsolute(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool TerminateApp(const QString& appPath)
{
    if (appPath.trimmed().isEmpty())
        return false;
    const QString wanted = CanonicalOrAbsolute(appPath);
    bool killed = false;
    for (const qint64 pid : ChildProcessIds(QCoreApplication::applicationPid())) {
        const QString exe = GetProcessFileName(pid);
        if (exe.isEmpty() || exe.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        killed = KillProcess(pid) || killed;
    }
    return killed;
}
