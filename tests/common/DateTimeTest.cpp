// Time texts for ffmpeg arguments, list columns and the progress window.
#include "common/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, MsToSecStr)
{
    // Seconds always get three decimals. The second argument pads the whole-second part with zeros
    // to that width, so 65 becomes 0065.
    EXPECT_EQ(MsToSecStr(65432, 0), "65.432");
    EXPECT_EQ(MsToSecStr(65432, 4), "0065.432");
    EXPECT_EQ(MsToSecStr(5, 0), "0.005");
    EXPECT_EQ(MsToSecStr(0, 4), "0000.000");
    EXPECT_EQ(SecToMs(3), 3000);
}

TEST(DateTime, MsToTimeStr)
{
    const struct
    {
        int ms;
        bool withoutMs;
        // Negative times show as zero. Without milliseconds, the time rounds to the nearest
        // second: 1500 gives 2, 1499 gives 1, and 3599999 rolls up to 01:00:00. Hours are not
        // wrapped and take more digits as needed.
        const char* text;
    } cases[] = {
        {0, true, "00:00:00"},          {-5, true, "00:00:00"},      {-5, false, "00:00:00.000"},
        {1500, true, "00:00:02"},       {1499, true, "00:00:01"},    {1499, false, "00:00:01.499"},
        {59500, true, "00:01:00"},      {3599999, true, "01:00:00"}, {3723004, false, "01:02:03.004"},
        {360000000, true, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsToTimeStr(c.ms, c.withoutMs), QString::fromUtf8(c.text)) << c.ms;
}

TEST(DateTime, SecToTimeStrTruncates)
{
    // The argument is whole seconds, so hours, minutes and seconds come straight from 3723 = 1 h,
    // 2 min, 3 s.
    EXPECT_EQ(SecToTimeStr(0), "00:00:00");
    EXPECT_EQ(SecToTimeStr(3723), "01:02:03");
    EXPECT_EQ(SecToTimeStr(3600 * 700), "700:00:00"); // beyond the 32-bit millisecond range
}
