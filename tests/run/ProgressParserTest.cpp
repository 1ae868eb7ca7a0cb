// The conversion window's reading of ffmpeg progress lines.
#include "run/ProgressParser.h"

#include <gtest/gtest.h>

namespace {
// Checks ParseProgress and ProgressScanner. ParseProgress turns the captured ffmpeg lines and a
// row context into a TProgressView of percentage, labels and window titles, and the scanner must
// give the same view step by step. The context braces read as file number, file count and expected
// length in seconds, optionally followed by the pass and the number of passes. ReadProgressReading
// and SpeedFactor, which take only seconds and speed from a line, are checked at the end.
const QString kLine =
    QStringLiteral("size=     256kB time=00:00:10.00 bitrate= 209.7kbits/s speed=20.1x    ");
}

TEST(ProgressParser, ReadsEveryFieldOfAProgressLine)
{
    // 10 s done of 40 s expected gives 25 %; the "Input #0" line holds no progress fields and is
    // passed over.
    const TProgressView v = ParseProgress({"Input #0", kLine}, {2, 5, 40});
    EXPECT_FALSE(v.Ignored);
    EXPECT_EQ(v.Percentage, 25);
    EXPECT_EQ(v.SizeText, QStringLiteral("256.00 KB"));
    EXPECT_EQ(v.BitrateText, QStringLiteral("209.7 kbits/s"));
    EXPECT_EQ(v.SpeedText, QStringLiteral("20.1x"));
    EXPECT_EQ(v.TimeText, QStringLiteral("00:00:10.00 / 00:00:40"));
    EXPECT_EQ(v.StatusText, QStringLiteral("Converting file: 2 / 5  ::::  Complete: 25 %"));
    EXPECT_EQ(v.AppTitle, QStringLiteral("2 / 5  ::::  25% Vorcasta 1.3  [64-bit]"));
    EXPECT_EQ(v.WindowTitle, QStringLiteral("Progress: 25% (2 / 5)"));
}

TEST(ProgressParser, PercentageCases)
{
    struct Case
    {
        QString line;
        qint64 expected;
        int percentage;
    };
    const Case cases[] = {
        {"size=     256kB time=00:00:50.00 bitrate= 209.7kbits/s speed=20.1x", 40, 100}, // clamped
        {"size=     256kB time=00:00:01.00 bitrate= 209.7kbits/s speed=20.1x", 0, 0},    // length unknown
        {"size=       1kB time=00:00:00.00 bitrate=N/A speed=N/A", 40, 0},
        {"size=     256kB time=00:00:05.00 bitrate= 1.0kbits/s speed=1x", 8, 62}, // 62.5 rounds to even
        {"size=     256kB time=00:00:07.00 bitrate= 1.0kbits/s speed=1x", 8, 88}, // 87.5 rounds to even
        {"size=     256KiB time=00:01:00.00 bitrate= 1.0kbits/s speed=1x", 120, 50},
    };
    // Every row is file 1 of 1 with its own expected length, so only the time field and that
    // length decide the percentage.
    for (const Case& c : cases)
        EXPECT_EQ(ParseProgress({c.line}, {1, 1, c.expected}).Percentage, c.percentage)
            << c.line.toStdString();
}

TEST(ProgressParser, AFileReadTwiceShowsEachPassAsHalfOfIt)
{
    // 10 s of 40 s: a quarter of the first pass, then of the second (12.5 and 62.5, half to even).
    EXPECT_EQ(ParseProgress({kLine}, {1, 1, 40, 1, 2}).Percentage, 12);
    EXPECT_EQ(ParseProgress({kLine}, {1, 1, 40, 2, 2}).Percentage, 62);
    // The time label stays per pass: 10 s of the file's 40 s, not of both passes together.
    EXPECT_EQ(ParseProgress({kLine}, {1, 1, 40, 2, 2}).TimeText, QStringLiteral("00:00:10.00 / 00:00:40"));
}

