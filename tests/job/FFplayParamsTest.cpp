// Player arguments: the worked example, the range and volume rules, and the argument list.
#include "job/FFplayParams.h"
#include "analysis/VideoFileInfo.h"
#include "job/EncodingParams.h"

#include <gtest/gtest.h>

namespace {

// Clears the file info and sets only its length, so the range rules see `seconds` as the whole
// duration, 300 by default. The output path is fixed because only the player arguments are
// compared.
TEncodingParams Build(const EncoderSettings& s, const QString& in, quint32 seconds = 300)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    info.Seconds = seconds;
    TEncodingParams ep;
    ep.fIn = in;
    ep.fOut = "/out/x.mp3";
    BuildEncodingParams(ep, s, info, nullptr);
    return ep;
}

} // namespace

TEST(FFplayParams, WorkedExample)
{
    EncoderSettings s;
    // Start 0:01:30 is 90 s and end 0:02:00 is 120 s. This gives `-ss 0090.000`, and `-t` is the
    // span between them, 120 - 90 = 30 s. Volume 150 becomes the factor `1.50`.
    s.timeStart = {true, 0, 1, 30, 0};
    s.timeEnd = {true, 0, 2, 0, 0};
    s.volume = 150;
    const TEncodingParams ep = Build(s, "/media/talk.flv");
    EXPECT_EQ(ep.ParamsFFplay.toStdString(),
              R"( -i "/media/talk.flv" -ss 0090.000  -t 0030.000 -af volume=1.50 )"
              R"( -sn -window_title "Vorcasta - talk.flv - Press Q to exit!")");
    // The parsed list must match the quoted text word for word: one entry per argument, quotes
    // removed.
    EXPECT_EQ(ep.FFplay.Arguments(),
              QStringList({"-i", "/media/talk.flv", "-ss", "0090.000", "-t", "0030.000", "-af", "volume=1.50",
                           "-sn", "-window_title", "Vorcasta - talk.flv - Press Q to exit!"}));
}

TEST(FFplayParams, RangeAndVolumeRules)
{
    EncoderSettings s;
    // With no start or end, `-t` carries the whole length (125 s gives `0125.000`), and the
    // default volume adds no `-af`.
    TEncodingParams ep = Build(s, "/m/a.flv", 125);
    EXPECT_EQ(ep.ParamsFFplay,
              R"( -i "/m/a.flv"  -t 0125.000 -sn -window_title "Vorcasta - a.flv - Press Q to exit!")");

    // A start alone gives `-ss` and no `-t`, so playback runs to the end.
    s.timeStart = {true, 0, 1, 30, 0};
    ep = Build(s, "/m/a.flv");
    EXPECT_TRUE(ep.ParamsFFplay.contains("-ss 0090.000 "));
    EXPECT_FALSE(ep.ParamsFFplay.contains("-t "));

    // Seconds are padded to four digits, but a fifth digit is kept rather than cut.
    s.timeStart = {true, 2, 46, 40, 0}; // 10000 s
    ep = Build(s, "/m/a.flv");
    EXPECT_TRUE(ep.ParamsFFplay.contains("-ss 10000.000 "));
    EXPECT_FALSE(ep.ParamsFFplay.contains("volume"));
}

TEST(FFplayParams, TitleCannotBreakOutOfItsArgument)
{
    EncoderSettings s;
    // Quotes, `-f` and a command substitution inside the file name must stay inside one argument
    // each.
    const QString in = R"(/m/x" -f null "; $(rm -rf y).flv)";
    const QStringList args = GetFFplayParams(Build(s, in)).Arguments();
    // Seven words: `-i`, input, `-t`, length, `-sn`, `-window_title`, title.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[1], in);
    EXPECT_EQ(args[6], R"(Vorcasta - x" -f null "; $(rm -rf y).flv - Press Q to exit!)");
}
