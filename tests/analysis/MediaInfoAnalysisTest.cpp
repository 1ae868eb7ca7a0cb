// The MediaInfo filling rules: bitrate, CBR, size text, single-audio rule and the counts.
#include "analysis/MediaInfoAnalysis.h"
#include "common/Conversion.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

/// Parameter texts as MediaInfo gives them, keyed "kind/number/name"; missing ones are empty.
struct Params
{
    // MediaInfo's stream kinds by number: 0 is general, 1 video, 2 audio and 6 menu in these
    // tests; a key not set reads as an empty string, as for a parameter MediaInfo does not report.
    QHash<QString, QString> values;

    // Returns *this for chaining; setting a key again replaces its value, which the tests use to
    // change one parameter between runs.
    Params& Set(int kind, int number, const QString& name, const QString& value)
    {
        values.insert(QStringLiteral("%1/%2/%3").arg(kind).arg(number).arg(name), value);
        return *this;
    }
    TMediaInfoGetter Getter() const
    {
        // The getter captures this, so the Params must outlive every call to it.
        return [this](int kind, int number, const QString& name) {
            return values.value(QStringLiteral("%1/%2/%3").arg(kind).arg(number).arg(name));
        };
    }
};

} // namespace

TEST(MediaInfoRules, BitrateTexts)
{
    EXPECT_EQ(MediaInfoBitrate("128000"), 128000);
    // Two values separated by " / " are averaged: (128000 + 96000) / 2 = 112000; any part that is
    // not a number gives 0.
    EXPECT_EQ(MediaInfoBitrate("128000 / 96000"), 112000);
    EXPECT_EQ(MediaInfoBitrate("128000 / x"), 0);
    EXPECT_EQ(MediaInfoBitrate("Variable"), 0);
    EXPECT_EQ(MediaInfoBitrate(""), 0);

    // Only the CBR mode, in either letter case, rounds: 127 to 128 and 319 to 320, while 128 stays
    // 128 and a VBR 127 stays 127.
    EXPECT_EQ(RoundCbrBitrate(127, "CBR"), 128);
    EXPECT_EQ(RoundCbrBitrate(319, "cbr"), 320);
    EXPECT_EQ(RoundCbrBitrate(128, "CBR"), 128);
    EXPECT_EQ(RoundCbrBitrate(127, "VBR"), 127);
}

TEST(MediaInfoRules, StreamSizeTexts)
{
    const struct
    {
        const char* text;
        const char* sizeStr;
        int percent;
    } cases[] = {
        {"3.52 MiB (98%)", "3.52 MB", 98}, {"64.1 KiB (76%)", "64.1 KB", 76}, {"1.20 gib (5%)", "1.20 GB", 5},
        {"87.9 KiB", "87.9 KB", 7},        {"10 bytes (x%)", "10 bytes", 7},  {"", "", 7},
    };
    // sizeStr and percent start as "old" and 7: a text without a readable "(n%)" keeps the old
    // percent, and the size part always replaces sizeStr, with "KiB" or "gib" shown as "KB" or
    // "GB".
    for (const auto& c : cases) {
        QString sizeStr = "old";
        quint8 percent = 7;
        ApplyStreamSizeText(QString::fromUtf8(c.text), sizeStr, percent);
        EXPECT_EQ(sizeStr, QString::fromUtf8(c.sizeStr)) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
    }
}

TEST(MediaInfoRules, AudioOnlyFileTakesTheOverallBitrate)
{
    Params p;
    // One general and one audio stream: the overall 130000 gives 130 kb/s, taken in place of the
    // stream's 127999, which CBR rounding would make 128.
    p.Set(0, 0, "StreamCount", "1").Set(2, 0, "StreamCount", "1").Set(0, 0, "OverallBitRate", "130000");
    p.Set(2, 0, "BitRate", "127999").Set(2, 0, "BitRate_Mode", "CBR").Set(2, 0, "Format", "MPEG Audio");
    p.Set(2, 0, "Duration", "4000");
    TVideoFileInfo info;
    FillFromMediaInfo(p.Getter(), info);
    EXPECT_EQ(info.Duration, 4000);
    EXPECT_EQ(info.DurationStr, "00:00:04.000");
    EXPECT_EQ(info.NumberOfDataStreams, 1);
    EXPECT_EQ(info.OverallBitrate, 130);
    EXPECT_EQ(info.AudioStreams[0].Bitrate, 130);

    // A second stream, or an overall bitrate below the stream's, keeps the stream's own (CBR-rounded).
    p.Set(0, 0, "OverallBitRate", "100000");
    TVideoFileInfo lower;
    FillFromMediaInfo(p.Getter(), lower);
    EXPECT_EQ(lower.AudioStreams[0].Bitrate, 128);
    // A menu stream counts as a second data stream, so the overall bitrate is no longer taken even
    // at 130000.
    p.Set(0, 0, "OverallBitRate", "130000").Set(6, 0, "StreamCount", "1");
    TVideoFileInfo withMenu;
    FillFromMediaInfo(p.Getter(), withMenu);
    EXPECT_TRUE(withMenu.MenuExists);
    EXPECT_EQ(withMenu.NumberOfDataStreams, 2);
    EXPECT_EQ(withMenu.AudioStreams[0].Bitrate, 128);
}

