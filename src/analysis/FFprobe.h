// ffprobe's INI report of a media file as ordered key/value lists of format, streams and chapters.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class ConRun;

/// Key/value pairs in the order ffprobe wrote them.
using TFFPairList = QList<QPair<QString, QString>>;

/// Undoes the escapes of ffprobe's INI writer that the reports need (":", "'", '"', "?", line
/// breaks, backslash). Other escapes, such as "\=", stay as they are.
QString UnescapeFFprobeIni(const QString& text);

/// The container format: sections "format" and "format.tags".
class TFFFormat
{
  public:
    TFFPairList FormatInfo;
    TFFPairList FormatTags;

    /// Replaces the part with the pairs of an unescaped INI text.
    void ParseIniString(const QString& iniText);
    QString AsText(const QString& Sep) const;
    void ClearAll();
};

/// One stream: "streams.stream.N" with its disposition and tags.
class TFFStream
{
  public:
    TFFPairList StreamInfo;
    TFFPairList StreamDisposition;
    TFFPairList StreamTags;

    QString AsText(const QString& Sep) const;
};

class TFFStreams
{
  public:
    std::vector<TFFStream> Items;

    /// Appends the streams 0, 1, 2 ... of an unescaped INI text, up to the first missing index.
    void ParseIniString(const QString& iniText);
    QString AsText(const QString& Sep) const;
    void ClearAll() { Items.clear(); }
};

/// One chapter: "chapters.chapter.N" with its tags.
class TFFChapter
{
  public:
    TFFPairList ChapterInfo;
    TFFPairList ChapterTags;

    QString AsText(const QString& Sep) const;
};

class TFFChapters
{
  public:
    std::vector<TFFChapter> Items;

    /// Appends the chapters 0, 1, 2 ... of an unescaped INI text, up to the first missing index.
    void ParseIniString(const QString& iniText);
    QString AsText(const QString& Sep) const;
    void ClearAll() { Items.clear(); }
};

/// Runs ffprobe on one file and keeps its report; interprets no value.
class TFFProbe
{
  public:
    bool ReadFormatInfo = true;
    bool ReadStreamsInfo = true;
    bool ReadChapters = true;

    /// Runs one ffprobe query per enabled part. False (with an empty model) when the media file
    /// or the tool does not exist; true otherwise, whatever ffprobe printed. A tool that cannot be
    /// started raises the runner's error.
    bool ReadFile(ConRun& runner, const QString& FFProbeExe, const QString& FileName);
    QString AsText(const QString& Sep) const;
    void ClearAll();

    const TFFFormat& Format() const { return m_format; }
    const TFFStreams& Streams() const { return m_streams; }
    const TFFChapters& Chapters() const { return m_chapters; }
    const QString& FileName() const { return m_fileName; }

    /// ffprobe's arguments for one query ("-show_format", "-show_streams", "-show_chapters").
    static QStringList QueryArgs(const QString& showOption, const QString& FileName);

  private:
    TFFFormat m_format;
    TFFStreams m_streams;
    TFFChapters m_chapters;
    QString m_fileName;
};
