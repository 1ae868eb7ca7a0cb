// Adding generated media to the list with the real analysers, list files and dropped items.
#include "filelist/FileAdder.h"
#include "filelist/FileAddWorker.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListOps.h"

#include "MediaFixtures.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "process/ConRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Starts from the default parameters. SplitChapters is on, so chaptered files also get chapter
// rows. Dropped folders are off unless a test sets ctx.dragAcceptDirectories. With acceptAll
// false, the tests below see only .flv names accepted.
TAddContext Context(TFileAnalysis mode, bool acceptAll = true)
{
    TAppParams params;
    InitAppParams(params, QCoreApplication::applicationDirPath());
    params.FileAnalysis = mode;
    params.AcceptAllMediaFiles = acceptAll;
    params.SplitChapters = true;
    params.DragAcceptDirectories = false;
    return MakeAddContext(params, TAppStrings());
}

// Bundles the model, runner, stop flag and context that an add needs. The hook captures this, so a
// procedure must not be used after its Adder is gone.
struct Adder
{
    FileListModel model;
    ConRun runner;
    std::atomic_bool stop{false};
    TAddContext ctx;

    // The context is copied, and Procedure reads ctx each time it runs. A change to a.ctx
    // therefore applies to procedures made after the change.
    explicit Adder(const TAddContext& c) : ctx(c) {}

    FileAddProcedure Procedure()
    {
        TAddHooks hooks;
        // addedFrom is passed through, so rows keep the folder they were found in. No icons are
        // given.
        hooks.addOne = [this](const QString& f, bool checked, const QString& addedFrom) {
            AddToList(model, f, checked, ctx, runner, nullptr, addedFrom);
        };
        return FileAddProcedure(ctx, stop, hooks);
    }
};

// The chapter list comes from ffprobe through the console runner, whose output on this system ends
// lines with LF alone.
} // namespace

TEST(FileAdder, SplitFileSavedClearedAndLoadedGivesSameRows)
{
    const MediaFixtures& media = MediaFixtures::Get();
    Adder a(Context(faFull));
    // This yields six rows: the MP3 clip (0), the chaptered file (1), its three chapters (2 to 4)
    // and the AAC clip (5).
    a.Procedure().AddFiles({media.flvMp3, media.mp4Chapters, media.flvAac});

    ASSERT_EQ(a.model.RowCount(), 6);
    const TFileRow& mp3 = a.model.Row(0);
    EXPECT_EQ(mp3.colAudioCodec, QStringLiteral("MP3"));
    EXPECT_EQ(mp3.colAudioBitrate, 128);
    EXPECT_EQ(mp3.colStatus, QStringLiteral("Ready"));
    EXPECT_TRUE(mp3.colAudio.startsWith(QStringLiteral("MP3, 128 kbit/s"))) << mp3.colAudio.toStdString();
    EXPECT_TRUE(mp3.colVideo.contains(QStringLiteral("160 x 120"))) << mp3.colVideo.toStdString();
    EXPECT_GT(mp3.colDuration, 3000);

    const TFileRow& split = a.model.Row(1);
    // The parent row is unchecked and its chapters are checked, so a conversion takes the chapters
    // instead of the whole file.
    EXPECT_FALSE(split.colActive);
    EXPECT_EQ(split.colMenu, 1);
    EXPECT_EQ(split.colChapterCount, 3);
    double chapterSizes = 0;
    for (int i = 0; i < 3; ++i) {
        const TFileRow& ch = a.model.Row(2 + i);
        EXPECT_TRUE(IsChapterRow(ch));
        EXPECT_TRUE(ch.colActive);
        EXPECT_EQ(ch.colChapterNo, i + 1);
        // Numbering runs on through chapter rows from 1. The parent is 2, so the chapters are 3, 4
        // and 5.
        EXPECT_EQ(ch.colNo, 3 + i);
        EXPECT_EQ(ch.colChapterStart, i * 3000);
        EXPECT_EQ(ch.colChapterTitle, MediaFixtures::ChapterTitles()[i]);
        EXPECT_EQ(GetNgFullFileName(ch), QDir::cleanPath(media.mp4Chapters));
        EXPECT_GT(ch.colSize, 0);
        chapterSizes += ch.colSize;
    }
    // Chapter sizes are shares of the file, so their sum must be within 2 % of the parent's size.
    EXPECT_NEAR(chapterSizes, split.colSize, split.colSize * 0.02);

    QTemporaryDir tmp;
    const QString lst = tmp.filePath(QStringLiteral("list.lst"));
    // Chapter rows report the parent's file name, so the list names the chaptered file four times.
    // Getting equal rows after loading shows the repeats collapse back into one file with its
    // chapters.
    QStringList names;
    for (int i = 0; i < a.model.RowCount(); ++i)
        names << a.model.GetNgFullFileName(i);
    ASSERT_TRUE(WriteFileList(lst, names));
    const std::vector<TFileRow> before = a.model.Rows();
    // The list is cleared first; otherwise every loaded name would be a duplicate and nothing
    // would be added.
    ClearFileList(a.model);
    ASSERT_TRUE(a.Procedure().LoadFileList(lst));
    EXPECT_EQ(a.model.Rows(), before);
}

