// Filling the analysis record from MediaInfo: counts, general, video and audio parameters.
#include "analysis/MediaInfoAnalysis.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/MediaInfoLib.h"
#include "common/Conversion.h"
#include "common/DateTime.h"
#include "common/Files.h"

#include <QFileInfo>
#include <algorithm>

using namespace AnalysisNumbers;

namespace {

// Stream kinds as the getter takes them; FillFromMediaInfo counts every kind from 0 to kMenu,
// including the unnamed ones between.
constexpr int kGeneral = 0;
constexpr int kVideo = 1;
constexpr int kAudio = 2;
constexpr int kMenu = 6;

/// "libmediainfo.so.0" is searched by the system; a path must name a file.
bool LibraryFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A bare name without '/' is left for the loader's search; a path with '/' must name an
    // existing file.
    return !path.contains(u'/') || QFileInfo(path).isFile();
}

QString FirstNonEmpty(const QString& a, const QString& b)
{
    // The first text wins whenever it is not empty.
    return a.isEmpty() ? b : a;
}

QString WithVersion(const QString& format, const QString& version)
{
    // "MPEG Audio" with version "Version 1" gives "MPEG Audio - Version 1"; no version gives the
    // format alone.
    return version.isEmpty() ? format : format + QStringLiteral(" - ") + version;
}

template <typename T> void ReadIntInto(const QString& text, T& field)
{
    // Text that is not an integer leaves the field as it was.
    int v = 0;
    if (ReadInt(text, v))
        StoreInRange(v, field);
}

void FillGeneral(const TMediaInfoGetter& get, TVideoFileInfo& info)
{
    info.Format = get(kGeneral, 0, QStringLiteral("Format"));
    info.FormatInfo = get(kGeneral, 0, QStringLiteral("Format/Info"));
    int overall = 0;
    // bit/s to kbit/s by integer division: 128999 gives 128; unparsable text keeps the old value.
    if (ReadInt(get(kGeneral, 0, QStringLiteral("OverallBitRate")), overall))
        info.OverallBitrate = overall / 1000;
    info.EncodedApplication = FirstNonEmpty(get(kGeneral, 0, QStringLiteral("Encoded_Application")),
                                            get(kGeneral, 0, QStringLiteral("Encoded_Library")));
}

void FillVideo(const TMediaInfoGetter& get, int i, const TVideoFileInfo& info, TVideoStreamInfo& v)
{
    const auto g = [&](const char* name) { return get(kVideo, i, QString::fromLatin1(name)); };
    // The hint is preferred over the plain codec id.
    v.CodecID = FirstNonEmpty(g("CodecID/Hint"), g("CodecID"));
    v.Codec = WithVersion(g("Format"), g("Format_Version"));
    v.Profile = g("Format_Profile");
    int bitrate = 0;
    if (ReadInt(g("BitRate"), bitrate))
        v.Bitrate = bitrate / 1000;
    // A negative value, whether read or already held, becomes 0.
    v.Bitrate = std::max(v.Bitrate, 0);
    ReadIntInto(g("Width"), v.Width);
    ReadIntInto(g("Height"), v.Height);
    ReadFloat(g("DisplayAspectRatio"), v.DAR);
    QString darStr = g("DisplayAspectRatio/String");
    const QChar mark = LocaleDecimalSeparator();
    // Only the first '.' and the first ',' are replaced: "1.85:1" becomes "1,85:1" where the
    // locale uses a comma, and "16:9" stays as it is.
    for (const QChar c : {QChar(u'.'), QChar(u',')}) {
        const qsizetype at = darStr.indexOf(c);
        if (at >= 0)
            darStr[at] = mark;
    }
    v.DARStr = darStr;
    ReadFloat(g("FrameRate"), v.FPS);
    int frames = 0;
    // A negative frame count is derived from the frame rate and the file's duration: 25 fps over
    // 60000 ms gives 1500; without a duration it is 0.
    if (ReadInt(g("FrameCount"), frames)) {
        if (frames >= 0)
            v.Frames = quint32(frames);
        else
            v.Frames = info.Duration > 0 ? Clamped<quint32>(SafeRound(v.FPS * info.Duration / 1000)) : 0;
    }
    // The computed value comes first so MediaInfo's own figure can override it: 1000 kbit/s at
    // 1280x720 and 25 fps gives 1 000 000 / (921 600 × 25) ≈ 0.0434.
    if (v.Bitrate > 0 && v.Width != 0 && v.Height != 0 && v.FPS > 0)
        v.BitsPerPixel = v.Bitrate * 1000.0 / (double(v.Width) * v.Height * v.FPS);
    ReadFloat(g("Bits-(Pixel*Frame)"), v.BitsPerPixel);
    v.ScanType = g("ScanType/String");
    ReadInt64(g("StreamSize"), v.StreamSize);
    ApplyStreamSizeText(g("StreamSize/String"), v.StreamSizeStr, v.StreamSizeInPercent);
    v.EncodedLibrary = FirstNonEmpty(g("Encoded_Application"), g("Encoded_Library/String"));
}

