// What the file properties window shows of one analysed file, and its text report: the values as
// texts, the banner's stream lines split in two columns, ffprobe's report as a tree.
#pragma once

#include "analysis/FFprobe.h"
#include "analysis/VideoFileInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TFileInfoModuleStrings;

/// The general values, as the window's labels show them.
struct TFileInfoGeneral
{
    QString fileName;  // name part
    QString directory; // folder part
    QString fileSize;
    QString duration;
    QString overallBitrate;
    QString format;
    QString encodedApplication;
    QString numberOfDataStreams;
    QString numberOfAudioStreams;
};

/// One audio stream's values; all empty for a stream the record does not hold.
struct TFileInfoAudio
{
    QString codec; // with " (ID: ...)" when the codec id is known
    QString codecName;
    QString profile;
    QString bitrate;
    QString channels;
    QString samplingRate;
    QString bitsPerSample;
    QString samples;
    QString videoDelay;
    QString language;
    QString streamSize;
    QString encodedLibrary;
    QString streamIndex;
};

/// One banner stream line as the data stream list shows it.
struct TFileInfoStreamRow
{
    QString stream;
    QString details;
};

/// A node of the ffprobe tree.
struct TFileInfoNode
{
    QString text;
    QList<TFileInfoNode> children;
};

TFileInfoGeneral FileInfoGeneral(const TVideoFileInfo& info);
/// Audio stream n (1-based).
TFileInfoAudio FileInfoAudio(const TVideoFileInfo& info, int n);
/// "Stream #0:1(eng): Audio: aac" -> "Stream #0:1(eng)" | "Audio: aac"; a line without a second
/// ":" fills only the details.
TFileInfoStreamRow SplitStreamLine(const QString& line);
QList<TFileInfoStreamRow> FileInfoStreamRows(const TVideoFileInfo& info);
/// The FORMAT and STREAMS roots, and CHAPTERS when there are chapters.
QList<TFileInfoNode> FFprobeTree(const TFFProbe& probe);

/// What went wrong while the tools read the file, one line per finding: ffmpeg's error when it
/// could not open the file, its complaints while reading it, and the parts that stayed empty.
/// No banner (no ffmpeg or no file) adds nothing of ffmpeg's.
QStringList FileReadProblems(const std::optional<QStringList>& banner, bool mediaInfoRead, bool ffprobeRead,
                             const TFileInfoModuleStrings& texts);

/// Everything the report is made of.
struct TFileInfoReportInput
{
    TVideoFileInfo info;        // a fresh analysis of the file
    std::optional<quint32> crc; // none for a file above the checksum's size limit
    QString ffprobeText;        // ffprobe's report with two blanks per level
    QString toolsReport;        // the tools section's text
    QString programTitle;
    QString homePage;
};

/// Files above this size get no checksum in the report.
inline constexpr qint64 kReportCrcLimit = 314572800;

/// The report, lines joined by CR LF.
QString FileInfoReport(const TFileInfoReportInput& input, const TFileInfoModuleStrings& texts);
