// Running processes read from /proc; the forced end is SIGKILL.
#include "common/ProcessTools.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

QString GetProcessFileName(qint64 pid)
{
    if (pid <= 0)
        return {};
    const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
    char buffer[PATH_MAX];
    const ssize_t len = ::readlink(link.constData(), buffer, sizeof(buffer));
    if (len <= 0 || len >= ssize_t(sizeof(buffer)))
        return {};
    return QFile::decodeName(QByteArray(buffer, int(len)));
}

namespace {

/// Parent id from /proc/<pid>/stat; the name field may hold blanks and ")", so read after the last ")".
qint64 ParentOf(const QString& pid)
{
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 parent = fields.at(1).toLongLong(&ok);
    return ok ? parent : -1;
}

} // namespace

QList<qint64> ChildProcessIds(qint64 parentPid)
{
    QList<qint64> children;
    if (parentPid <= 0)
        return children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && ParentOf(entry) == parentPid)
            children.append(pid);
    }
    return children;
}

bool KillProcess(qint64 pid)
{
    // kill() with 0 or a negative id would reach whole process groups, so only real ids are allowed.
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}
