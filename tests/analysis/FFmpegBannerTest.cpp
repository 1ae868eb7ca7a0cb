// The `ffmpeg -i` banner parser on captured ffmpeg 5.1 banners and on hand-made edge lines.
#include "analysis/FFmpegBanner.h"
#include "AnalysisTestData.h"

#include <gtest/gtest.h>

namespace {

// Parses into a default-constructed info, so each call starts from an empty result that the parser
// fills in place.
TVideoFileInfo Parse(const QStringList& lines)
{
    TVideoFileInfo info;
    ParseFFmpegBanner(lines, info);
    return info;
}

} // namespace

TEST(MediaTimeStrToSec, ClockTexts)
{
    const struct
    {
        const char* text;
        double seconds;
    } cases[] = {
        {"01:02:03.5", 3723.5},
        {"00:00:04,08", 4.08},
        {" 00 : 01 : 00.25 ", 60.25},
        {"N/A", 0},
        {"2:30", 7200},
        {"x:05:10", 310},
        {"00:00:ab", 0},
        {"", 0},
    };
    // The fields are hours, minutes and seconds: 1 × 3600 + 2 × 60 + 3.5 = 3723.5. A comma works
    // as the decimal mark, and spaces around fields are ignored. "2:30" gives 7200, which is 2 ×
    // 3600 alone. "x:05:10" gives 5 × 60 + 10 = 310, so an unreadable hours field adds nothing.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MediaTimeStrToSec(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(FFmpegBanner, DurationLines)
{
    const struct
    {
        const char* line;
        double duration;
        const char* durationStr;
        quint32 seconds;
        quint32 start;
        qint32 videoBitrate;
    } cases[] = {
        {"  Duration: N/A, start: 0.000000, bitrate: N/A", 0, "N/A", 0, 0, 0},
        {"  Duration: 00:03:25.47, start: 1.500000, bitrate: 1205 kb/s", 205470, "00:03:25.47", 204, 2, 1145},
        {"  Duration: 00:00:10.00, bitrate: 90 kb/s", 10000, "00:00:10.00", 10, 0, 90},
        {"  Duration: 00:00:10.00, bitrate: 101 kb/s", 10000, "00:00:10.00", 10, 0, 41},
        // A start beyond the duration leaves no playing time rather than a wrapped one.
        {"  Duration: 00:00:01.00, start: 5.000000, bitrate: 1 kb/s", 1000, "00:00:01.00", 0, 5, 1},
        {"  Duration: 00:00:01.00", 0, "", 0, 0, 0},
        // Found by fuzzing: a negative duration is no duration.
        {"  Duration: 00:00:-2.04, start: 0.025057, bitrate: 30 kb/s", 0, "00:00:-2.04", 0, 0, 30},
    };
    // The expected seconds are the duration less the start, rounded: 205.47 − 1.5 = 203.97 gives
    // 204, and the start 1.5 gives 2. The expected video bitrates are the total less 60 kb/s for
    // 1205 (giving 1145) and 101 (giving 41), but totals of 90, 30 and 1 stay as they are. A
    // duration line with nothing after its clock leaves every field empty.
    for (const auto& c : cases) {
        const TVideoFileInfo info = Parse({QString::fromUtf8(c.line)});
        EXPECT_NEAR(info.Duration, c.duration, 1e-6) << c.line;
        EXPECT_EQ(info.DurationStr, QString::fromUtf8(c.durationStr)) << c.line;
        EXPECT_EQ(info.Seconds, c.seconds) << c.line;
        EXPECT_EQ(info.Start, c.start) << c.line;
        // The estimate is stored in video slot 0 even though no stream line was seen. That is why
        // the stream count below stays 0.
        EXPECT_EQ(info.VideoStreams[0].Bitrate, c.videoBitrate) << c.line;
        EXPECT_EQ(info.NumberOfVideoStreams, 0) << c.line;
    }
}

TEST(FFmpegBanner, FlvWithH264AndMp3)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_flv_h264_mp3.txt"));
    EXPECT_EQ(info.DurationStr, "00:00:04.08");
    EXPECT_NEAR(info.Duration, 4080, 1e-6);
    EXPECT_EQ(info.Start, 0u);
    EXPECT_EQ(info.Seconds, 4u);
    EXPECT_TRUE(info.StreamsStr[1].StreamExists);
    EXPECT_FALSE(info.StreamsStr[2].StreamExists);
    EXPECT_EQ(info.StreamsStr[1].Str1, "Stream #0:1: Audio: mp3, 44100 Hz, mono, fltp, 128 kb/s");

    ASSERT_EQ(info.NumberOfVideoStreams, 1);
    const TVideoStreamInfo& v = info.VideoStreams[0];
    EXPECT_TRUE(v.Exists);
    EXPECT_EQ(v.Codec, "h264 (High 4:4:4 Predictive)");
    EXPECT_EQ(v.PixelFormat, "yuv444p(progressive)");
    EXPECT_EQ(v.Width, 160);
    EXPECT_EQ(v.Height, 120);
    EXPECT_EQ(v.Bitrate, 109); // the estimate: no video bitrate on the stream line
    EXPECT_DOUBLE_EQ(v.FPS, 25);
    // Frames are whole seconds times fps, 4 × 25 = 100, not 4.08 × 25.
    EXPECT_EQ(v.Frames, 100u);
    // Bits per pixel divide the bitrate in bit/s by width × height × fps: 109000 / 480000 ≈ 0.227.
    EXPECT_NEAR(v.BitsPerPixel, 109000.0 / (160 * 120 * 25), 1e-9);
    EXPECT_EQ(v.StreamIndex, 0);

    ASSERT_EQ(info.NumberOfAudioStreams, 1);
    const TAudioStreamInfo& a = info.AudioStreams[0];
    EXPECT_TRUE(a.Exists);
    EXPECT_EQ(a.Codec, "mp3");
    EXPECT_EQ(a.CodecFF, "mp3");
    EXPECT_EQ(a.Bitrate, 128);
    EXPECT_EQ(a.Channels, 1);
    EXPECT_EQ(a.BitsPerSample, 0);
    EXPECT_EQ(a.SamplingRate, 0); // not read from the banner
    // StreamIndex is the number after "#0:" on the stream line. So this audio stream has index 1
    // while it fills audio slot 0.
    EXPECT_EQ(a.StreamIndex, 1);
}