TEST(ProgressParser, NewerUnitsAndOddFields)
{
    const TProgressView kib = ParseProgress(
        {"size=    2048KiB time=00:00:10.03 bitrate= 128.7kbits/s speed= 137x    "}, {1, 1, 20});
    // 2048 KiB becomes 2.00 MB, so the size steps up by 1024.
    EXPECT_EQ(kib.SizeText, QStringLiteral("2.00 MB"));
    EXPECT_EQ(kib.SpeedText, QStringLiteral("137x"));

    const TProgressView na =
        ParseProgress({"size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A"}, {1, 1, 20});
    // A zero size is shown in bytes, with a leading blank.
    EXPECT_EQ(na.SizeText, QStringLiteral(" 0 bytes"));
    EXPECT_EQ(na.BitrateText, QStringLiteral("N/A speed=N/A"));
    EXPECT_EQ(na.TimeText, QStringLiteral("00:00:00.00 / 00:00:20"));
}

TEST(ProgressParser, MultipleFramesMessageInAnyCaseStopsTheUpdate)
{
    // The notice in capitals marks the whole reading as ignored, even though a valid progress line
    // follows, and no label is filled.
    const TProgressView v = ParseProgress({"MULTIPLE FRAMES IN A PACKET FROM STREAM 1", kLine}, {1, 1, 40});
    EXPECT_TRUE(v.Ignored);
    EXPECT_FALSE(v.TimeText.has_value());
}

TEST(ProgressParser, LinesWithoutProgressLeaveEverythingUnchanged)
{
    // A line with time= but no size= is not progress, so every label stays unset and the titles
    // stay empty.
    const TProgressView v = ParseProgress({"Stream mapping:", "time=00:00:10.00 only"}, {1, 1, 40});
    EXPECT_EQ(v.Percentage, 0);
    EXPECT_FALSE(v.TimeText || v.SizeText || v.BitrateText || v.SpeedText);
    EXPECT_TRUE(v.AppTitle.isEmpty());
}

TEST(ProgressParser, TopmostProgressLineWins)
{
    // Of two progress lines, the earlier one in the list decides: 20 s of 40 gives 50 % and its
    // speed is 2x.
    const TProgressView v =
        ParseProgress({"size=     100kB time=00:00:20.00 bitrate= 1.0kbits/s speed=2x", kLine}, {1, 1, 40});
    EXPECT_EQ(v.Percentage, 50);
    EXPECT_EQ(v.SpeedText, QStringLiteral("2x"));
}

namespace {

// Compares the view fields one at a time, so a mismatch names both the field and the step.
void ExpectSameView(const TProgressView& a, const TProgressView& b, const std::string& where)
{
    EXPECT_EQ(a.Ignored, b.Ignored) << where;
    EXPECT_EQ(a.Percentage, b.Percentage) << where;
    EXPECT_EQ(a.EncodedSeconds, b.EncodedSeconds) << where;
    EXPECT_EQ(a.TimeText, b.TimeText) << where;
    EXPECT_EQ(a.SizeText, b.SizeText) << where;
    EXPECT_EQ(a.BitrateText, b.BitrateText) << where;
    EXPECT_EQ(a.SpeedText, b.SpeedText) << where;
    EXPECT_EQ(a.StatusText, b.StatusText) << where;
    EXPECT_EQ(a.AppTitle, b.AppTitle) << where;
}

QString Progress(int second, int kb)
{
    return QStringLiteral("size=%1kB time=00:00:%2.00 bitrate= 9.0kbits/s speed=%3x ")
        .arg(kb, 6)
        .arg(second, 2, 10, QChar('0'))
        .arg(second);
}

} // namespace

