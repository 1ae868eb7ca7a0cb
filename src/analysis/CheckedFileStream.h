// The file TagLib reads and writes through: every write is checked, so a full disk or a failing
// device is known instead of silently leaving a shortened file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <taglib/tiostream.h>

class CheckedFileStream : public TagLib::IOStream
{
  public:
    CheckedFileStream(const QString& path, bool openReadOnly);

    /// True once a write, a move of the file's bytes or a change of its length went wrong.
    bool failed() const { return !m_error.isEmpty(); }
    /// The system's reason for the first failure (empty when none).
    const QString& error() const { return m_error; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return m_readOnly; }
    bool isOpen() const override { return m_file.isOpen(); }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

  private:
    bool writeAt(qint64 at, const char* data, qint64 size);
    bool move(qint64 from, qint64 to, qint64 size);
    void fail();

    QByteArray m_name;
    QFile m_file;
    bool m_readOnly = true;
    QString m_error;
};
