// The file TagLib reads and writes through: every write is checked, so a full disk or a failing
// device is known instead of silently leaving a shortened file.
#include "analysis/CheckedFileStream.h"

#include <algorithm>

namespace {

// Bytes moved at a time when a tag grows or shrinks in front of the audio.
constexpr qint64 kMoveChunk = 1 << 20;

} // namespace

CheckedFileStream::CheckedFileStream(const QString& path, bool openReadOnly)
    : m_name(QFile::encodeName(path)), m_file(path)
{
    // Unbuffered: a write the disk refuses fails at once, not at a later flush nobody checks.
    if (!openReadOnly && m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_readOnly = false;
        return;
    }
    m_file.open(QIODevice::ReadOnly);
}

TagLib::FileName CheckedFileStream::name() const
{
    return m_name.constData();
}

TagLib::ByteVector CheckedFileStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return {};
    const qint64 wanted = std::min<qint64>(qint64(length), std::max<qint64>(0, m_file.size() - m_file.pos()));
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), 0);
    const qint64 got = m_file.read(block.data(), wanted);
    block.resize(static_cast<unsigned int>(std::max<qint64>(got, 0)));
    return block;
}

void CheckedFileStream::writeBlock(const TagLib::ByteVector& data)
{
    if (m_readOnly || failed())
        return;
    if (!writeAt(m_file.pos(), data.data(), data.size()))
        fail();
}

void CheckedFileStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace)
{
    if (m_readOnly || failed())
        return;
    const qint64 size = data.size();
    const qint64 at = qint64(start);
    const qint64 tail = at + qint64(replace);
    const qint64 end = m_file.size();
    if (size > qint64(replace) && tail < end && !move(tail, at + size, end - tail))
        return;
    if (!writeAt(at, data.data(), size))
        return fail();
    if (size < qint64(replace))
        removeBlock(static_cast<unsigned long>(at + size),
                    static_cast<unsigned long>(qint64(replace) - size));
}

void CheckedFileStream::removeBlock(unsigned long start, unsigned long length)
{
    if (m_readOnly || failed() || length == 0)
        return;
    const qint64 from = qint64(start) + qint64(length);
    const qint64 end = m_file.size();
    if (from < end && !move(from, qint64(start), end - from))
        return;
    truncate(long(std::max<qint64>(qint64(start), end - qint64(length))));
}

void CheckedFileStream::seek(long offset, Position p)
{
    if (!isOpen())
        return;
    const qint64 base = p == Beginning ? 0 : p == Current ? m_file.pos() : m_file.size();
    m_file.seek(std::max<qint64>(0, base + offset));
}

long CheckedFileStream::tell() const
{
    return long(m_file.pos());
}

long CheckedFileStream::length()
{
    return isOpen() ? long(m_file.size()) : 0;
}

void CheckedFileStream::truncate(long length)
{
    if (m_readOnly || failed())
        return;
    if (!m_file.resize(length))
        fail();
}

bool CheckedFileStream::writeAt(qint64 at, const char* data, qint64 size)
{
    if (!m_file.seek(at))
        return false;
    while (size > 0) {
        const qint64 written = m_file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies `size` bytes from `from` to `to`, choosing the direction so overlapping ranges survive.
bool CheckedFileStream::move(qint64 from, qint64 to, qint64 size)
{
    QByteArray chunk;
    const bool backwards = to > from;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = std::min(kMoveChunk, size - done);
        const qint64 offset = backwards ? size - done - n : done;
        chunk.resize(n);
        if (!m_file.seek(from + offset) || m_file.read(chunk.data(), n) != n ||
            !writeAt(to + offset, chunk.constData(), n)) {
            fail();
            return false;
        }
        done += n;
    }
    return true;
}

void CheckedFileStream::fail()
{
    if (m_error.isEmpty())
        m_error = m_file.errorString().isEmpty() ? QStringLiteral("write error") : m_file.errorString();
}