// The runner appends a line or overwrites the last one (a progress line ending in CR); the scanner
// sees the list after each step and must show what a full reading of that list shows.
TEST(ProgressScanner, AgreesWithAFullReadingAfterEveryStep)
{
    // overwrite stands for a CR-ended progress line that replaces the last line; false appends a
    // new one.
    struct Step
    {
        bool overwrite;
        QString line;
    };
    // The steps mix a banner, progress overwritten in place, decoder noise, an absurd time, a time
    // with no blank after it, and the ignore notice in two cases.
    const std::vector<Step> steps = {
        {false, "Input #0, mp3, from 'x.mp3':"},
        {false, "size=N/A time=00:00:00.00 bitrate=N/A speed=N/A "},
        {true, Progress(1, 10)},
        {true, Progress(2, 20)},
        {false, "[mp3float @ 0x5] overread, skip -5 enddists: -3 -3"},
        {false, Progress(3, 30)},
        {true, "size=      40kB time=00:00:1e300 bitrate= 9.0kbits/s speed=1x "},
        {false, "size=      50kB time=00:00:05.00 bitrate= 9.0kbits/s"}, // no blank after the time
        {false, "[mp3float @ 0x5] Header missing"},
        {true, "Multiple frames in a packet from stream 0"},
        {true, Progress(6, 60)},
        {false, "multiple FRAMES in a packet from stream 1"},
        {false, Progress(7, 70)},
    };
    ProgressScanner scanner;
    QStringList lines;
    for (size_t i = 0; i < steps.size(); ++i) {
        // An overwrite replaces the last line, as a CR would; with no lines yet it appends.
        if (steps[i].overwrite && !lines.isEmpty())
            lines.last() = steps[i].line;
        else
            lines.append(steps[i].line);
        // Context {1, 2, 20} is file 1 of 2 with 20 s expected; the full reading of the same list
        // is the reference at each step.
        ExpectSameView(scanner.Update(lines, {1, 2, 20}), ParseProgress(lines, {1, 2, 20}),
                       "step " + std::to_string(i));
    }
    // The list of the next row starts empty again: nothing of the last row may stay.
    lines = {Progress(4, 40)};
    ExpectSameView(scanner.Update(lines, {2, 2, 20}), ParseProgress(lines, {2, 2, 20}), "next row");
    // After starting over, the scanner must again follow the list as it grows.
    lines.append(Progress(5, 50));
    ExpectSameView(scanner.Update(lines, {2, 2, 20}), ParseProgress(lines, {2, 2, 20}),
                   "next row, two lines");
}

TEST(ProgressParser, AbsurdTimesCountAsUnknown)
{
    // A huge exponent, an hour count too large and a negative time each give -1 seconds and 0 %,
    // while the time label keeps the text as written.
    for (const char* time : {"00:00:1e300", "99999999:00:00.00", "-700:00:00.00"}) {
        const QString line =
            QStringLiteral("size=     256kB time=%1 bitrate= 1.0kbits/s speed=1x ").arg(time);
        const TProgressView v = ParseProgress({line}, {1, 1, 40});
        EXPECT_EQ(v.EncodedSeconds, -1) << time;
        EXPECT_EQ(v.Percentage, 0) << time;
        EXPECT_EQ(v.TimeText, QString::fromLatin1(time) + QStringLiteral(" / 00:00:40")) << time;
    }
    // An absurd expected length cannot overflow the time label either.
    EXPECT_EQ(ParseProgress({kLine}, {1, 1, qint64(1) << 40}).Percentage, 0);
}

TEST(ProgressParser, SpeedFactorFromTheEncodersText)
{
    // The trailing x is dropped before the number is read, and exponent notation is accepted; N/A,
    // empty and 0x all give 0.
    const std::pair<QString, double> cases[] = {
        {"2.5x", 2.5}, {" 105x", 105}, {"1.02e+03x", 1020}, {"N/A", 0}, {"", 0}, {"0x", 0},
    };
    for (const auto& [text, factor] : cases)
        EXPECT_DOUBLE_EQ(SpeedFactor(text), factor) << text.toStdString();
}

TEST(ProgressParser, ReadingOfTheEncodersPace)
{
    const std::optional<TProgressReading> r = ReadProgressReading(kLine);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->seconds, 10.0);
    EXPECT_DOUBLE_EQ(r->speed, 20.1);
    // A negative time, as printed at the start of a run, is read as -1 s and speed N/A as 0, yet a
    // reading is still returned.
    const std::optional<TProgressReading> early =
        ReadProgressReading("size=       0kB time=-577014:32:22.77 bitrate=  -0.0kbits/s speed=N/A");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->seconds, -1);
    EXPECT_EQ(early->speed, 0);
    // A line without progress fields gives no reading at all.
    EXPECT_FALSE(ReadProgressReading("Stream mapping:"));
}
