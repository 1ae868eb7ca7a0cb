// ffmpeg goes on past the damage it meets in a source and still exits with 0; what it says on the
// way is the only trace of it. Only messages of a component ("[aac @ 0x…] …") and ffmpeg's own
// decode errors are read: the banner's tag lines are the user's text and never count.
#include "run/ResultCheck.h"

#include "analysis/VideoFileInfo.h"
#include "job/EncodingParams.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// What decoders and demuxers print about broken input (measured on damaged MP3, AAC, Vorbis,
// AC-3, FLV and MP4 files); harmless notes such as "Estimating duration from bitrate" are not here.
constexpr const char* kDamageWords[] = {
    "invalid data found", "header missing", "packet mismatch",  "corrupt",       "error decoding",
    "decode error",       "crc mismatch",   "is not allocated", "out-of-range",  "reserved bit set",
    "is not allowed",     "exceeds limit",  "buffer exhausted", "overread",      "partial file",
    "invalid frame",      "big_values",     "invalid block",    "error parsing", "damaged",
};

bool IsComponentLine(const QString& line)
{
    static const QRegularExpression component(QStringLiteral("^\\[[^\\]@]+ @ (0x)?[0-9a-fA-F]+\\] "));
    return component.match(line).hasMatch();
}

bool ReportsDamage(const QString& line)
{
    if (line.startsWith(QLatin1String("Error while decoding stream")) ||
        line.contains(QLatin1String(": corrupt decoded frame in stream")))
        return true;
    if (!IsComponentLine(line))
        return false;
    return std::any_of(std::begin(kDamageWords), std::end(kDamageWords), [&line](const char* word) {
        return line.contains(QLatin1String(word), Qt::CaseInsensitive);
    });
}

// "    Last message repeated 4 times": the count of the line before it.
int RepeatCount(const QString& line)
{
    static const QRegularExpression repeated(QStringLiteral("Last message repeated (\\d+) times?"));
    const QRegularExpressionMatch m = repeated.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Seconds(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

} // namespace

TDecodeProblems FindDecodeProblems(const QStringList& lines)
{
    TDecodeProblems problems;
    bool lastCounted = false;
    for (const QString& raw : lines) {
        // A progress update may share a line when they end in bare CRs.
        for (const QString& line : raw.split(QChar('\r'), Qt::SkipEmptyParts)) {
            if (ReportsDamage(line)) {
                if (problems.count++ == 0)
                    problems.first = line.trimmed();
                lastCounted = true;
            } else if (const int repeats = RepeatCount(line); repeats > 0) {
                if (lastCounted)
                    problems.count += repeats;
            } else if (!line.startsWith(QLatin1String("size=")) && !line.trimmed().isEmpty()) {
                lastCounted = false;
            }
        }
    }
    return problems;
}

qint64 WrittenLengthMs(const QStringList& lines)
{
    static const QRegularExpression time(QStringLiteral("\\btime=\\s*(-?)(\\d+):(\\d+):(\\d+(?:\\.\\d+)?)"));
    qint64 last = -1;
    for (const QString& line : lines) {
        QRegularExpressionMatchIterator times = time.globalMatch(line);
        while (times.hasNext()) {
            const QRegularExpressionMatch m = times.next();
            const double seconds =
                m.captured(2).toDouble() * 3600 + m.captured(3).toDouble() * 60 + m.captured(4).toDouble();
            last = m.captured(1).isEmpty() ? qRound64(seconds * 1000) : 0;
        }
    }
    return last;
}

qint64 ExpectedLengthMs(const TEncodingParams& ep, const TVideoFileInfo& info, int audioTrackNo,
                        const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.contains(QLatin1String("Estimating duration from bitrate")))
            return 0;
    const int track = std::clamp(audioTrackNo, 1, int(info.AudioStreams.size()));
    const qint64 streamMs = info.NumberOfAudioStreams >= track ? info.AudioStreams[track - 1].DurationMs : 0;
    const qint64 fullMs = streamMs > 0 ? streamMs : qint64(info.Duration);
    if (fullMs <= 0)
        return 0;
    const qint64 available = fullMs - std::max(ep.StartOffsetMs, 0);
    if (available <= 0)
        return 0;
    // A range or chapter with an end asks for its own length, never more than the file holds.
    if (ep.EndOffsetMs > 0 && ep.DurationMs > 0)
        return std::min<qint64>(ep.DurationMs, available);
    return available;
}

bool CutShort(qint64 expectedMs, qint64 writtenMs)
{
    if (expectedMs <= 0 || writtenMs < 0)
        return false;
    const qint64 missing = expectedMs - writtenMs;
    return missing > 1000 && missing * 100 > expectedMs;
}

QStringList RunWarnings(const QStringList& lines, qint64 expectedMs, int rowNo, const QString& input,
                        qint64 readMs)
{
    const QString file = QStringLiteral("File no %1 \"%2\"").arg(rowNo).arg(input);
    QStringList warnings;
    const TDecodeProblems problems = FindDecodeProblems(lines);
    if (problems.count > 0)
        warnings << file + QStringLiteral(": %1 decoding error(s) in the source, the output may have gaps. "
                                          "The first: %2")
                               .arg(problems.count)
                               .arg(problems.first);
    const qint64 writtenMs = WrittenLengthMs(lines);
    if (CutShort(expectedMs, writtenMs))
        warnings << file + QStringLiteral(
                               ": the output is %1 long, the source's part is %2: the end is missing.")
                               .arg(Seconds(writtenMs), Seconds(expectedMs));
    else if (CutShort(expectedMs, readMs))
        warnings << file + QStringLiteral(": the output is %1 (%2 %) shorter than its source (%3 of %4): "
                                          "the damaged parts are missing.")
                               .arg(Seconds(expectedMs - readMs),
                                    QString::number(100.0 * double(expectedMs - readMs) / double(expectedMs),
                                                    'f', 1),
                                    Seconds(readMs), Seconds(expectedMs));
    return warnings;
}
