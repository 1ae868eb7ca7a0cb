// ffmpeg's exit code alone does not say whether a file came out: a full disk, an empty output or a
// time range past the end all end with code 0. Its closing statistics and warnings do.
#include "run/EncoderVerdict.h"

#include "run/ResultCheck.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool AnyLineContains(const QStringList& lines, std::initializer_list<const char*> fragments)
{
    for (const QString& line : lines)
        for (const char* fragment : fragments)
            if (line.contains(QLatin1String(fragment), Qt::CaseInsensitive))
                return true;
    return false;
}

// The closing statistics: "video:0kB audio:158kB subtitle:0kB other streams:0kB ..." (newer
// releases write KiB). Their audio size is rounded to whole kilobytes, so "0kB" may still hold a
// frame; the last progress time then tells whether any audio was written.
struct TClosingStats
{
    bool found = false;
    double audioKb = 0;
    bool timeAfterStart = false;
};

TClosingStats ReadClosingStats(const QStringList& lines)
{
    static const QRegularExpression audio(QStringLiteral("\\baudio:\\s*([0-9.]+)\\s*(?:kB|KiB)\\b"));
    TClosingStats stats;
    stats.timeAfterStart = WrittenLengthMs(lines) > 0;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = audio.match(line);
        if (m.hasMatch() && line.contains(QLatin1String("video:"))) {
            stats.found = true;
            stats.audioKb = m.captured(1).toDouble();
        }
    }
    return stats;
}

// ffmpeg could not open the input at all: it says so and never shows the input's "Input #0" banner.
bool InputNotOpened(const QStringList& lines)
{
    const bool opened = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QLatin1String("Input #"));
    });
    return !opened &&
           AnyLineContains(lines, {"Invalid data found when processing input", "Error opening input"});
}

} // namespace

TEncoderVerdict JudgeEncoderRun(quint32 exitCode, const QStringList& lines, qint64 outputSize,
                                bool inputHasAudio, bool quietLog)
{
    if (AnyLineContains(lines, {"No space left on device", "File too large", "Disk quota exceeded"}))
        return {TEncoderFailure::DiskFull};
    if (AnyLineContains(lines, {"Permission denied", "Read-only file system", "Operation not permitted"}))
        return {TEncoderFailure::AccessDenied};
    if (AnyLineContains(lines, {"Error writing trailer", "Error closing file", "av_interleaved_write_frame()",
                                "Input/output error"}))
        return {TEncoderFailure::WriteFailed};
    // Whatever the analysis took the file for, a file ffmpeg cannot open is damaged.
    if (exitCode != 0 && InputNotOpened(lines))
        return {TEncoderFailure::Damaged};
    if (AnyLineContains(lines, {"does not contain any stream", "matches no streams"}))
        return {TEncoderFailure::NoAudioStream};
    if (exitCode != 0)
        return {inputHasAudio ? TEncoderFailure::Damaged : TEncoderFailure::NoAudioStream};
    const TEncoderFailure empty =
        inputHasAudio ? TEncoderFailure::NothingWritten : TEncoderFailure::NoAudioStream;
    if (outputSize <= 0 || AnyLineContains(lines, {"Output file is empty, nothing was encoded"}))
        return {empty};
    if (quietLog)
        return {};
    const TClosingStats stats = ReadClosingStats(lines);
    if (!stats.found || (stats.audioKb <= 0 && !stats.timeAfterStart))
        return {empty};
    return {};
}

QString EncoderFailureText(TEncoderFailure failure, int rowNo, const QString& input)
{
    const QString file = QStringLiteral("File no %1 \"%2\"").arg(rowNo).arg(input);
    switch (failure) {
    case TEncoderFailure::None:
        return file;
    case TEncoderFailure::DiskFull:
        return file + QStringLiteral(": the output could not be written, the disk is full!");
    case TEncoderFailure::AccessDenied:
        return file + QStringLiteral(": access denied (a file or folder without permission)!");
    case TEncoderFailure::WriteFailed:
        return file + QStringLiteral(": the output could not be written!");
    case TEncoderFailure::NoAudioStream:
        return file + QStringLiteral(" has no audio stream!");
    case TEncoderFailure::NothingWritten:
        return file + QStringLiteral(": no audio was written (damaged audio, or a time range beyond its "
                                     "end); the empty output was removed!");
    case TEncoderFailure::Undecodable:
        return file +
               QStringLiteral(": the written file did not decode cleanly when checked; it was not kept!");
    case TEncoderFailure::Damaged:
        break;
    }
    return file + QStringLiteral(" is probably damaged!");
}
