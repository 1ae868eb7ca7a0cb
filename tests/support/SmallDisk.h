// A small file system of its own for tests that need a disk that fills up: a tmpfs, else an ext2
// image mounted through a loop device. Where neither can be mounted the test is skipped.
#pragma once

#include <QString>
#include <QTemporaryDir>

class SmallDisk
{
  public:
    /// Mounts about `bytes` of room under a new temporary folder.
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    /// Why no small disk could be mounted (for the skip message).
    const QString& Reason() const { return m_reason; }
    /// "tmpfs" or "ext2 loop image".
    const QString& Kind() const { return m_kind; }
    /// The mounted folder.
    QString Path() const { return m_work.filePath(QStringLiteral("disk")); }
    /// Writes a filler file until the disk refuses more; true when it ended full.
    bool FillToTheBrim() const;

  private:
    bool MountTmpfs(qint64 bytes);
    bool MountLoopImage(qint64 bytes);

    QTemporaryDir m_work;
    bool m_mounted = false;
    QString m_kind;
    QString m_reason;
};