TEST(FFmpegBanner, Mp4WithTwoAudioTracks)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_mp4_two_audio.txt"));
    const TVideoStreamInfo& v = info.VideoStreams[0];
    EXPECT_EQ(v.Bitrate, 39);
    EXPECT_DOUBLE_EQ(v.FPS, 25);
    EXPECT_EQ(v.Width, 320);
    ASSERT_EQ(info.NumberOfAudioStreams, 2);
    EXPECT_EQ(info.AudioStreams[0].Codec, "aac (LC) (mp4a / 0x6134706D)");
    // Codec keeps the whole codec text up to the next comma, while CodecFF is only its first word.
    EXPECT_EQ(info.AudioStreams[0].CodecFF, "aac");
    EXPECT_EQ(info.AudioStreams[0].Channels, 2);
    EXPECT_EQ(info.AudioStreams[0].Bitrate, 128);
    EXPECT_EQ(info.AudioStreams[0].StreamIndex, 1);
    EXPECT_EQ(info.AudioStreams[1].Channels, 1);
    EXPECT_EQ(info.AudioStreams[1].Bitrate, 69);
    EXPECT_EQ(info.AudioStreams[1].StreamIndex, 2);
}

TEST(FFmpegBanner, WavWithoutStartAndAGuessNote)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_wav.txt"));
    EXPECT_NEAR(info.Duration, 3000, 1e-6);
    EXPECT_EQ(info.Seconds, 3u);
    EXPECT_EQ(info.Start, 0u);
    // "Guessed Channel Layout for Input Stream #0.0" is not a stream line.
    EXPECT_TRUE(info.StreamsStr[0].Str1.startsWith("Stream #0:0: Audio: pcm_s16le"));
    EXPECT_FALSE(info.StreamsStr[1].StreamExists);
    ASSERT_EQ(info.NumberOfAudioStreams, 1);
    EXPECT_EQ(info.AudioStreams[0].BitsPerSample, 16);
    EXPECT_EQ(info.AudioStreams[0].Channels, 2);
    EXPECT_EQ(info.AudioStreams[0].Bitrate, 1411);
}

