// The preview player with the real ffplay: its arguments for a row and stopping it from another thread.
#include "preview/Preview.h"

#include "MediaFixtures.h"
#include "analysis/FileRow.h"
#include "common/ProcessTools.h"
#include "job/EncoderSettings.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include "TestRows.h"

namespace {

// Gives each test an InitAppParams-filled parameter set, so the tool settings start the same and a
// test may override fields afterwards, as the missing-player test does.
TAppParams Params()
{
    TAppParams params;
    InitAppParams(params);
    return params;
}

} // namespace

TEST(PreviewPlayer, ArgumentsCarryRangeVolumeAndTitle)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    PreviewPlayer player(runner);
    EncoderSettings settings;
    // A volume of 150 is expected back as the filter text "volume=1.50", which is the value
    // divided by 100 and printed with two decimals.
    settings.volume = 150;
    // Only the start time is enabled, so the arguments must carry -ss with "0001.000" and no -t at
    // all.
    settings.timeStart = {true, 0, 0, 1, 0};
    TAppParams params = Params();
    const QStringList args = player.PlayerArguments(RowFor(m.quotesName), settings, ToolLocator(params));
    EXPECT_EQ(args.mid(0, 2), QStringList({"-i", m.quotesName}));
    EXPECT_TRUE(args.contains("-ss"));
    EXPECT_EQ(args[args.indexOf("-ss") + 1], "0001.000");
    EXPECT_FALSE(args.contains("-t"));
    EXPECT_TRUE(args.contains("volume=1.50"));
    // The window title is the last argument, and it holds the bare file name rather than the full
    // path.
    EXPECT_EQ(args.last(), "Vorcasta - " + QFileInfo(m.quotesName).fileName() + " - Press Q to exit!");
}

TEST(PreviewPlayer, ClosePreviewStopsARunningPlayer)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // The dummy SDL drivers let ffplay play without a sound device or a display, so the test can
    // run headless.
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("SDL_VIDEODRIVER", "dummy");
    ConRun runner;
    PreviewPlayer player(runner);
    TAppParams params = Params();
    ASSERT_FALSE(ToolLocator(params).GetFFplayExe().isEmpty());
    // The sentinel stays in place until PlayRow returns on the other thread, so a changed value
    // shows that PlayRow came back with a code after ClosePreview.
    quint32 code = 12345;
    std::thread playing(
        [&] { code = player.PlayRow(RowFor(m.mkvChapters), EncoderSettings{}, ToolLocator(params)); });
    // The analysis runs through the same runner first: wait for the player itself.
    const auto playerRuns = [&] { return GetProcessFileName(runner.ChildPid()).endsWith("/ffplay"); };
    // Polls up to 500 times at 10 ms, which is about five seconds, for ffplay to become the
    // runner's child.
    for (int i = 0; i < 500 && !playerRuns(); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(playerRuns());
    // ClosePreview runs on this thread while PlayRow is still blocked in the playing thread.
    player.ClosePreview();
    playing.join();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_NE(code, 12345u);
}

TEST(PreviewPlayer, MissingPlayerRaisesTheStartFailure)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    PreviewPlayer player(runner);
    TAppParams params = Params();
    // The tools folder, the ffplay setting and PATH all point at missing places, so no ffplay can
    // be found anywhere.
    params.ToolsDir = "/nonexistent";
    params.ffplay = "/nonexistent/ffplay";
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent-path");
    EXPECT_THROW(player.PlayRow(RowFor(m.wav), EncoderSettings{}, ToolLocator(params)), ConRunError);
    // EXPECT_THROW does not abort the test, so PATH is restored here even when no exception was
    // raised.
    qputenv("PATH", path);
}
