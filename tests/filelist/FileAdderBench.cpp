// Benchmark (disabled unless asked for): adding a folder of media in Full mode one file at a time
// and with one analysis per processor core. bench/analysis.sh runs it.
#include "analysis/AnalysisPool.h"
#include "filelist/AddQueue.h"
#include "filelist/FileAdder.h"
#include "filelist/FileListModel.h"

#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "process/ConRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

double Seconds(const std::function<int()>& add, int expectedRows)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = add();
    const double seconds = timer.nsecsElapsed() / 1e9;
    EXPECT_EQ(rows, expectedRows);
    return seconds;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

TEST(FileAdderBench, DISABLED_FullModeWithEveryCore)
{
    const QString dir = qEnvironmentVariable("VORCASTA_BENCH_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "set VORCASTA_BENCH_DIR to a folder of media files";
    QStringList names;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name))
        names << f.absoluteFilePath();
    ASSERT_FALSE(names.isEmpty());
    TAppParams params;
    InitAppParams(params, QCoreApplication::applicationDirPath());
    params.FileAnalysis = faFull;
    params.AcceptAllMediaFiles = true;
    params.SplitChapters = true;
    const TAddContext ctx = MakeAddContext(params, TAppStrings());
    std::atomic_bool stop{false};

    // How the list was filled before: AddToList, one file after the other on one thread.
    const auto oneAtATime = [&] {
        FileListModel model;
        ConRun runner;
        for (const QString& name : names)
            AddToList(model, name, true, ctx, runner, nullptr);
        return model.RowCount();
    };
    const auto withJobs = [&](int jobs) {
        return [&, jobs] {
            FileListModel model;
            AddQueue queue(jobs, stop);
            for (const QString& name : names)
                queue.Add(name, true, ctx);
            for (const TPreparedFile& f : queue.TakeAll())
                AppendPreparedFile(model, nullptr, f);
            return model.RowCount();
        };
    };
    const int rows = oneAtATime(); // also warms the caches
    std::vector<double> before, one, all;
    // Alternating rounds, so a busy moment of the machine weighs on all three alike.
    for (int round = 0; round < 3; ++round) {
        before.push_back(Seconds(oneAtATime, rows));
        one.push_back(Seconds(withJobs(1), rows));
        all.push_back(Seconds(withJobs(0), rows));
    }
    const qsizetype n = names.size();
    const int cores = JobCount(0);
    std::printf("full analysis, %lld files (median of 3):\n", static_cast<long long>(n));
    std::printf("  one at a time (AddToList):  %.3f s = %.2f files/s\n", Median(before), n / Median(before));
    std::printf("  1 worker:                   %.3f s = %.2f files/s\n", Median(one), n / Median(one));
    std::printf("  %d workers (one per core):  %.3f s = %.2f files/s\n", cores, Median(all), n / Median(all));
    std::printf("full analysis files/s, %d workers / 1 worker: %.2f\n", cores, Median(one) / Median(all));
    std::printf("full analysis files/s, %d workers / one at a time: %.2f\n", cores,
                Median(before) / Median(all));
}
