// Doubts about a good run, read from encoder output as ffmpeg prints it for damaged sources.
#include "run/ResultCheck.h"
#include "analysis/VideoFileInfo.h"
#include "job/EncodingParams.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Checks the doubts raised about a run that succeeded. FindDecodeProblems counts decoder error
// lines, WrittenLengthMs and CutShort tell whether the output ends early, and ExpectedLengthMs
// picks the length to expect. RunWarnings turns these into log sentences. Every case starts from
// kBanner, whose tags quote error words, so the tests confirm that tag text is not counted as
// damage.
const QString kBanner = QStringLiteral("Input #0, mp3, from 'in.mp3':\n"
                                       "  Metadata:\n"
                                       "    title           : Corrupt Data (Error while decoding stream)\n"
                                       "    comment         : [aac @ 0x1] Header missing\n"
                                       "  Duration: 00:00:20.03, start: 0.025057, bitrate: 128 kb/s\n");

// Splits at '\n' only and drops empty pieces, so the carriage returns stay inside the lines, as
// the CR-ended case needs.
QStringList Lines(const QString& text)
{
    return text.split(QChar('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(ResultCheck, CountsTheDamageTheDecodersReportAndNothingElse)
{
    struct Case
    {
        const char* name;
        QString output;
        int count;
        const char* first;
    };
    // The "repeated 3 times" line adds 3 to the message it follows, giving 4, and adds nothing
    // after a harmless note. In the CR case the ac3 error between two progress updates and the
    // corrupt-frame line make 2, and first is that error cut out of its CR-joined line.
    const Case cases[] = {
        {"clean run, tags quoting error words",
         kBanner + "size=     157kB time=00:00:10.00 bitrate= 128.5kbits/s\n", 0, ""},
        {"harmless notes",
         kBanner + "[mp3 @ 0x55d] Estimating duration from bitrate, this may be inaccurate\n"
                   "[libmp3lame @ 0x55e] Trying to remove 1152 samples, but the queue is empty\n",
         0, ""},
        {"damaged MP3",
         kBanner + "[mp3float @ 0x5561] Header missing\n"
                   "Error while decoding stream #0:0: Invalid data found when processing input\n",
         2, "[mp3float @ 0x5561] Header missing"},
        {"repeats count",
         kBanner + "[flv @ 0x558d02e458c0] Packet mismatch -1 430 124834\n"
                   "    Last message repeated 3 times\n"
                   "size=     100kB time=00:00:05.00 bitrate= 128.5kbits/s\n",
         4, "[flv @ 0x558d02e458c0] Packet mismatch -1 430 124834"},
        {"a repeat of a harmless note does not count",
         kBanner + "[mp3 @ 0x55d] Estimating duration from bitrate, this may be inaccurate\n"
                   "    Last message repeated 2 times\n",
         0, ""},
        {"damage shared with a progress update on a CR-ended line",
         kBanner +
             "size=      10kB time=00:00:01.00 bitrate= 80.0kbits/s\r[ac3 @ 0x5a] error decoding the audio "
             "block\rsize=      20kB time=00:00:02.00\n"
             "in.mkv: corrupt decoded frame in stream 0\n",
         2, "[ac3 @ 0x5a] error decoding the audio block"},
    };
    for (const Case& c : cases) {
        const TDecodeProblems problems = FindDecodeProblems(Lines(c.output));
        EXPECT_EQ(problems.count, c.count) << c.name;
        EXPECT_EQ(problems.first, QString::fromUtf8(c.first)) << c.name;
    }
}

TEST(ResultCheck, TheOutputIsCutShortOnlyBeyondASecondAndAHundredth)
{
    struct Case
    {
        qint64 expected, written;
        bool cut;
    };
    // A cut needs more than 1 s missing and more than 1 % of the expected length: 200000 against
    // 197900 misses 2.1 s, which is over 2 s, the 1 % mark. A longer output, an expectation of 0
    // and a written length of -1 are not cut.
    const Case cases[] = {
        {20000, 9400, true},     {20000, 19100, false}, // 0.9 s missing
        {200000, 198500, false},                        // 1.5 s, under 1 %
        {200000, 197900, true},  {10000, 10500, false}, {0, 100, false}, {20000, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutShort(c.expected, c.written), c.cut) << c.expected << " " << c.written;
    // The second line's time of 1 min 2.25 s gives 62250 ms; output with no progress line gives
    // -1.
    EXPECT_EQ(
        WrittenLengthMs(Lines("size=  1kB time=00:00:01.50 x\nsize=  2kB time=00:01:02.25 bitrate=1\n")),
        62250);
    EXPECT_EQ(WrittenLengthMs(Lines(kBanner)), -1);
}

TEST(ResultCheck, TheExpectedLengthFollowsTheRangeTheChapterAndTheTrack)
{
    // A 60 s container with audio tracks of 58 s and 30 s lets each case show which length is
    // chosen.
    TVideoFileInfo info;
    info.Duration = 60000; // the container, video included
    info.NumberOfAudioStreams = 2;
    info.AudioStreams[0].DurationMs = 58000;
    info.AudioStreams[1].DurationMs = 30000;
    const auto ep = [](int start, int end, int duration) {
        TEncodingParams p;
        p.StartOffsetMs = start;
        p.EndOffsetMs = end;
        p.DurationMs = duration;
        return p;
    };
    EXPECT_EQ(ExpectedLengthMs(ep(-1, -1, 58000), info, 0, {}), 58000);       // whole file, first track
    // Track 0 and track 2 give the first and the second stream's lengths, so 2 selects
    // AudioStreams[1].
    EXPECT_EQ(ExpectedLengthMs(ep(-1, -1, 58000), info, 2, {}), 30000);       // the chosen track
    // From 10 s to the end of the 58 s track leaves 48 s.
    EXPECT_EQ(ExpectedLengthMs(ep(10000, -1, -1), info, 0, {}), 48000);       // from a start to the end
    EXPECT_EQ(ExpectedLengthMs(ep(10000, 20000, 10000), info, 0, {}), 10000); // a chapter
    // A range starting at 50 s runs past the 58 s track and leaves 8 s.
    EXPECT_EQ(ExpectedLengthMs(ep(50000, 90000, 40000), info, 0, {}), 8000);  // a range past the end
    // The "Estimating duration from bitrate" note makes the expected length 0, a value CutShort
    // does not treat as cut.
    EXPECT_EQ(ExpectedLengthMs(ep(-1, -1, 58000), info, 0,
                               {"[mp3 @ 0x1] Estimating duration from bitrate, this may be inaccurate"}),
              0);
    info.AudioStreams[0].DurationMs = 0; // the stream's own length unknown: the file's
    EXPECT_EQ(ExpectedLengthMs(ep(-1, -1, 0), info, 0, {}), 60000);
    // With the stream's length 0 the container's 60 s is used; with no info at all the result is
    // 0.
    EXPECT_EQ(ExpectedLengthMs(ep(-1, -1, 0), TVideoFileInfo{}, 0, {}), 0);
}

TEST(ResultCheck, WarningsNameTheCountTheFirstMessageAndBothLengths)
{
    const QStringList lines = Lines(kBanner + "[flv @ 0x1] Packet mismatch -1 430 124834\n"
                                              "size=  100kB time=00:00:09.40 bitrate= 128.5kbits/s\n");
    // The 20000 ms expected against 9.4 s written adds the end-missing warning after the decode
    // warning; the 3 and the path only go into the text.
    const QStringList warnings = RunWarnings(lines, 20000, 3, "/m/in.flv");
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], "File no 3 \"/m/in.flv\": 1 decoding error(s) in the source, the output may have "
                           "gaps. The first: [flv @ 0x1] Packet mismatch -1 430 124834");
    EXPECT_EQ(warnings[1], "File no 3 \"/m/in.flv\": the output is 9.4 s long, the source's part is 20.0 s: "
                           "the end is missing.");
    // A clean log that reaches the full 20 s gives no warnings.
    EXPECT_TRUE(RunWarnings(Lines(kBanner + "size= 1kB time=00:00:20.00\n"), 20000, 1, "x").isEmpty());
}

TEST(ResultCheck, AGapThatTheProgressTimeRunsOverIsNamedWithWhatIsMissing)
{
    // The progress time reaches the end; the file read again holds less.
    const QStringList lines = Lines(kBanner + "[flv @ 0x1] Packet mismatch -1 430 124834\n"
                                              "size=  220kB time=00:00:30.04 bitrate= 60.0kbits/s\n");
    // The progress time reaches the expected 30040 ms, so any second warning is the gap. 28080 ms
    // read back misses 1.96 s, 6.5 %, and is named; 29900 misses less than a second, and -1 leaves
    // only the decode warning.
    const std::vector<std::pair<qint64, const char*>> cases = {
        {28080, "File no 2 \"/m/g.flv\": the output is 2.0 s (6.5 %) shorter than its source (28.1 s of "
                "30.0 s): the damaged parts are missing."},
        {29900, nullptr}, // within a second: no gap worth naming
        {-1, nullptr},    // not read again
    };
    for (const auto& [readMs, text] : cases) {
        const QStringList warnings = RunWarnings(lines, 30040, 2, "/m/g.flv", readMs);
        ASSERT_EQ(warnings.size(), text ? 2 : 1) << readMs;
        if (text)
            EXPECT_EQ(warnings[1], text);
    }
}
