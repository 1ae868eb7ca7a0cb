// The one analysis pool: results in order and by file, a stop that kills the running tools, and
// sources that hold only for the unchanged file.
#include "analysis/AnalysisPool.h"
#include "analysis/MediaAnalysis.h"

#include "MediaFixtures.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(AnalysisPool, ResultsInSubmissionOrderAndByKey)
{
    std::atomic_bool stop{false};
    // Three workers share the caller's stop flag, which stays false here.
    AnalysisPool<int> pool(3, &stop);
    // The first task is the slowest: the ordered results still start with it.
    for (int i = 0; i < 6; ++i)
        pool.Submit(QString::number(i), [i](ConRun&) -> std::optional<int> {
            QThread::msleep(i == 0 ? 200 : 10);
            return i == 4 ? std::nullopt : std::optional<int>(i * 10);
        });
    // Take by key hands over task 3's 30 and removes it, so a second Take for "3" finds nothing.
    EXPECT_EQ(pool.Take(QStringLiteral("3")), 30);
    EXPECT_FALSE(pool.Take(QStringLiteral("3")).has_value()) << "taken once";
    // The rest come in submission order: 0, 10, 20, then 50. Task 3 was already taken and task 4
    // gave no value, so neither appears.
    EXPECT_EQ(pool.TakeAll(), QList<int>({0, 10, 20, 50}));
}

// TakeNext waits for the oldest task within its time and hands out every result done up to there.
TEST(AnalysisPool, TakeNextWaitsForTheOldestWithinItsTime)
{
    // Two workers run both tasks at once, so "quick" finishes while "slow" is still looping on
    // release.
    AnalysisPool<int> pool(2);
    std::atomic_bool release{false};
    pool.Submit(QStringLiteral("slow"), [&release](ConRun&) -> std::optional<int> {
        while (!release)
            QThread::msleep(5);
        return 1;
    });
    pool.Submit(QStringLiteral("quick"), [](ConRun&) -> std::optional<int> { return 2; });
    // Within 50 ms the oldest task is still running, so the finished quick result is held back and
    // nothing is handed out.
    EXPECT_TRUE(pool.TakeNext(50).isEmpty()) << "the quick one waits behind the oldest";
    EXPECT_TRUE(pool.Pending());
    release = true;
    // Once released, one long wait hands out both results in order. Pending then reports nothing
    // left, and a zero wait on the emptied pool returns empty.
    EXPECT_EQ(pool.TakeNext(10000), QList<int>({1, 2}));
    EXPECT_FALSE(pool.Pending());
    EXPECT_TRUE(pool.TakeNext(0).isEmpty());
}

TEST(AnalysisPool, StopKillsTheRunningToolsAndHandsOutNothingHalfDone)
{
    // Two workers and four 30-second sleeps: two tasks run and two wait in the queue.
    AnalysisPool<int> pool(2);
    std::atomic_int started{0};
    for (int i = 0; i < 4; ++i)
        pool.Submit(QString::number(i), [&started](ConRun& runner) -> std::optional<int> {
            ++started;
            QStringList lines;
            runner.RunConsoleApp(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, &lines);
            return 1;
        });
    // Waits until both workers have started their tasks before stopping.
    while (started < 2)
        QThread::msleep(5);
    QElapsedTimer timer;
    timer.start();
    // The 2000 ms bound shows that the running sleeps were killed rather than waited out; the
    // tasks cut short give no results.
    pool.Stop();
    EXPECT_TRUE(pool.TakeAll().isEmpty());
    EXPECT_LT(timer.elapsed(), 2000);
    // The two queued tasks never start, so the counter stays at 2.
    EXPECT_EQ(started, 2) << "tasks not yet started do nothing";
}

TEST(AnalysisSources, HoldOnlyForTheUnchangedFile)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.flv");
    // The copy sits in a temporary folder, so it can be changed without touching the fixture.
    ASSERT_TRUE(QFile::copy(m.flvMp3, copy));
    TAppParams params;
    InitAppParams(params);
    const QString mediaInfo = ToolLocator(params).GetMediaInfoDll();
    auto sources = std::make_shared<TAnalysisSources>();
    // The sources are stamped with the copy's present state before MediaInfo's view is put into
    // them.
    StampSources(*sources, copy);
    sources->mediaInfo = ReadMediaInfoView(copy, mediaInfo);
    ASSERT_TRUE(sources->mediaInfo.opened);
    // The unchanged file gets the same pointer back; any other file gets nullptr.
    EXPECT_EQ(HoldingSources(sources, copy), sources);
    EXPECT_EQ(HoldingSources(sources, m.flvAac), nullptr);
    QFile grown(copy);
    ASSERT_TRUE(grown.open(QIODevice::Append));
    // One appended byte changes the file, and after that the sources no longer hold for it.
    grown.write("x");
    grown.close();
    EXPECT_EQ(HoldingSources(sources, copy), nullptr);
}

// MediaInfo's view read once and laid over a banner later gives the record of a fresh analysis.
TEST(AnalysisSources, ViewLaidOverTheBannerLaterGivesTheFreshAnalysis)
{
    const MediaFixtures& m = MediaFixtures::Get();
    TAppParams params;
    InitAppParams(params);
    const ToolLocator tools(params);
    // Each fixture goes through both paths: the full analysis, and the view and the banner read
    // apart and then merged.
    for (const QString& file : {m.flvMp3, m.flvAac, m.mp4TwoAudio, m.mkvChapters, m.wav, m.truncatedFlv}) {
        SCOPED_TRACE(file.toStdString());
        ConRun runner;
        TVideoFileInfo fresh;
        GetVideoFileInfo_FFmpeg(fresh, file, tools.GetFFmpegExe(), tools.GetMediaInfoDll(), runner);
        const TMediaInfoView view = ReadMediaInfoView(file, tools.GetMediaInfoDll());
        const std::optional<QStringList> banner = ReadFFmpegBanner(file, tools.GetFFmpegExe(), runner);
        ASSERT_TRUE(banner.has_value());
        const TVideoFileInfo merged = VideoFileInfoFromBanner(file, *banner, view);
        EXPECT_EQ(merged.Duration, fresh.Duration);
        EXPECT_EQ(merged.MediaInfoFull, fresh.MediaInfoFull);
        EXPECT_EQ(merged.NumberOfAudioStreams, fresh.NumberOfAudioStreams);
        // Both audio slots are compared for every file, so a file with one track must match in the
        // empty slot as well.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(merged.AudioStreams[i].Codec, fresh.AudioStreams[i].Codec);
            EXPECT_EQ(merged.AudioStreams[i].CodecFF, fresh.AudioStreams[i].CodecFF);
            EXPECT_EQ(merged.AudioStreams[i].Bitrate, fresh.AudioStreams[i].Bitrate);
            EXPECT_EQ(merged.AudioStreams[i].StreamIndex, fresh.AudioStreams[i].StreamIndex);
        }
        // Only the first video slot is compared.
        EXPECT_EQ(merged.VideoStreams[0].Bitrate, fresh.VideoStreams[0].Bitrate);
        EXPECT_EQ(merged.VideoStreams[0].FPS, fresh.VideoStreams[0].FPS);
    }
}