void FillAudio(const TMediaInfoGetter& get, int i, TVideoFileInfo& info, TAudioStreamInfo& a)
{
    const auto g = [&](const char* name) { return get(kAudio, i, QString::fromLatin1(name)); };
    QString detail = g("CodecID/Hint");
    // A hint that is empty or only a number falls back to the codec id's info text.
    if (detail.isEmpty() || IsValidInt(detail))
        detail = g("CodecID/Info");
    a.CodecID = g("CodecID");
    const QString format = g("Format");
    a.Codec = WithVersion(format, g("Format_Version"));
    // "AAC" with detail "Advanced Audio Codec" becomes "AAC (Advanced Audio Codec)"; a detail
    // equal to the format is left out.
    if (!detail.isEmpty() && detail != format)
        a.Codec += QStringLiteral(" (") + detail + QStringLiteral(")");

    // Reset first so a stream whose duration does not parse ends with 0.
    a.DurationMs = 0;
    // Matroska reports the duration with decimals ("10003.000000"); it is rounded like the rest.
    double durationMs = 0;
    if (ReadFloat(g("Duration"), durationMs)) {
        a.DurationMs = Clamped<qint32>(SafeRound(durationMs));
        // Only an unknown file duration is filled, so the first audio stream with a parsable
        // duration sets it and later streams see it positive.
        if (info.Duration <= 0) {
            info.Duration = a.DurationMs;
            info.DurationStr = MsToTimeStr(a.DurationMs, false);
        }
    }
    a.Profile = g("Format_Profile");
    const qint64 bits = MediaInfoBitrate(g("BitRate"));
    // A result of 0 (missing or unparsable text) keeps the value already held.
    if (bits > 0)
        a.Bitrate = Clamped<qint32>(bits / 1000);
    a.Bitrate = std::max(a.Bitrate, 0);
    a.BitrateMode = g("BitRate_Mode");
    a.Bitrate = RoundCbrBitrate(a.Bitrate, a.BitrateMode);

    // The original channel count is preferred; the plain count is read only while the field is
    // still 0.
    ReadIntInto(g("Channel(s)_Original"), a.Channels);
    if (a.Channels == 0)
        ReadIntInto(g("Channel(s)"), a.Channels);
    a.ChannelsStr = g("Channel(s)/String");
    ReadIntInto(g("SamplingRate"), a.SamplingRate);
    ReadIntInto(g("BitDepth"), a.BitsPerSample);
    ReadIntInto(g("SamplingCount"), a.Frames);
    ReadIntInto(g("Video_Delay"), a.VideoDelay);
    // ffmpeg's code stays where MediaInfo names no language.
    a.Language = FirstNonEmpty(g("Language/String"), a.Language);
    a.Title = g("Title");
    // Only "Yes" sets the flag; nothing here clears it.
    if (g("Default") == QStringLiteral("Yes"))
        a.DefaultTrack = true;
    // The size text is split into a size and a percent by ApplyStreamSizeText.
    ReadInt64(g("StreamSize"), a.StreamSize);
    ApplyStreamSizeText(g("StreamSize/String"), a.StreamSizeStr, a.StreamSizeInPercent);
    a.EncodedLibrary = FirstNonEmpty(g("Encoded_Library"), g("Encoded_Library/String"));
    a.EncodedLibrary.remove(QChar(0x015E));
}

} // namespace

qint64 MediaInfoBitrate(const QString& text)
{
    // A two-valued text is averaged: "128000 / 192000" gives 160000; one unparsable half gives 0
    // for the whole text.
    const qsizetype slash = text.indexOf(u'/');
    int b = 0;
    if (slash >= 0) {
        int first = 0;
        int second = 0;
        if (ReadInt(text.left(slash).trimmed(), first) && ReadInt(text.mid(slash + 1).trimmed(), second))
            return (qint64(first) + second) / 2;
        return 0;
    }
    return ReadInt(text, b) ? b : 0;
}

void ApplyStreamSizeText(const QString& text, QString& sizeStr, quint8& percent)
{
    QString t = text;
    // Only the first occurrence of each binary unit is renamed, case-insensitively: "12.3 MiB
    // (5%)" becomes "12.3 MB (5%)".
    for (const auto& [binary, decimal] :
         {std::pair{"MiB", "MB"}, std::pair{"KiB", "KB"}, std::pair{"GiB", "GB"}}) {
        const qsizetype at = t.indexOf(QLatin1String(binary), 0, Qt::CaseInsensitive);
        if (at >= 0)
            t.replace(at, 3, QLatin1String(decimal));
    }
    const qsizetype paren = t.indexOf(u'(');
    // Without a parenthesis the whole text is the size and the percent keeps its old value.
    if (paren < 0) {
        sizeStr = t;
        return;
    }
    // Continuing the example, the size is "12.3 MB", the share "5%)" loses its "%)" and 5 is
    // stored.
    sizeStr = t.left(paren).trimmed();
    QString share = t.mid(paren + 1);
    const qsizetype close = share.indexOf(QStringLiteral("%)"));
    if (close >= 0)
        share.remove(close, 2);
    int value = 0;
    if (ReadInt(share, value))
        StoreInRange(value, percent);
}

