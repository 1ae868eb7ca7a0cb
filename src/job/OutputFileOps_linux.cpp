// File-system steps behind safe outputs, on POSIX systems.
#include "job/OutputFileOps.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the system's error number into its message text, read in the local 8-bit encoding, so it
// can be handed back through the QString error pointers.
QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

std::optional<TFileIdentity> FileIdentityOf(const QString& path)
{
    struct stat st
    {
    };
    // An empty path gives nothing without asking the system; stat follows symbolic links, so a
    // link and its target give one identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return TFileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

TCreateResult CreateFileExclusive(const QString& path, QString* error)
{
    // O_CREAT with O_EXCL makes the existence check and the creation one system call; the file is
    // closed at once, so only the name is claimed. Mode 0666 is narrowed by the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return TCreateResult::Created;
    }
    // errno is saved before anything else can overwrite it, since EEXIST is the only code that
    // becomes Exists.
    const int code = errno;
    if (code == EEXIST)
        return TCreateResult::Exists;
    if (error)
        *error = SystemError(code);
    return TCreateResult::Failed;
}

bool ReplaceFileWith(const QString& from, const QString& to, QString* error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = SystemError(errno);
    return false;
}

bool ProcessExists(qint64 pid)
{
    if (pid <= 0 || pid > qint64(INT_MAX))
        return false;
    // Signal 0 only checks the process; EPERM means it exists under another user. The range check
    // keeps the cast to pid_t from cutting the value, and 0 or negatives would address process
    // groups.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
