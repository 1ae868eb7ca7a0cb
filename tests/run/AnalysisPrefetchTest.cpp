// The next row's analysis made ahead of time is used only for the same, unchanged file.
#include "run/AnalysisPrefetch.h"

#include "MediaFixtures.h"
#include "analysis/MediaAnalysis.h"
#include "process/ConRun.h"
#include "run/FileTimes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks that an analysis started early with Start is handed out by Take only for the path Start
// was given, and only while that file's times are unchanged. The first test compares the
// prefetched result with a direct GetVideoFileInfo_FFmpeg run and takes it twice. The second test
// gets nothing back after the copy's times are rewritten, and nothing for another path.
const QString kFFmpeg = QStringLiteral("/usr/bin/ffmpeg");
const QString kMediaInfo = QStringLiteral("libmediainfo.so.0");
} // namespace

TEST(AnalysisPrefetch, GivesTheSameAnalysisForAnUnchangedFile)
{
    const MediaFixtures& m = MediaFixtures::Get();
    AnalysisPrefetch prefetch;
    prefetch.Start(m.flvMp3, kFFmpeg, kMediaInfo);
    const auto taken = prefetch.Take(m.flvMp3);
    ASSERT_TRUE(taken.has_value());
    TVideoFileInfo direct;
    ConRun runner;
    GetVideoFileInfo_FFmpeg(direct, m.flvMp3, kFFmpeg, kMediaInfo, runner);
    EXPECT_EQ(taken->Duration, direct.Duration);
    EXPECT_EQ(taken->AudioStreams[0].CodecFF, direct.AudioStreams[0].CodecFF);
    EXPECT_EQ(taken->AudioStreams[0].StreamIndex, direct.AudioStreams[0].StreamIndex);
    EXPECT_TRUE(prefetch.Take(m.flvMp3).has_value()); // kept for the chapter rows of the same file
}

TEST(AnalysisPrefetch, ChangedOrOtherFileIsAnalysedAgain)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.flv");
    ASSERT_TRUE(QFile::copy(m.flvMp3, copy));
    AnalysisPrefetch prefetch;
    prefetch.Start(copy, kFFmpeg, kMediaInfo);
    // Rewriting the access and modification times after Start makes the copy count as changed,
    // although its bytes are the same.
    ASSERT_TRUE(WriteFileTimes(copy, {1000000000, 0, 1000000000, 0}));
    EXPECT_FALSE(prefetch.Take(copy).has_value());

    prefetch.Start(copy, kFFmpeg, kMediaInfo);
    // Start was given the copy, so a Take for a different fixture finds nothing to hand out.
    EXPECT_FALSE(prefetch.Take(m.flvAac).has_value());
}