TEST(FileAdder, DuplicatesMissingAndUnacceptedFilesAreSkipped)
{
    const MediaFixtures& media = MediaFixtures::Get();
    Adder a(Context(faNone, false));
    QTemporaryDir tmp;
    const QString upper = tmp.filePath(QStringLiteral("CLIP.FLV"));
    ASSERT_TRUE(QFile::copy(media.flvMp3, upper));
    const QString relative = QDir::current().relativeFilePath(upper);
    // Only the copied clip and nonLatinName make rows. clip.flv was never created, the relative
    // name resolves to the copy already listed, mp4TwoAudio is not .flv, missing.flv does not
    // exist, and the bare folder is skipped.
    a.Procedure().AddFiles({upper, tmp.filePath(QStringLiteral("clip.flv")), relative, media.mp4TwoAudio,
                            tmp.filePath(QStringLiteral("missing.flv")), tmp.path(), media.nonLatinName});
    ASSERT_EQ(a.model.RowCount(), 2);
    // The row keeps the name exactly as given, with its letter case intact.
    EXPECT_EQ(a.model.Row(0).colFullFileName, upper);
    EXPECT_EQ(a.model.Row(0).colDirectory, tmp.path());
    EXPECT_EQ(a.model.Row(0).colSize, QFileInfo(upper).size());
    EXPECT_EQ(a.model.Row(0).colDuration, 0); // no analysis in None mode
    // Skipped names leave no gap in the numbering.
    EXPECT_EQ(a.model.Row(1).colNo, 2);
}

