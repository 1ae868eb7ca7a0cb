// Reading the input banner that `ffmpeg -i FILE` prints: duration, start, bitrate, stream lines.
#include "analysis/FFmpegBanner.h"

#include "analysis/AnalysisNumbers.h"
#include "common/Conversion.h"

#include <algorithm>

using namespace AnalysisNumbers;

namespace {

// Far above any real stream (high-speed cameras record some thousand frames per second); a larger
// rate is a crafted number and is not taken.
constexpr double kMaxFrameRate = 1e6;

/// Text after `marker` up to `end` (or the end of the text), trimmed; null when marker is absent.
QString FieldAfter(const QString& text, const QString& marker, const QString& end)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const QString after = text.mid(at + marker.size());
    const qsizetype stop = after.indexOf(end);
    return (stop < 0 ? after : after.left(stop)).trimmed();
}

quint32 RoundedSeconds(double seconds)
{
    return Clamped<quint32>(SafeRound(seconds));
}

void ParseDurationLine(const QString& line, TVideoFileInfo& info)
{
    const QString marker = QStringLiteral("Duration:");
    const qsizetype at = line.indexOf(marker);
    const qsizetype comma = line.indexOf(u',', at + marker.size());
    if (comma < 0)
        return;
    info.DurationStr = line.mid(at + marker.size(), comma - at - marker.size()).trimmed();
    double s = MediaTimeStrToSec(info.DurationStr);
    if (!PlausibleSeconds(s) || s < 0)
        s = 0; // a crafted duration counts as unknown
    info.Duration = s * 1000;
    info.Seconds = RoundedSeconds(s);

    const QString rest = line.mid(comma + 1);
    const qsizetype startAt = rest.indexOf(QStringLiteral("start:"));
    if (startAt >= 0) {
        const QString after = rest.mid(startAt + 6);
        const qsizetype startEnd = after.indexOf(u',');
        double v = 0;
        if (ReadFloat((startEnd < 0 ? after : after.left(startEnd)).trimmed(), v) && PlausibleSeconds(v)) {
            info.Start = RoundedSeconds(v);
            s -= v;
        }
        if (startEnd >= 0)
            info.Seconds = RoundedSeconds(std::max(s, 0.0));
    }
    // The overall bitrate less an allowance for the audio stands in for the video bitrate until a
    // video stream line gives its own.
    int b = 0;
    if (rest.contains(QStringLiteral("bitrate:")) &&
        ReadInt(FieldAfter(rest, QStringLiteral("bitrate:"), QStringLiteral("kb/s")), b)) {
        if (b > 100)
            b -= 60;
        info.VideoStreams[0].Bitrate = std::max(b, 0);
    }
}

/// Frame rate from a part such as "25 fps" or "29.97 tbr".
void ApplyFrameRate(const QString& part, double& fps)
{
    QString t = part;
    for (const QString& unit : {QStringLiteral("fps"), QStringLiteral("tbr")}) {
        const qsizetype at = t.indexOf(unit);
        if (at >= 0)
            t = t.left(at).trimmed();
    }
    double v = 0;
    if (ReadFloat(t, v) && v > 0 && v <= kMaxFrameRate)
        fps = v;
}

QString CodecAfter(const QString& p0, const QString& marker)
{
    const qsizetype at = p0.indexOf(marker);
    // ffmpeg writes one blank after the marker: the name starts 7 characters after "Video:".
    return at < 0 ? p0 : p0.mid(at + 7).trimmed();
}

void SetStreamIndex(const QString& line, quint8& field)
{
    int index = 0;
    if (ParseBannerStreamIndex(line, index))
        StoreInRange(index, field);
}

/// Counts one more stream line of a kind and returns the entry it fills, with its index, codec and
/// presence set; null once the record holds no more entries of that kind.
template <typename Stream, size_t N>
Stream* NextStream(quint8& count, std::array<Stream, N>& streams, const QString& line, const QString& p0,
                   const QString& marker)
{
    count = Clamped<quint8>(count + 1);
    if (static_cast<size_t>(count) > N)
        return nullptr;
    Stream& stream = streams[count - 1];
    SetStreamIndex(line, stream.StreamIndex);
    stream.Codec = CodecAfter(p0, marker);
    stream.Exists = true;
    return &stream;
}

