// A small file system of its own for tests that need a disk that fills up.
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstdio>

namespace {

// Runs a program with arguments; true on exit code 0. The error output goes into *output.
bool Run(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        *output = program + QStringLiteral(": ") + p.errorString();
        return false;
    }
    p.waitForFinished(60000);
    *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

SmallDisk::SmallDisk(qint64 bytes)
{
    QDir().mkpath(Path());
    m_mounted = MountTmpfs(bytes) || MountLoopImage(bytes);
}

SmallDisk::~SmallDisk()
{
    if (!m_mounted)
        return;
    QString output;
    Run(QStringLiteral("umount"), {Path()}, &output);
}

bool SmallDisk::MountTmpfs(qint64 bytes)
{
    QString output;
    if (!Run(QStringLiteral("mount"),
             {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(bytes), "tmpfs", Path()}, &output)) {
        m_reason = QStringLiteral("tmpfs: ") + output;
        return false;
    }
    m_kind = QStringLiteral("tmpfs");
    return true;
}

bool SmallDisk::MountLoopImage(qint64 bytes)
{
    const QString image = m_work.filePath(QStringLiteral("disk.img"));
    QFile f(image);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(std::max<qint64>(bytes, 256 * 1024)))
        return false;
    f.close();
    QString output;
    if (!Run(QStringLiteral("mkfs.ext2"), {"-q", "-F", "-m", "0", image}, &output) ||
        !Run(QStringLiteral("mount"), {"-o", "loop", image, Path()}, &output)) {
        m_reason += QStringLiteral("; ext2 loop image: ") + output;
        return false;
    }
    m_kind = QStringLiteral("ext2 loop image");
    return true;
}

bool SmallDisk::FillToTheBrim() const
{
    // stdio with the error checked on every block, so the end of the room is seen where it comes.
    FILE* f = std::fopen(QFile::encodeName(Path() + QStringLiteral("/filler")).constData(), "wb");
    if (!f)
        return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const QByteArray block(512, 'x');
    while (std::fwrite(block.constData(), 1, size_t(block.size()), f) == size_t(block.size())) {
    }
    const bool full = errno == ENOSPC;
    // Whatever a partial block left is room too.
    const char byte = 'x';
    while (std::fwrite(&byte, 1, 1, f) == 1) {
    }
    std::fclose(f);
    return full;
}