// While only Flash video is accepted, every way of adding names what it left out for its type: any
// file named, listed or dropped; of a searched folder only its media files (a picture beside them is
// no news), and never the hidden files of our own encoder runs.
TEST(FileAdder, FilesLeftOutForTheirTypeAreReported)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("folder")));
    // Every file is a copy of the same Flash clip, so acceptance is decided by the name alone and
    // not by the content.
    for (const char* name : {"folder/a.flv", "folder/b.mp4", "folder/cover.jpg", "notes.txt", "song.m4a"})
        ASSERT_TRUE(QFile::copy(media.flvMp3, dir.filePath(QString::fromLatin1(name))));
    const QString lst = dir.filePath(QStringLiteral("list.lst"));
    ASSERT_TRUE(WriteFileList(lst, {dir.filePath(QStringLiteral("song.m4a")), media.flvAac}));

    Adder a(Context(faNone, false));
    // This is set before the procedure is built, so AddFolder and AddDropped can descend into
    // folders.
    a.ctx.dragAcceptDirectories = true;
    QStringList refused;
    TAddHooks hooks;
    hooks.addOne = [&](const QString& f, bool c, const QString& addedFrom) {
        AddToList(a.model, f, c, a.ctx, a.runner, nullptr, addedFrom);
    };
    hooks.typeRefused = [&](const QString& path) { refused << QFileInfo(path).fileName(); };
    FileAddProcedure procedure(a.ctx, a.stop, hooks);
    const std::pair<std::function<void()>, QStringList> cases[] = {
        {[&] {
             procedure.AddFiles(
                 {dir.filePath(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("song.m4a"))});
         },
         {"notes.txt", "song.m4a"}},
        {[&] { procedure.AddFolder(dir.filePath(QStringLiteral("folder"))); }, {"b.mp4"}},
        {[&] { procedure.LoadFileList(lst); }, {"song.m4a"}},
        {[&] {
             procedure.AddDropped(
                 {dir.filePath(QStringLiteral("song.m4a")), dir.filePath(QStringLiteral("folder"))});
         },
         {"b.mp4", "song.m4a"}},
    };
    for (const auto& [add, expected] : cases) {
        refused.clear();
        add();
        // The reports are sorted because folder and drop order need not match the expected lists.
        refused.sort();
        EXPECT_EQ(refused, expected);
    }
    // The dropped a.flv and the list's Flash file repeat rows already there, so no further rows
    // are added.
    EXPECT_EQ(a.model.RowCount(), 2); // a.flv and the list's Flash file

    // This part reuses the same hooks with only addOne replaced, so typeRefused still fills
    // refused. The three rows are song.m4a plus a.flv and b.mp4 from the subfolder. The picture,
    // text and list files give neither rows nor reports.
    Adder all(Context(faNone, true));
    refused.clear();
    hooks.addOne = [&](const QString& f, bool c, const QString& addedFrom) {
        AddToList(all.model, f, c, all.ctx, all.runner, nullptr, addedFrom);
    };
    FileAddProcedure(all.ctx, all.stop, hooks).AddFolder(tmp.path());
    EXPECT_TRUE(refused.isEmpty()) << refused.join(',').toStdString();
    EXPECT_EQ(all.model.RowCount(), 3);
}

#ifdef Q_OS_LINUX
// A link or a second name of a listed file is the same file: one row, whichever name comes first.
TEST(FileAdder, LinksToAListedFileAreDuplicates)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("clip.flv"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, file));
    const QString symLink = tmp.filePath(QStringLiteral("link.flv"));
    const QString hardLink = tmp.filePath(QStringLiteral("hard.flv"));
    ASSERT_TRUE(QFile::link(file, symLink));
    // A POSIX hard link gives the same file under a second name, which QFile cannot create.
    ASSERT_EQ(::link(file.toLocal8Bit().constData(), hardLink.toLocal8Bit().constData()), 0);
    const QString other = tmp.filePath(QStringLiteral("other.flv"));
    ASSERT_TRUE(QFile::copy(file, other));

    Adder a(Context(faNone));
    // The symbolic link comes first, so it names the row. file and hard.flv then resolve to the
    // same file and are skipped, while the copy is a separate file.
    a.Procedure().AddFiles({symLink, file, hardLink, other});
    ASSERT_EQ(a.model.RowCount(), 2);
    EXPECT_EQ(a.model.Row(0).colFullFileName, symLink);
    EXPECT_EQ(a.model.Row(1).colFullFileName, other);
    // Once the row is gone, the file can be added again under another name.
    a.model.RemoveRowsAt({0});
    // The new row is appended after "other", so it is row 1. The name given first, hard.flv, wins
    // and file is a duplicate again.
    a.Procedure().AddFiles({hardLink, file});
    ASSERT_EQ(a.model.RowCount(), 2);
    EXPECT_EQ(a.model.Row(1).colFullFileName, hardLink);
}