/// The number in front of "kb/s" in a part such as "128 kb/s".
bool ReadKbs(const QString& part, int& value)
{
    const qsizetype kbs = part.indexOf(QStringLiteral("kb/s"));
    return kbs >= 0 && ReadInt(part.left(kbs).trimmed(), value);
}

void ParseVideoLine(const QString& line, const QStringList& p, TVideoFileInfo& info)
{
    TVideoStreamInfo* stream =
        NextStream(info.NumberOfVideoStreams, info.VideoStreams, line, p[0], QStringLiteral("Video:"));
    if (!stream)
        return;
    TVideoStreamInfo& v = *stream;
    if (p.size() > 1)
        v.PixelFormat = p[1];
    if (p.size() > 2 && p[2].contains(u'x')) {
        const qsizetype x = p[2].indexOf(u'x');
        int w = 0;
        int h = 0;
        if (ReadInt(p[2].left(x).trimmed(), w))
            StoreInRange(w, v.Width);
        const QString afterX = p[2].mid(x + 1);
        const qsizetype bracket = afterX.indexOf(u'[');
        if (ReadInt((bracket < 0 ? afterX : afterX.left(bracket)).trimmed(), h))
            StoreInRange(h, v.Height);
    }
    if (p.size() > 3) {
        int m = 0;
        // MPEG-1 streams may claim an absurd maximum rate; the estimate is kept then.
        if (ReadKbs(p[3], m) && m > 0 && !(m > 9999 && v.Codec == QStringLiteral("mpeg1video")))
            v.Bitrate = m;
        if (p[3].contains(QStringLiteral("tbr")) || p[3].contains(QStringLiteral("fps")))
            ApplyFrameRate(p[3], v.FPS);
    }
    if (p.size() > 4)
        ApplyFrameRate(p[4], v.FPS);
    if (p.size() > 5 && v.FPS == 0)
        ApplyFrameRate(p[5], v.FPS);
    if (v.Bitrate > 0 && v.Width != 0 && v.Height != 0 && v.FPS > 0)
        v.BitsPerPixel = v.Bitrate * 1000.0 / (double(v.Width) * v.Height * v.FPS);
    v.Frames = Clamped<quint32>(SafeRound(info.Seconds * v.FPS));
}

void ParseAudioLine(const QString& line, const QStringList& p, TVideoFileInfo& info)
{
    TAudioStreamInfo* stream =
        NextStream(info.NumberOfAudioStreams, info.AudioStreams, line, p[0], QStringLiteral("Audio:"));
    if (!stream)
        return;
    TAudioStreamInfo& a = *stream;
    a.CodecFF = a.Codec.section(u' ', 0, 0).trimmed();
    for (const QString& part : p) {
        int b = 0;
        if (ReadKbs(part, b))
            a.Bitrate = b;
    }
    if (p.size() > 3) {
        // The sample format: "s16" gives 16, "s32 (24 bit)" gives 32, "fltp" nothing.
        QString t = p[3];
        const qsizetype paren = t.indexOf(u'(');
        if (paren >= 0)
            t = t.left(paren).trimmed();
        if (t.startsWith(u's'))
            t.remove(0, 1);
        int bits = 0;
        if (ReadInt(t, bits))
            StoreInRange(bits, a.BitsPerSample);
    }
    // "Stream #0:1[0x2](pol): Audio: ... (default) (comment)": the language before the kind, the
    // dispositions after the last value.
    const qsizetype kind = line.indexOf(QStringLiteral(": Audio:"));
    const qsizetype open = line.lastIndexOf(u'(', kind);
    if (kind > 0 && open > 0 && line.at(kind - 1) == u')' && a.Language.isEmpty())
        a.Language = line.mid(open + 1, kind - open - 2);
    const QString tail = p.isEmpty() ? QString() : p.last();
    a.DefaultTrack = a.DefaultTrack || tail.contains(QStringLiteral("(default)"));
    a.Commentary =
        tail.contains(QStringLiteral("(comment)")) || tail.contains(QStringLiteral("(visual impaired)"));
    for (const QString& part : p) {
        if (a.Channels == 0 && part == QStringLiteral("stereo"))
            a.Channels = 2;
        else if (a.Channels == 0 && part == QStringLiteral("mono"))
            a.Channels = 1;
    }
}

