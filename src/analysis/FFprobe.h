// ffprobe's INI report of a media file as ordered key/value lists of format, streams and chapters.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class ConRun;
class IniFile;

/// Key/value pairs in the order ffprobe wrote them.
using TFFPairList = QList<QPair<QString, QString>>;

/// Undoes the escapes of ffprobe's INI writer that the reports need (":", "'", '"', "?", line
/// breaks, backslash), reading each backslash pair once from left to right. Other escapes, such as
/// "\=", stay as they are.
QString UnescapeFFprobeIni(const QString& text);

/// ffprobe's INI text (as it printed it, escaped) read by its own rules: the line structure is
/// taken from the escaped text, then keys and values are unescaped, so a tag value holding a line
/// break, "[name]" or "key=value" stays inside its value. A section line is "[name]" of letters,
/// digits, "_" and "." only; a pair line splits at its first unescaped "="; lines before the first
/// section (the input dump on the same pipe), ";" comments and other lines are ignored.
IniFile ReadFFprobeIni(const QString& text);

/// The container format: sections "format" and "format.tags".
class TFFFormat
{
  public:
    TFFPairList FormatInfo;
    TFFPairList FormatTags;

    /// Replaces the part with the pairs of ffprobe's INI text (ReadFFprobeIni).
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

    /// Appends the streams 0, 1, 2 ... of ffprobe's INI text, up to the first missing index.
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

    /// Appends the chapters 0, 1, 2 ... of ffprobe's INI text, up to the first missing index.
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