// A name whose bytes are not UTF-8 cannot be handed to the tools: Add folder names it instead of
// dropping it without a word.
TEST(FileAdder, FolderNamesThatAreNotUtf8AreReported)
{
    QTemporaryDir tmp;
    const QByteArray bad = QFile::encodeName(tmp.path()) + "/bad\xff\xfe.flv";
    {
        // The file is written with std::ofstream from the raw bytes, since a QString path cannot
        // carry these bytes unchanged.
        std::ofstream out(bad.toStdString());
        out << "x";
    }
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, tmp.filePath(QStringLiteral("good.flv"))));
    std::atomic_bool stop{false};
    QStringList notUtf8;
    // CollectFolderFiles returns only the good file and puts the bad name in notUtf8.
    const QStringList files = CollectFolderFiles(tmp.path(), Context(faNone), stop, {}, &notUtf8);
    EXPECT_EQ(files, QStringList{tmp.filePath(QStringLiteral("good.flv"))});
    ASSERT_EQ(notUtf8.size(), 1);
    // Only the readable prefix is compared, because how the bad bytes appear in the QString is not
    // checked.
    EXPECT_TRUE(notUtf8[0].startsWith(tmp.path() + QStringLiteral("/bad"))) << notUtf8[0].toStdString();

    Adder a(Context(faNone));
    QStringList reported;
    TAddHooks hooks;
    hooks.addOne = [&a](const QString& f, bool checked, const QString& addedFrom) {
        AddToList(a.model, f, checked, a.ctx, a.runner, nullptr, addedFrom);
    };
    hooks.fileError = [&reported](const QString& path, const QString& reason) {
        reported << path + ": " + reason;
    };
    // The bad name reaches fileError once with its reason, and good.flv is still added.
    FileAddProcedure(a.ctx, a.stop, hooks).AddFolder(tmp.path());
    EXPECT_EQ(a.model.RowCount(), 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("not valid UTF-8"))) << reported[0].toStdString();
}

TEST(FileAdder, NamesThatDifferOnlyInLetterCaseAreTwoFiles)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    const QString lower = tmp.filePath(QStringLiteral("a.flv"));
    const QString upper = tmp.filePath(QStringLiteral("A.flv"));
    ASSERT_TRUE(QFile::copy(media.flvMp3, lower));
    // The two files have different contents, so they are truly two files on this case-sensitive
    // file system. The third name repeats the first.
    ASSERT_TRUE(QFile::copy(media.flvAac, upper));

    Adder a(Context(faNone));
    a.Procedure().AddFiles({lower, upper, lower});
    ASSERT_EQ(a.model.RowCount(), 2);
    EXPECT_EQ(a.model.GetNgFullFileName(0), lower);
    EXPECT_EQ(a.model.GetNgFullFileName(1), upper);

    // The worker's own duplicate test, run on this thread: the listed file is not prepared again,
    // the other one is.
    std::atomic_bool stop{false};
    // The worker gets {lower} as the already-listed names. RunAddFiles is called directly on this
    // thread, and a functor connected without a context object runs directly, so prepared is
    // complete when the call returns.
    FileAddWorker worker(Context(faNone), stop, {lower});
    QStringList prepared;
    QObject::connect(&worker, &FileAddWorker::BatchReady, [&](const QList<TPreparedFile>& batch) {
        for (const TPreparedFile& f : batch)
            prepared << f.fullName;
    });
    worker.RunAddFiles({lower, upper});
    EXPECT_EQ(prepared, QStringList({upper}));
}
#endif