TEST(FFmpegBanner, RawStreamWithoutDuration)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_raw_h264_na.txt"));
    EXPECT_EQ(info.DurationStr, "N/A");
    // With "N/A" there is no duration, so neither a bitrate estimate nor a frame count is made.
    // The fps is still read.
    EXPECT_EQ(info.Duration, 0);
    EXPECT_EQ(info.VideoStreams[0].Bitrate, 0);
    EXPECT_DOUBLE_EQ(info.VideoStreams[0].FPS, 10);
    EXPECT_EQ(info.VideoStreams[0].Frames, 0u);
}

TEST(FFmpegBanner, TwelveVideoStreamsThenAudio)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_mkv_twelve_video.txt"));
    EXPECT_EQ(info.NumberOfVideoStreams, 12);
    for (int i = 0; i < kMaxVideoStreams; ++i) {
        EXPECT_TRUE(info.VideoStreams[i].Exists) << i;
        EXPECT_EQ(info.VideoStreams[i].StreamIndex, i) << i;
        EXPECT_EQ(info.VideoStreams[i].Codec, "mpeg4 (Simple Profile)") << i;
    }
    ASSERT_EQ(info.NumberOfAudioStreams, 1);
    // The audio stream after the twelve video streams fills audio slot 0 but keeps its banner
    // index 12.
    EXPECT_EQ(info.AudioStreams[0].StreamIndex, 12);
    EXPECT_EQ(info.AudioStreams[0].CodecFF, "pcm_s16le");
    EXPECT_EQ(info.AudioStreams[0].BitsPerSample, 16);
}

TEST(FFmpegBanner, ErrorOutputGivesNothing)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_garbage.txt"));
    EXPECT_EQ(info.Duration, 0);
    EXPECT_TRUE(info.DurationStr.isEmpty());
    EXPECT_FALSE(info.StreamsStr[0].StreamExists);
    // Error text with no Duration or Stream line leaves the struct as it started.
    EXPECT_EQ(info.NumberOfAudioStreams + info.NumberOfVideoStreams, 0);
}

TEST(FFmpegBanner, StreamLineDetails)
{
    const TVideoFileInfo info = Parse({
        "Stream #0:0: Video: mpeg1video, yuv420p(tv), 352x288 [SAR 1:1 DAR 11:9], 104857 kb/s, 25 fps",
        "Stream #0:1(eng): Audio: pcm_s32le, 48000 Hz, 5.1, s32 (24 bit), 6912 kb/s",
        "Stream #0:2: Audio: mp3, 44100 Hz, stereo, fltp, 320 kb/s",
        "Stream #0.3: Audio: flac",
        "  Duration: 00:00:02.00, start: 0.000000, bitrate: 5000 kb/s",
    });
    // An absurd MPEG-1 rate keeps the estimate from the duration line.
    EXPECT_EQ(info.VideoStreams[0].Bitrate, 4940);
    // A duration of 2 s at 25 fps gives 50 frames, the same seconds-times-fps rule as in the FLV
    // case.
    EXPECT_EQ(info.VideoStreams[0].Frames, 50u);
    // "s32 (24 bit)" yields 32, the width of the sample format. The "5.1" layout yields 0
    // channels, while "stereo" yields 2.
    EXPECT_EQ(info.AudioStreams[0].BitsPerSample, 32);
    EXPECT_EQ(info.AudioStreams[0].Channels, 0);
    EXPECT_EQ(info.AudioStreams[0].StreamIndex, 1);
    EXPECT_EQ(info.AudioStreams[1].Channels, 2);
    EXPECT_EQ(info.AudioStreams[1].Bitrate, 320);
    EXPECT_EQ(info.AudioStreams[2].Codec, "flac");
    EXPECT_EQ(info.AudioStreams[2].StreamIndex, 0); // "0.3: Audio" has no number after its ":"
}

TEST(FFmpegBanner, StreamLinesAndEntriesAreCapped)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("  Stream #0:%1: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s").arg(i);
    const TVideoFileInfo info = Parse(lines);
    // Of 300 stream lines only the first 255 are kept, in slots 0 to 254. Each of those also
    // counts as an audio stream.
    EXPECT_TRUE(info.StreamsStr[254].StreamExists);
    EXPECT_FALSE(info.StreamsStr[255].StreamExists);
    EXPECT_EQ(info.NumberOfAudioStreams, 255);
    EXPECT_EQ(info.AudioStreams[97].StreamIndex, 97);
    EXPECT_EQ(info.AudioStreams[97].Bitrate, 64);
}

