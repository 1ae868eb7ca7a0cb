// Bounded reads of binary headers from a file or from bytes in memory, for the executable readers.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtGlobal>

/// Reads fixed-size pieces at given offsets and refuses any piece that would reach past the end, so a
/// header that lies about where its parts are cannot lead a reader astray.
class ByteSource
{
  public:
    /// The device must be open for reading and random access; it must outlive the source.
    explicit ByteSource(QIODevice& device);

    qint64 Size() const { return m_size; }
    /// Exactly count bytes at offset; false (out emptied) when they are not all there.
    bool Read(qint64 offset, qint64 count, QByteArray& out) const;

  private:
    QIODevice& m_device;
    qint64 m_size = 0;
};

/// Unsigned little- or big-endian integers of 1 to 8 bytes at offset within bytes; 0 when out of range.
quint64 UIntAt(const QByteArray& bytes, qsizetype offset, int width, bool bigEndian = false);