TEST(FileAdder, DroppedItems)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("sub/deeper")));
    ASSERT_TRUE(QFile::copy(media.flvAac, tmp.filePath(QStringLiteral("sub/deeper/a.flv"))));
    const QString lst = tmp.filePath(QStringLiteral("drop.LST"));
    ASSERT_TRUE(WriteFileList(lst, {media.flvMp3}));

    Adder a(Context(faNone, true));
    QStringList folders;
    TAddHooks hooks;
    hooks.addOne = [&](const QString& f, bool c, const QString& addedFrom) {
        AddToList(a.model, f, c, a.ctx, a.runner, nullptr, addedFrom);
    };
    hooks.lastUsedFolder = [&](const QString& d) { folders << d; };
    FileAddProcedure(a.ctx, a.stop, hooks).AddDropped({tmp.filePath(QStringLiteral("sub")), lst, QString()});
    // The folder is ignored while folders are not accepted; the list file is loaded, not added.
    ASSERT_EQ(a.model.RowCount(), 1);
    EXPECT_EQ(a.model.Row(0).colFullFileName, media.flvMp3);
    EXPECT_EQ(a.model.Row(0).addedFrom, QString()); // a list file's rows come from no added folder

    a.ctx.dragAcceptDirectories = true;
    FileAddProcedure(a.ctx, a.stop, hooks).AddDropped({tmp.filePath(QStringLiteral("sub"))});
    ASSERT_EQ(a.model.RowCount(), 2);
    EXPECT_EQ(a.model.Row(1).colFileName, QStringLiteral("a.flv"));
    // The folder tree below the dropped folder can be kept: the row knows where it was found.
    EXPECT_EQ(a.model.Row(1).addedFrom, tmp.filePath(QStringLiteral("sub")));
    EXPECT_TRUE(folders.contains(tmp.filePath(QStringLiteral("sub"))));

    a.stop = true;
    FileAddProcedure(a.ctx, a.stop, hooks).AddDropped({media.wav});
    EXPECT_EQ(a.model.RowCount(), 2);
}

TEST(FileAdder, WorkerHandsRowsOverInBatches)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    QStringList names;
    // 23 distinct copies are made. With the repeated first name there are 24 names, but only 23
    // rows are expected.
    for (int i = 0; i < 23; ++i) {
        names << tmp.filePath(QStringLiteral("f%1.flv").arg(i));
        ASSERT_TRUE(QFile::copy(media.flvMp3, names.last()));
    }
    names << names.first(); // a repeat is prepared once

    std::atomic_bool stop{false};
    FileListModel model;
    TFileIcons icons(nullptr);
    QThread thread;
    // The worker has no parent so it can be moved to the thread. deleteLater on finished frees it
    // on that thread.
    auto* worker = new FileAddWorker(Context(faNone), stop);
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    std::vector<qsizetype> batches;
    bool finished = false;
    // The model is the context object, so this slot runs queued on the test thread. Rows are
    // appended only while processEvents runs below.
    QObject::connect(worker, &FileAddWorker::BatchReady, &model, [&](const QList<TPreparedFile>& batch) {
        batches.push_back(batch.size());
        for (const TPreparedFile& f : batch)
            AppendPreparedFile(model, &icons, f);
    });
    QObject::connect(worker, &FileAddWorker::Finished, &model, [&] { finished = true; });
    thread.start();
    // The queued call makes RunAddFiles run on the worker thread instead of this one.
    QMetaObject::invokeMethod(worker, "RunAddFiles", Qt::QueuedConnection, Q_ARG(QStringList, names));
    // This waits at most about 600 rounds of up to 50 ms of events plus a 10 ms sleep, and stops
    // as soon as Finished has been handled.
    for (int i = 0; i < 600 && !finished; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // The thread is stopped before the ASSERT. An early return with the thread still running would
    // destroy a running QThread and leave signals aimed at locals.
    thread.quit();
    thread.wait();
    ASSERT_TRUE(finished);
    EXPECT_EQ(model.RowCount(), 23);
    // Batches hold at most 10 files. The 23 prepared files arrive as 10, 10 and 3, with the repeat
    // already dropped.
    EXPECT_EQ(batches, (std::vector<qsizetype>{10, 10, 3}));
    // Numbering stays continuous across batches, so the last row is 23.
    EXPECT_EQ(model.Row(22).colNo, 23);
}