qsizetype LeadingBlanks(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
        ++n;
    return n;
}

/// The entry a stream line goes to: the one holding the same stream number, else the next free one;
/// -1 when none is left.
int SlotOfStream(const TVideoFileInfo& info, int used, const QString& line)
{
    int index = 0;
    if (ParseBannerStreamIndex(line, index)) {
        for (int i = 0; i < used; ++i) {
            int earlier = 0;
            if (ParseBannerStreamIndex(info.StreamsStr[i].Str1, earlier) && earlier == index)
                return i;
        }
    }
    return used < kUsedStreamLines ? used : -1;
}

} // namespace

double MediaTimeStrToSec(const QString& text)
{
    QString t = text;
    t.replace(u',', u'.');
    t.remove(u' ');
    const qsizetype first = t.indexOf(u':');
    if (first < 0)
        return 0;
    int hours = 0;
    if (!ReadInt(t.left(first), hours))
        hours = 0;
    const qsizetype second = t.indexOf(u':', first + 1);
    if (second < 0)
        return hours * 3600.0;
    int minutes = 0;
    if (!ReadInt(t.mid(first + 1, second - first - 1), minutes))
        minutes = 0;
    double seconds = 0;
    if (!ReadFloat(t.mid(second + 1), seconds))
        seconds = 0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

bool ParseBannerStreamIndex(const QString& line, int& index)
{
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0)
        return false;
    const QString head = line.mid(hash + 1, 20);
    const QString afterColon = head.mid(head.indexOf(u':') + 1);
    qsizetype digits = 0;
    while (digits < afterColon.size() && afterColon.at(digits).isDigit() && afterColon.at(digits) <= u'9')
        ++digits;
    return ReadInt(afterColon.left(digits), index);
}

void ParseFFmpegBanner(const QStringList& lines, TVideoFileInfo& info)
{
    int streamLines = 0;
    // ffmpeg prints tags as a "Metadata:" line followed by lines indented deeper (a line break in a
    // value continues at the same depth). Those lines are tag text, never banner structure: a
    // title reading "Stream #0:0: Audio: ..." must not count as a stream.
    qsizetype metadataIndent = -1;
    for (const QString& raw : lines) {
        const qsizetype indent = LeadingBlanks(raw);
        if (metadataIndent >= 0 && indent > metadataIndent)
            continue;
        metadataIndent = -1;
        const QString line = raw.trimmed();
        if (line == QStringLiteral("Metadata:")) {
            metadataIndent = indent;
            continue;
        }
        if (line.startsWith(QStringLiteral("Duration:")))
            ParseDurationLine(line, info);
        if (!line.startsWith(QStringLiteral("Stream #")))
            continue;
        // A tag name with a line break can still print a line of its choice; it comes before the
        // real line of the stream it imitates, which then takes its place.
        const int slot = SlotOfStream(info, streamLines, line);
        if (slot < 0)
            continue;
        info.StreamsStr[slot].StreamExists = true;
        info.StreamsStr[slot].Str1 = line;
        if (slot == streamLines)
            ++streamLines;
    }
    for (const TSTreamInfoStr& entry : info.StreamsStr) {
        if (!entry.StreamExists)
            continue;
        QStringList parts = entry.Str1.split(u',');
        for (QString& part : parts)
            part = part.trimmed();
        if (entry.Str1.contains(QStringLiteral("Video:")))
            ParseVideoLine(entry.Str1, parts, info);
        else if (entry.Str1.contains(QStringLiteral("Audio:")))
            ParseAudioLine(entry.Str1, parts, info);
    }
}
