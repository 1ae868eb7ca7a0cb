// Adding files with several analyses at once: rows in the order given, the same rows as one at a
// time, duplicates refused, and a stop that ends every running analysis tool.
#include "filelist/AddQueue.h"
#include "filelist/FileAddWorker.h"
#include "filelist/FileAdder.h"
#include "filelist/FileListModel.h"

#include "MediaFixtures.h"
#include "QtPrinters.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "process/ConRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every media file is accepted and chapters are split, so the analysis mode is the only thing the
// tests vary between contexts.
TAddContext Context(TFileAnalysis mode)
{
    TAppParams params;
    InitAppParams(params, QCoreApplication::applicationDirPath());
    params.FileAnalysis = mode;
    params.AcceptAllMediaFiles = true;
    params.SplitChapters = true;
    return MakeAddContext(params, TAppStrings());
}

// The two ways of adding with several analyses: the queue's files appended on this thread (the
// command line's start-up), or through the window's worker whose batches the list appends.
enum class Way { ListAdder, Worker };

std::string WayName(Way way)
{
    return way == Way::ListAdder ? "ListAdder" : "Worker";
}

// The names already in the model go to the queue or the worker. The duplicate test relies on this
// to see files that were listed before the parallel add get refused.
void AddInParallel(Way way, FileListModel& model, const QStringList& names, const TAddContext& ctx, int jobs,
                   const std::atomic_bool& stop)
{
    QStringList listed;
    for (int i = 0; i < model.RowCount(); ++i)
        listed << model.GetNgFullFileName(i);
    if (way == Way::ListAdder) {
        AddQueue queue(jobs, stop, listed);
        const auto append = [&model](const QList<TPreparedFile>& prepared) {
            for (const TPreparedFile& f : prepared)
                AppendPreparedFile(model, nullptr, f);
        };
        for (const QString& name : names) {
            // After each Add, whatever is ready is appended at once. TakeAll after the loop drains
            // what is still running or queued, so no file is lost at the end.
            queue.Add(name, true, ctx);
            append(queue.TakeReady());
        }
        append(queue.TakeAll());
        return;
    }
    FileAddWorker worker(ctx, stop, listed, jobs);
    // Connected without a context object, so each batch is appended directly on the emitting
    // thread while RunAddFiles runs, before it returns.
    QObject::connect(&worker, &FileAddWorker::BatchReady, [&model](const QList<TPreparedFile>& batch) {
        for (const TPreparedFile& f : batch)
            AppendPreparedFile(model, nullptr, f);
    });
    worker.RunAddFiles(names);
}

// The reference: the same names added one by one through AddToList with one ConRun. Its rows are
// what the parallel paths must reproduce exactly.
std::vector<TFileRow> AddOneAtATime(const QStringList& names, const TAddContext& ctx)
{
    FileListModel model;
    ConRun runner;
    for (const QString& name : names)
        AddToList(model, name, true, ctx, runner, nullptr);
    return model.Rows();
}

// Leaves chapter rows out, so the result can be compared with the plain list of distinct paths.
QStringList FileRowNames(const FileListModel& model)
{
    QStringList names;
    for (int i = 0; i < model.RowCount(); ++i)
        if (!IsChapterRow(model.Row(i)))
            names << model.GetNgFullFileName(i);
    return names;
}

// Running processes with the text among their arguments.
int ProcessesMentioning(const QString& text)
{
    // Scans every /proc entry and reads its command line with the NUL separators turned into
    // blanks. Entries that cannot be opened are skipped.
    int count = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/" + pid + "/cmdline");
        if (f.open(QIODevice::ReadOnly) && f.readAll().replace('\0', ' ').contains(text.toUtf8()))
            ++count;
    }
    return count;
}

bool WaitForProcessesMentioning(const QString& text, int count)
{
    // Polls up to 3000 times, 20 ms apart, which is about a minute, before giving up.
    for (int i = 0; i < 3000; ++i) {
        if (ProcessesMentioning(text) >= count)
            return true;
        QThread::msleep(20);
    }
    return false;
}

class ParallelAdd : public ::testing::TestWithParam<Way>
{
};

} // namespace

