// File and folder services.
#include "common/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>
#include <zlib.h>

QString NormalizeDir(const QString& path)
{
    QString result = path;
    if (result.endsWith(u'.'))
        result.chop(1);
    // QDir::separator() is "\" on Windows, so that ending is cut too; only one separator is
    // removed.
    if (result.endsWith(u'/') || result.endsWith(QDir::separator()))
        result.chop(1);
    return result;
}

bool DirExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

namespace {

bool PathPresent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool DelFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    if (!QFile::remove(path)) {
        // A read-only file: make it writable and try again (Linux only needs this on some mounts).
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        // This retry's result is not checked, because the presence test below decides.
        QFile::remove(path);
    }
    // PathPresent also counts a dangling link, which exists() alone misses, so a link left behind
    // gives false.
    return !PathPresent(path);
}

qint64 GetFileSizeInt(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return 0;
    return info.size();
}

quint32 GetFileCrc32(const QString& path)
{
    QFile file(path);
    // 0 is the CRC of an empty file, so failure to open is reported by throwing rather than by a
    // value.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open \"%1\" to compute its CRC-32: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    constexpr qint64 kBlockSize = 102400;
    QByteArray block(kBlockSize, Qt::Uninitialized);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 got = file.read(block.data(), kBlockSize);
        if (got < 0)
            throw std::runtime_error(QStringLiteral("Cannot read \"%1\" to compute its CRC-32: %2")
                                         .arg(path, file.errorString())
                                         .toStdString());
        // An empty file ends the loop at once and returns the initial CRC, 0.
        if (got == 0)
            break;
        // got is at most 102400, so the cast to uInt never truncates.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), uInt(got));
    }
    return quint32(crc);
}

QString GetAppDir()
{
    if (QCoreApplication::instance())
        return NormalizeDir(QCoreApplication::applicationDirPath());
    // Without an application object the folder comes from the target of the /proc/self/exe link,
    // which Linux procfs provides.
    return NormalizeDir(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath());
}

QString GetTempDir(const QString& def)
{
    const QString dir = QDir::tempPath();
    return dir.isEmpty() ? def : dir;
}

QString GetSpecialFolderPath(TSpecialFolder folder, const QString& def)
{
    // Starts as Desktop, so a value outside the enum still gives a defined location.
    QStandardPaths::StandardLocation location = QStandardPaths::DesktopLocation;
    switch (folder) {
    case TSpecialFolder::Desktop:
        location = QStandardPaths::DesktopLocation;
        break;
    case TSpecialFolder::Music:
        location = QStandardPaths::MusicLocation;
        break;
    case TSpecialFolder::Documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? def : path;
}

QString GetDesktopDir()
{
    return GetSpecialFolderPath(TSpecialFolder::Desktop, {});
}

bool PointInRect(const QPoint& point, const QRect& rect)
{
    // For QRect(0, 0, 10, 10), whose right() is 9, x = 10 is inside and x = 11 is not.
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() && point.y() >= rect.top() &&
           point.y() <= rect.top() + rect.height();
}
