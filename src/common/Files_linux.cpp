// Reading whole text files on Linux: opened without blocking, accepted only as regular files.
#include "common/Files.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(QString* errorText, const QString& path, const QString& reason)
{
    if (errorText)
        *errorText = QStringLiteral("\"%1\": %2").arg(path, reason);
    return false;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns the descriptor, so every early return closes it.
class FdCloser
{
  public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

  private:
    int m_fd;
};

} // namespace

bool ReadFileBounded(const QString& path, QByteArray& bytes, QString* errorText, qint64 maxBytes)
{
    if (path.isEmpty())
        return Fail(errorText, path, QStringLiteral("no file name"));
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errorText, path, SystemReason(errno));
    const FdCloser closer(fd);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return Fail(errorText, path, SystemReason(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(errorText, path, QStringLiteral("not a regular file"));
    if (st.st_size > maxBytes)
        return Fail(errorText, path, QStringLiteral("larger than %1 bytes, not read").arg(maxBytes));
    // The file may grow while it is read (a log being written): the bound holds for what is read.
    QByteArray data;
    data.reserve(qsizetype(st.st_size) + 1);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errorText, path, SystemReason(errno));
        if (n == 0)
            break;
        if (data.size() + n > maxBytes)
            return Fail(errorText, path, QStringLiteral("larger than %1 bytes, not read").arg(maxBytes));
        data.append(chunk, n);
    }
    bytes = data;
    return true;
}