TEST(MediaInfoRules, StreamParameters)
{
    Params p;
    p.Set(0, 0, "StreamCount", "1").Set(1, 0, "StreamCount", "1").Set(2, 0, "StreamCount", "2");
    p.Set(0, 0, "Format", "MPEG-4").Set(0, 0, "Encoded_Library", "Lavf59");
    p.Set(1, 0, "Format", "MPEG Video").Set(1, 0, "Format_Version", "Version 1").Set(1, 0, "CodecID", "61");
    p.Set(1, 0, "BitRate", "1000000").Set(1, 0, "Width", "320").Set(1, 0, "Height", "240");
    // A frame count of -1 is replaced by duration times frame rate, 10 s × 25 = 250, using the
    // duration preset below; the comma in "1,333" is accepted as a decimal point.
    p.Set(1, 0, "FrameRate", "25.000").Set(1, 0, "FrameCount", "-1").Set(1, 0, "DisplayAspectRatio", "1,333");
    p.Set(1, 0, "DisplayAspectRatio/String", "1.333:1").Set(1, 0, "StreamSize", "5000000000");
    p.Set(1, 0, "StreamSize/String", "4.66 GiB (90%)");
    // The CodecID/Info text is added after the format in parentheses: "AAC (Advanced Audio
    // Codec)".
    p.Set(2, 0, "Format", "AAC")
        .Set(2, 0, "CodecID/Hint", "255")
        .Set(2, 0, "CodecID/Info", "Advanced Audio Codec");
    p.Set(2, 0, "Duration", "10003.000000").Set(2, 0, "BitRate", "128000 / 96000");
    // The original channel count, 1, wins over Channel(s), 2.
    p.Set(2, 0, "Channel(s)", "2").Set(2, 0, "Channel(s)_Original", "1").Set(2, 0, "SamplingRate", "44100");
    // The non-ASCII letter is dropped, leaving "LAME3.100".
    p.Set(2, 0, "Encoded_Library", QString::fromUtf8("LAMEŞ3.100"));
    p.Set(2, 1, "Format", "MPEG Audio").Set(2, 1, "CodecID/Hint", "MPEG Audio").Set(2, 1, "Duration", "4000");
    p.Set(2, 1, "Channel(s)", "2").Set(2, 1, "Language/String", "Polish");

    TVideoFileInfo info;
    info.Duration = 10000;             // a duration from the banner stays
    info.AudioStreams[1].Bitrate = 77; // no MediaInfo bitrate: a number MediaInfo lacks stays
    FillFromMediaInfo(p.Getter(), info);
    EXPECT_EQ(info.Format, "MPEG-4");
    EXPECT_EQ(info.EncodedApplication, "Lavf59");
    EXPECT_EQ(info.NumberOfDataStreams, 3);

    const TVideoStreamInfo& v = info.VideoStreams[0];
    EXPECT_EQ(v.Codec, "MPEG Video - Version 1");
    EXPECT_EQ(v.CodecID, "61");
    EXPECT_EQ(v.Bitrate, 1000);
    EXPECT_DOUBLE_EQ(v.DAR, 1.333);
    EXPECT_EQ(v.DARStr, QString("1") + LocaleDecimalSeparator() + "333:1");
    EXPECT_EQ(v.Frames, 250u); // frame count -1: duration times frame rate
    // Bits per pixel is bitrate / (width × height × fps): 1e6 / (320 × 240 × 25), about 0.52.
    EXPECT_NEAR(v.BitsPerPixel, 1e6 / (320 * 240 * 25), 1e-9);
    EXPECT_EQ(v.StreamSize, 5000000000LL);
    EXPECT_EQ(v.StreamSizeStr, "4.66 GB");
    EXPECT_EQ(v.StreamSizeInPercent, 90);

    const TAudioStreamInfo& a = info.AudioStreams[0];
    EXPECT_EQ(a.Codec, "AAC (Advanced Audio Codec)");
    EXPECT_EQ(a.DurationMs, 10003);
    EXPECT_EQ(info.Duration, 10000);
    EXPECT_EQ(a.Bitrate, 112);
    EXPECT_EQ(a.Channels, 1);
    EXPECT_EQ(a.SamplingRate, 44100);
    EXPECT_EQ(a.EncodedLibrary, "LAME3.100");

    const TAudioStreamInfo& b = info.AudioStreams[1];
    EXPECT_EQ(b.Codec, "MPEG Audio");
    EXPECT_EQ(b.DurationMs, 4000);
    EXPECT_EQ(b.Bitrate, 77);
    EXPECT_EQ(b.Channels, 2);
    EXPECT_EQ(b.Language, "Polish");
}
