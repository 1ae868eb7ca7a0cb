// Throughput of the quick analysis of added files; run by bench/analysis.sh, never by ctest.
#include "analysis/MediaAnalysis.h"
#include "analysis/Metadata.h"
#include "process/ConRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <gtest/gtest.h>

// Disabled: a measurement, not a check. The folder comes from VORCASTA_BENCH_DIR.
TEST(AnalysisBench, DISABLED_QuickModeFilesPerSecond)
{
    const QString dir = qEnvironmentVariable("VORCASTA_BENCH_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "set VORCASTA_BENCH_DIR to a folder of media files";
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // Only the MediaInfo library is given, by its shared-object name; the other two tool paths
    // stay empty.
    const TAnalysisTools tools{QString(), QString(), QStringLiteral("libmediainfo.so.0")};
    ConRun runner;
    TVideoFileInfo warm;
    // One untimed run on the first file keeps the cost of the first call out of the measurement;
    // its result is dropped.
    AnalyseAddedFile(warm, files.first().absoluteFilePath(), faQuick, false, tools, runner);

    int withDuration = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QFileInfo& f : files) {
        TVideoFileInfo info;
        TTagRec tags;
        // Each file gets a fresh record and tags, and the callback reads the file's tags, so
        // reading the tags is timed too.
        AnalyseAddedFile(info, f.absoluteFilePath(), faQuick, false, tools, runner,
                         [&tags](const QString& file) { ReadFileTags(file, tags); });
        withDuration += info.Duration > 0 ? 1 : 0;
    }
    // nsecsElapsed gives nanoseconds, so dividing by 1e9 gives fractional seconds for the rate.
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("quick analysis: %lld files in %.3f s = %.1f files/s (%d with a duration)\n",
                static_cast<long long>(files.size()), seconds, files.size() / seconds, withDuration);
    // Every file must yield a duration, so the folder must hold only media files that the quick
    // mode can read.
    EXPECT_EQ(withDuration, files.size());
}