// Captured from ffmpeg 5.1 on an MP3 whose title reads like a stream line and whose comment holds
// line breaks followed by a duration and a video stream line.
TEST(FFmpegBanner, TagTextIsNeverTakenForStreamsOrDuration)
{
    const TVideoFileInfo info = Parse(AnalysisFixtureLines("banner_mp3_hostile_tags.txt"));
    EXPECT_EQ(info.DurationStr, "00:00:02.04");
    EXPECT_EQ(info.Seconds, 2u);
    EXPECT_EQ(info.NumberOfVideoStreams, 0);
    ASSERT_EQ(info.NumberOfAudioStreams, 1);
    EXPECT_EQ(info.AudioStreams[0].CodecFF, "mp3");
    EXPECT_FALSE(info.StreamsStr[1].StreamExists);
}

TEST(FFmpegBanner, MetadataBlocksEndAtTheirIndentation)
{
    const struct
    {
        const char* name;
        QStringList lines;
        const char* codec;
        int audioStreams;
    } cases[] = {
        {"stream metadata holding a stream line",
         {"  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s", "    Metadata:",
          "      title           : Stream #0:1: Audio: pcm_s16le, 44100 Hz, stereo, s16, 1411 kb/s"},
         "mp3",
         1},
        {"a tag name with a line break imitating the stream that follows",
         {"  Metadata:", "    k", "  Stream #0:0: Audio: pcm_s16le, 44100 Hz, stereo, s16, 1411 kb/s", "x: v",
          "  Duration: 00:00:01.04, start: 0.025057, bitrate: 66 kb/s",
          "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s"},
         "mp3",
         1},
        {"stream lines after a chapter's metadata still count",
         {"  Chapters:", "    Chapter #0:0: start 0.000000, end 3.000000", "      Metadata:",
          "        title           : x", "  Stream #0:0: Audio: vorbis, 44100 Hz, mono, fltp"},
         "vorbis",
         1},
    };
    for (const auto& c : cases) {
        // In the first case the imitation sits in a deeper stream Metadata block. In the second, a
        // tag name broken across lines keeps the pcm line and "x: v" inside the tag, and only the
        // mp3 stream counts. In the third, a stream line indented less than the chapter's Metadata
        // is read as a stream again.
        const TVideoFileInfo info = Parse(c.lines);
        EXPECT_EQ(info.NumberOfAudioStreams, c.audioStreams) << c.name;
        EXPECT_EQ(info.AudioStreams[0].CodecFF, c.codec) << c.name;
        EXPECT_EQ(info.NumberOfVideoStreams, 0) << c.name;
    }
}

TEST(FFmpegBanner, AbsurdNumbersCountAsUnknown)
{
    const TVideoFileInfo huge = Parse({"  Duration: 00:00:1e300, start: 1e300, bitrate: 1 kb/s",
                                       "  Stream #0:0: Video: h264, yuv420p, 320x240, 1e300 fps, 1e300 tbr"});
    // A value of 1e300 seconds cannot be held as milliseconds, so duration, seconds and start all
    // read as 0. The 1e300 fps reads as 0 as well, and the frame count with it.
    EXPECT_EQ(huge.Duration, 0);
    EXPECT_EQ(huge.Seconds, 0u);
    EXPECT_EQ(huge.Start, 0u);
    EXPECT_EQ(huge.VideoStreams[0].FPS, 0);
    EXPECT_EQ(huge.VideoStreams[0].Frames, 0u);

    // Past 596 hours a count of milliseconds no longer fits the program's 32-bit fields.
    EXPECT_EQ(Parse({"  Duration: 600:00:00.00, bitrate: 1 kb/s"}).Seconds, 0u);
    // 596 h is 2 145 600 000 ms, under 2 147 483 647. 600 h is 2 160 000 000 ms, above it, and
    // gives 0 seconds rather than a wrapped value.
    EXPECT_EQ(Parse({"  Duration: 596:00:00.00, bitrate: 1 kb/s"}).Seconds, 596u * 3600);
}
