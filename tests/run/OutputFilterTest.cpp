// Noise removal from ffmpeg's output before it goes into the error log.
#include "run/OutputFilter.h"

#include <gtest/gtest.h>

// Checks that FilterOutputLines edits the list in place. It drops ffmpeg's version banner, its
// indented build lines, blank lines, the key prompt and known noise such as the h263 clipping
// warning, and it keeps the lines that explain a failure in their order. The second test shows
// that a banner prefix matches only with its leading blanks, and that a noise fragment written in
// another case does not match.
TEST(OutputFilter, RemovesBannerBlankAndKnownNoiseKeepsTheLinesThatSayWhy)
{
    QStringList lines = {
        "ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers",
        "  built with gcc 12 (Debian 12.2.0-14)",
        "  configuration: --prefix=/usr --enable-gpl",
        "  libavcodec     59. 37.100 / 59. 37.100",
        "   ",
        "Press [q] to stop, [?] for help",
        "/tmp/a.flv: Invalid data found when processing input",
        "Error while decoding stream #0:1: Invalid argument",
        "[h263 @ 0x55] warning, clipping 1 dct coefficients",
        "[mpeg4 @ 0x1] ac-tex damaged",
        "av_interleaved_write_frame(): No space left on device",
        "Conversion failed!",
    };
    FilterOutputLines(lines);
    EXPECT_EQ(
        lines,
        QStringList({"/tmp/a.flv: Invalid data found when processing input",
                     "Error while decoding stream #0:1: Invalid argument", "[mpeg4 @ 0x1] ac-tex damaged",
                     "av_interleaved_write_frame(): No space left on device", "Conversion failed!"}));
}

TEST(OutputFilter, PrefixesKeepTheirBlanksAndFragmentsTheirCase)
{
    // "  built on gcc" goes because it starts with the indented prefix; the other two lines differ
    // from known noise only by indent or by case.
    QStringList lines = {"libavcodec without indent", "header missing in lower case", "  built on gcc"};
    FilterOutputLines(lines);
    EXPECT_EQ(lines, QStringList({"libavcodec without indent", "header missing in lower case"}));
}
