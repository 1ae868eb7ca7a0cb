// The conversion window's reading of ffmpeg progress lines.
#include "run/ProgressParser.h"

#include <gtest/gtest.h>

namespace {
const QString kLine =
    QStringLiteral("size=     256kB time=00:00:10.00 bitrate= 209.7kbits/s speed=20.1x    ");
}

TEST(ProgressParser, ReadsEveryFieldOfAProgressLine)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(ParseProgress({c.line}, {1, 1, c.expected}).Percentage, c.percentage)
            << c.line.toStdString();
}

TEST(ProgressParser, NewerUnitsAndOddFields)
{
    const TProgressView kib = ParseProgress(
        {"size=    2048KiB time=00:00:10.03 bitrate= 128.7kbits/s speed= 137x    "}, {1, 1, 20});
    EXPECT_EQ(kib.SizeText, QStringLiteral("2.00 MB"));
    EXPECT_EQ(kib.SpeedText, QStringLiteral("137x"));

    const TProgressView na =
        ParseProgress({"size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A"}, {1, 1, 20});
    EXPECT_EQ(na.SizeText, QStringLiteral(" 0 bytes"));
    EXPECT_EQ(na.BitrateText, QStringLiteral("N/A speed=N/A"));
    EXPECT_EQ(na.TimeText, QStringLiteral("00:00:00.00 / 00:00:20"));
}

TEST(ProgressParser, MultipleFramesMessageInAnyCaseStopsTheUpdate)
{
    const TProgressView v = ParseProgress({"MULTIPLE FRAMES IN A PACKET FROM STREAM 1", kLine}, {1, 1, 40});
    EXPECT_TRUE(v.Ignored);
    EXPECT_FALSE(v.TimeText.has_value());
}

TEST(ProgressParser, LinesWithoutProgressLeaveEverythingUnchanged)
{
    const TProgressView v = ParseProgress({"Stream mapping:", "time=00:00:10.00 only"}, {1, 1, 40});
    EXPECT_EQ(v.Percentage, 0);
    EXPECT_FALSE(v.TimeText || v.SizeText || v.BitrateText || v.SpeedText);
    EXPECT_TRUE(v.AppTitle.isEmpty());
}

TEST(ProgressParser, TopmostProgressLineWins)
{
    const TProgressView v =
        ParseProgress({"size=     100kB time=00:00:20.00 bitrate= 1.0kbits/s speed=2x", kLine}, {1, 1, 40});
    EXPECT_EQ(v.Percentage, 50);
    EXPECT_EQ(v.SpeedText, QStringLiteral("2x"));
}
