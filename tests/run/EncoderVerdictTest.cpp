// Judging an encoder run by ffmpeg's own closing lines: lines captured from ffmpeg 5.1.
#include "run/EncoderVerdict.h"

#include <gtest/gtest.h>

namespace {

// Feeds JudgeEncoderRun rows of exit code, captured log lines, output size and whether the
// analysis found audio, and checks the failure kind it picks. The rows show that log text outranks
// the exit code: a full disk reported with code 0 is still DiskFull, and a trailer write error is
// WriteFailed despite good statistics. With code 0 a run is NothingWritten when the closing
// statistics line is missing, or when it reports 0 kB and the progress time stayed at zero.
// EncoderFailureText is checked for the sentence each kind puts in the log.
const char* kGoodStats = "video:0kB audio:63kB subtitle:0kB other streams:0kB global headers:0kB muxing "
                         "overhead: 0.35%";
const char* kEmptyStats = "video:0kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing "
                          "overhead: unknown";

// One table row: name is printed when the row fails, and expected is the failure kind the row must
// produce.
struct Case
{
    const char* name;
    quint32 exitCode;
    QStringList lines;
    qint64 size;
    bool inputHasAudio;
    TEncoderFailure expected;
};

} // namespace

TEST(EncoderVerdict, OnlyARunThatWroteAudioIsGood)
{
    // progress0 is the line of a run that never advanced; progress shows about 4 s written and
    // serves the rows where encoding happened.
    const QString progress0 = "size=       0kB time=00:00:00.00 bitrate=N/A speed=   0x    ";
    const QString progress = "size=      63kB time=00:00:04.02 bitrate= 128.4kbits/s speed=48x    ";
    // The "one short frame" row differs from "m4a without frames" only in a time of 0.02 s against
    // 0.00 s and in size, and that is enough to turn NothingWritten into None.
    const Case cases[] = {
        {"good", 0, {progress, kGoodStats}, 64000, true, TEncoderFailure::None},
        {"good KiB",
         0,
         {progress, "video:0KiB audio:63KiB subtitle:0KiB"},
         64000,
         true,
         TEncoderFailure::None},
        {"one short frame",
         0,
         {"size=0kB time=00:00:00.02 bitrate=N/A", kEmptyStats},
         400,
         true,
         TEncoderFailure::None},
        {"full disk, code 0",
         0,
         {"av_interleaved_write_frame(): No space left on device", progress, kGoodStats},
         65536,
         true,
         TEncoderFailure::DiskFull},
        {"file size limit",
         1,
         {"Error writing trailer of /o/x.mp3: File too large"},
         65536,
         true,
         TEncoderFailure::DiskFull},
        {"permission", 1, {"/ro/x.mp3: Permission denied"}, 0, true, TEncoderFailure::AccessDenied},
        {"trailer",
         0,
         {"Error writing trailer of x.m4a: Input/output error", kGoodStats},
         100,
         true,
         TEncoderFailure::WriteFailed},
        {"encoder wrote nothing", 0, {}, 0, true, TEncoderFailure::NothingWritten},
        {"no statistics", 0, {progress}, 5000, true, TEncoderFailure::NothingWritten},
        {"empty mp3",
         0,
         {progress0, kEmptyStats,
          "Output file is empty, nothing was encoded (check -ss / -t / -frames "
          "parameters if used)"},
         462,
         true,
         TEncoderFailure::NothingWritten},
        {"m4a without frames", 0, {progress0, kEmptyStats}, 258, true, TEncoderFailure::NothingWritten},
        {"video only",
         1,
         {"Output file #0 does not contain any stream"},
         0,
         false,
         TEncoderFailure::NoAudioStream},
        {"video only, other words", 1, {"Conversion failed!"}, 0, false, TEncoderFailure::NoAudioStream},
        {"garbage",
         1,
         {"x.flv: Invalid data found when processing input"},
         0,
         true,
         TEncoderFailure::Damaged},
        // Garbage the analysis took for a video: ffmpeg could not open it, so it is damaged.
        {"garbage taken for video",
         1,
         {"x.mpg: Invalid data found when processing input"},
         0,
         false,
         TEncoderFailure::Damaged},
    };
    // Each row's name goes into the failure message so a broken row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(JudgeEncoderRun(c.exitCode, c.lines, c.size, c.inputHasAudio).failure, c.expected)
            << c.name;
}

TEST(EncoderVerdict, AQuietLogIsJudgedByCodeAndSize)
{
    // With the fifth argument set, an empty log is judged by exit code and size alone: 5000 passes
    // and 0 fails.
    EXPECT_TRUE(JudgeEncoderRun(0, {}, 5000, true, true).Ok());
    EXPECT_FALSE(JudgeEncoderRun(0, {}, 0, true, true).Ok());
}

TEST(EncoderVerdict, TheLogLineNamesTheReason)
{
    // The sentence carries the file number and the quoted path; the DiskFull and AccessDenied
    // texts are checked only by a fragment.
    EXPECT_EQ(EncoderFailureText(TEncoderFailure::Damaged, 2, "/a b.flv"),
              "File no 2 \"/a b.flv\" is probably damaged!");
    EXPECT_EQ(EncoderFailureText(TEncoderFailure::NoAudioStream, 1, "/v.mp4"),
              "File no 1 \"/v.mp4\" has no audio stream!");
    EXPECT_TRUE(EncoderFailureText(TEncoderFailure::DiskFull, 1, "/a").contains("disk is full"));
    EXPECT_TRUE(EncoderFailureText(TEncoderFailure::AccessDenied, 1, "/a").contains("access denied"));
}