qint32 RoundCbrBitrate(qint32 kbps, const QString& bitrateMode)
{
    // An odd CBR rate is raised by one: 127 gives 128, while 128 or a non-CBR 127 stay.
    if (bitrateMode.compare(QStringLiteral("CBR"), Qt::CaseInsensitive) == 0 && kbps % 2 != 0)
        return kbps + 1;
    return kbps;
}

void ApplySingleAudioRule(TVideoFileInfo& info)
{
    // With one audio stream as the only stream, an overall bitrate of 130 raises an audio bitrate
    // of 128 to 130; a lower overall rate changes nothing.
    if (info.NumberOfAudioStreams == 1 && info.NumberOfDataStreams == 1 &&
        info.OverallBitrate >= info.AudioStreams[0].Bitrate)
        info.AudioStreams[0].Bitrate = info.OverallBitrate;
}

void FillFromMediaInfo(const TMediaInfoGetter& get, TVideoFileInfo& info)
{
    int counts[kMenu + 1] = {};
    bool valid[kMenu + 1] = {};
    int total = 0;
    for (int kind = 0; kind <= kMenu; ++kind) {
        // A missing, unparsable or negative count is taken as 0 and marks that kind as not
        // answered.
        valid[kind] = ReadInt(get(kind, 0, QStringLiteral("StreamCount")), counts[kind]) && counts[kind] >= 0;
        if (!valid[kind])
            counts[kind] = 0;
        total += counts[kind];
    }
    // The total includes the general stream, which is taken off: general 1, video 1, audio 2 give
    // 3; with nothing answered the old count stays.
    if (valid[kGeneral] || total > 0)
        info.NumberOfDataStreams = Clamped<quint16>(total > 0 ? total - 1 : 0); // the general stream
    if (valid[kVideo])
        info.NumberOfVideoStreams = Clamped<quint8>(counts[kVideo]);
    if (valid[kAudio])
        info.NumberOfAudioStreams = Clamped<quint8>(counts[kAudio]);
    // The flag is only ever set here, never cleared.
    if (counts[kMenu] > 0)
        info.MenuExists = true;

    if (counts[kGeneral] > 0)
        FillGeneral(get, info);
    // Streams beyond the array sizes are not read.
    for (int i = 0; i < std::min(counts[kVideo], kMaxVideoStreams); ++i)
        FillVideo(get, i, info, info.VideoStreams[i]);
    for (int i = 0; i < std::min(counts[kAudio], kMaxAudioStreams); ++i)
        FillAudio(get, i, info, info.AudioStreams[i]);
    ApplySingleAudioRule(info);
}

namespace {

QString AnswerKey(int kind, int number, const QString& parameter)
{
    // Kind 2, number 0 and "Format" give the key "2/0/Format".
    return QString::number(kind) + QLatin1Char('/') + QString::number(number) + QLatin1Char('/') + parameter;
}

} // namespace

TMediaInfoView ReadMediaInfoView(const QString& fileName, const QString& mediaInfoDll)
{
    TMediaInfoView view;
    // No library, a missing or empty file, or a load failure gives a view that is not opened,
    // which ApplyMediaInfoView ignores.
    if (!LibraryFileExists(mediaInfoDll) || GetFileSizeInt(fileName) == 0 || !LoadMediaInfoLib(mediaInfoDll))
        return view;
    MediaInfoSession session(fileName);
    if (!session.IsOpen())
        return view;
    // The option is set before Inform so the stored report follows it.
    session.SetOption(QStringLiteral("Complete"), QStringLiteral("0"));
    view.opened = true;
    view.report = session.Inform();
    // The rules ask the same questions whatever the record holds, so one pass over a scratch record
    // records every answer a later pass will want.
    TVideoFileInfo scratch;
    FillFromMediaInfo(
        [&session, &view](int kind, int number, const QString& parameter) {
            const QString answer = session.Get(static_cast<TMediaInfoStream>(kind), number, parameter);
            // Empty answers are not stored, so the view holds only what MediaInfo found.
            if (!answer.isEmpty())
                view.answers.Add(AnswerKey(kind, number, parameter), answer);
            return answer;
        },
        scratch);
    // Shrunk once, after every answer has been added.
    view.answers.Squeeze();
    return view;
}

void ApplyMediaInfoView(const TMediaInfoView& view, TVideoFileInfo& info)
{
    // An unopened view leaves the record untouched, including its report text.
    if (!view.opened)
        return;
    info.MediaInfoFull = view.report;
    // The same rules run again, now answered from the stored view instead of the library.
    FillFromMediaInfo(
        [&view](int kind, int number, const QString& parameter) {
            return view.answers.Value(AnswerKey(kind, number, parameter));
        },
        info);
}

void GetVideoFileInfo_MediaInfo(const QString& fileName, const QString& mediaInfoDll, TVideoFileInfo& info)
{
    // Reads and applies in one step; the view itself is not kept.
    ApplyMediaInfoView(ReadMediaInfoView(fileName, mediaInfoDll), info);
}