// Files that need ffmpeg (FLV), ffprobe (chapters), only MediaInfo (WAV) or that are damaged finish
// in another order than they were given; the rows must not.
TEST_P(ParallelAdd, FullModeRowsInTheOrderGivenAndAsOneAtATime)
{
    // Ten kinds are each copied twice, under names prefixed "0 " and "1 ", giving 20 distinct
    // files in a fixed order.
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    const QStringList kinds = {media.flvMp3,       media.mkvChapters, media.garbageFlv,  media.wav,
                               media.truncatedFlv, media.empty,       media.mp4TwoAudio, media.mp3Tagged,
                               media.flvAac,       media.mp4Chapters};
    QStringList names;
    for (int copy = 0; copy < 2; ++copy)
        for (const QString& kind : kinds) {
            names << tmp.filePath(QStringLiteral("%1 %2").arg(copy).arg(QFileInfo(kind).fileName()));
            ASSERT_TRUE(QFile::copy(kind, names.last()));
        }
    // Taken before the extras are appended. The extras are a missing file, an exact repeat of the
    // first name and a relative path to the fourth, and none of them may add a row.
    const QStringList distinct = names;
    names << tmp.filePath(QStringLiteral("missing.flv")) << names.first()
          << QDir::current().relativeFilePath(names[3]);

    const TAddContext ctx = Context(faFull);
    // The sequential run fills its own model, so both lists start empty and the rows can be
    // compared one by one.
    const std::vector<TFileRow> oneAtATime = AddOneAtATime(names, ctx);
    std::atomic_bool stop{false};
    FileListModel model;
    // Three jobs at a time; the stop flag stays false for the whole run.
    AddInParallel(GetParam(), model, names, ctx, 3, stop);

    EXPECT_EQ(FileRowNames(model), distinct);
    ASSERT_EQ(model.Rows().size(), oneAtATime.size());
    for (size_t i = 0; i < oneAtATime.size(); ++i)
        EXPECT_EQ(model.Rows()[i], oneAtATime[i])
            << "row " << i << ": " << oneAtATime[i].colFileName.toStdString();
    // 20 file rows plus 12 chapter rows: two copies each of the two chapter fixtures make four
    // split files.
    EXPECT_EQ(model.Rows().size(), distinct.size() + 12u); // four split files of three chapters each
}

TEST_P(ParallelAdd, DuplicatesAreRefused)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    QStringList files;
    // The same media is copied under three names, so only the path tells the files apart.
    for (const char* name : {"a.flv", "b.flv", "c.flv"}) {
        files << tmp.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(media.flvMp3, files.last()));
    }
    // faNone keeps this test about naming alone, with no analysis tool involved.
    const TAddContext ctx = Context(faNone);
    std::atomic_bool stop{false};
    FileListModel model;
    ConRun runner;
    // a.flv is listed before the parallel add starts. The queue or worker must therefore refuse it
    // from the names it was handed, not only within its own batch.
    AddToList(model, files[0], true, ctx, runner, nullptr);

    // Of these six names only b.flv and c.flv are new. The rest must be refused: a.flv again, a
    // "/./" spelling of b.flv, the second c.flv and a relative a.flv.
    AddInParallel(GetParam(), model,
                  {files[1], files[0], files[2], tmp.path() + "/./b.flv", files[2],
                   QDir::current().relativeFilePath(files[0])},
                  ctx, 3, stop);
    EXPECT_EQ(FileRowNames(model), files);
    // The third row is numbered 3, which shows that refused names take no row number.
    EXPECT_EQ(model.Row(2).colNo, 3);
}

// The chapter list of a file with chapters comes from ffprobe; a stand-in that never answers keeps
// every analysis busy until the stop.
TEST_P(ParallelAdd, StopEndsEveryRunningAnalysisAndAddsNothingHalfDone)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    // This gives 7311.25 or 7312.25 depending on the way, so sleeps left over from the other
    // parameter are never counted. Either value lasts far longer than the test waits.
    const QString marker = QStringLiteral("7%1.25").arg(int(GetParam()) + 311);
    const QString tool = tmp.filePath(QStringLiteral("slow-ffprobe"));
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nexec sleep %1\n").arg(marker).toUtf8());
    }
    // Owner execute permission is enough for this test process to run the script.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        names << tmp.filePath(QStringLiteral("%1.mkv").arg(i));
        ASSERT_TRUE(QFile::copy(media.mkvChapters, names.last()));
    }
    TAddContext ctx = Context(faFull);
    ctx.tools.ffprobeExe = tool;

    std::atomic_bool stop{false};
    FileListModel model;
    // The add runs on its own thread because it blocks until the stop, and this thread has to set
    // the flag.
    std::unique_ptr<QThread> adding(
        QThread::create([&] { AddInParallel(GetParam(), model, names, ctx, 3, stop); }));
    adding->start();
    // Three sleeps running together match the three jobs given to AddInParallel.
    const bool allRunning = WaitForProcessesMentioning("sleep " + marker, 3);
    // The flag is set before any assertion, so a failed wait still lets the adding thread end. The
    // QThread is then not destroyed while it is running.
    stop = true;
    const bool ended = adding->wait(60000);
    ASSERT_TRUE(allRunning) << "three analyses were not running at once";
    ASSERT_TRUE(ended) << "the add did not end after the stop";
    EXPECT_EQ(ProcessesMentioning("sleep " + marker), 0) << "an analysis tool was left running";
    // No row at all: analyses that were cut short add nothing, not even a file row without its
    // chapters.
    EXPECT_EQ(model.RowCount(), 0);
}

// The name generator makes the instances show as ListAdder and Worker in the test output.
INSTANTIATE_TEST_SUITE_P(Ways, ParallelAdd, ::testing::Values(Way::ListAdder, Way::Worker),
                         [](const ::testing::TestParamInfo<Way>& info) { return WayName(info.param); });
