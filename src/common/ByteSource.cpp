// Bounded reads of binary headers.
#include "common/ByteSource.h"

// The size is taken once here, so every later bound check in Read uses the device size as it was
// when the source was made.
ByteSource::ByteSource(QIODevice& device) : m_device(device), m_size(device.size()) {}

bool ByteSource::Read(qint64 offset, qint64 count, QByteArray& out) const
{
    out.clear();
    // The count is checked against the remaining room rather than by adding, so offset + count
    // cannot overflow. For example, size 100, offset 90 and count 20 fails because 20 > 10.
    if (offset < 0 || count < 0 || offset > m_size || count > m_size - offset)
        return false;
    if (!m_device.seek(offset))
        return false;
    out = m_device.read(count);
    if (out.size() == count)
        return true;
    out.clear();
    return false;
}

quint64 UIntAt(const QByteArray& bytes, qsizetype offset, int width, bool bigEndian)
{
    if (offset < 0 || width < 1 || width > 8 || offset > bytes.size() - width)
        return 0;
    quint64 value = 0;
    for (int i = 0; i < width; ++i) {
        // Bytes are shifted in most significant first: big-endian walks forward and little-endian
        // backward, so bytes 01 02 read as 0x0102 or 0x0201.
        const int index = bigEndian ? i : width - 1 - i;
        value = (value << 8) | static_cast<quint8>(bytes[offset + index]);
    }
    return value;
}
