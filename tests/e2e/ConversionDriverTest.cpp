// Real conversions with ffmpeg on generated media, driven the way the Convert command drives them.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "TestFiles.h"
#include "analysis/Metadata.h"
#include "common/ProcessTools.h"
#include "params/ToolLocator.h"
#include "run/FileTimes.h"
#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Sorted by name so tests can compare whole lists in order; QDir::Files leaves out subfolders such
// as the "src" folder some tests create next to the outputs.
QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Reads the format duration from ProbeAudio's map; a missing key gives an empty string and so 0.0,
// which then fails the nearness checks instead of throwing.
double Seconds(const QMap<QString, QString>& probe)
{
    return probe.value("duration").toDouble();
}

// A stand-in encoder for the abort tests: a shell script in place of ffmpeg. As the encoder (first
// argument -y) it reports one progress line and then ignores "q" until it is killed.
bool WriteStandInEncoder(const QString& path, const QByteArray& otherRuns)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // otherRuns is pasted in as the shell branch for every first argument other than -y, so each
    // test chooses how analysis runs behave; the -y branch uses exec, so sleep replaces the shell
    // and ending that process ends the whole encoder.
    script.write(
        "#!/bin/sh\n"
        "case \"$1\" in\n"
        "  -y) echo 'size=       1kB time=00:00:01.00 bitrate= 1.0kbits/s speed=1x'; exec sleep 60 ;;\n"
        "  *) " +
        otherRuns +
        " ;;\n"
        "esac\n");
    script.close();
    // Only owner permissions are set, which is enough to run it as the same user; the return value
    // reports the permission change, not whether the write succeeded.
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(Conversion, EncoderModesProduceTheRightStreams)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // minRate and maxRate bound the probed bit_rate in bits per second; a maxRate of 0 skips the
    // rate check, which the uncompressed WAV case uses.
    struct Case
    {
        const char* name;
        std::function<void(EncoderSettings&)> set;
        const char* codec;
        const char* ext;
        int minRate, maxRate;
    };
    // For example, cbr at "96" must probe between 95000 and 97000, about 1% around 96000; the abr
    // and preset cases only need a plausible MP3 rate.
    const Case cases[] = {
        {"cbr", [](EncoderSettings& e) { e.audioBitrate = "96"; }, "mp3", "mp3", 95000, 97000},
        {"abr", [](EncoderSettings& e) { e.bitrateMode = bmAbr, e.audioBitrate = "64"; }, "mp3", "mp3", 30000,
         110000},
        {"preset", [](EncoderSettings& e) { e.bitrateMode = bmPreset, e.lamePreset = 3; }, "mp3", "mp3",
         30000, 330000},
        {"wav", [](EncoderSettings& e) { e.outputFormat = kOutputFormatWav; }, "pcm_s16le", "wav", 0, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({m.flvMp3});
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        // set runs after Mp3JobInto, so each case changes only its own fields on top of the 128
        // kbit/s MP3 defaults.
        c.set(job.encoder);
        const TConversionResult result = rig.driver.actConvertExecute(rows, job);
        EXPECT_EQ(result.errorCount, 0) << c.name << rig.driver.ErrorLog().Text().toStdString();
        // The output keeps the source's base name with the case's extension, e.g. flv_mp3.wav for
        // the wav case.
        const QString file = out.filePath(QString("flv_mp3.") + c.ext);
        const auto probe = ProbeAudio(file);
        EXPECT_EQ(probe.value("codec_name"), c.codec) << c.name;
        // Every mode must keep the source's length of about 4 s, within 0.2 s.
        EXPECT_NEAR(Seconds(probe), 4.0, 0.2) << c.name;
        if (c.maxRate > 0) {
            const int rate = probe.value("bit_rate").toInt();
            EXPECT_TRUE(rate >= c.minRate && rate <= c.maxRate) << c.name << " " << rate;
        }
        // An empty status means the row finished without an error, rename or skip text.
        EXPECT_EQ(rig.observer.Status(0), "") << c.name;
    }
}

TEST(Conversion, ExtractCopiesAacIntoM4aAndFallsBackToWavForUnknownStreams)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    // Nellymoser lives in Flash files only: no audio container of its own takes it.
    const QString nelly = out.filePath("src/nelly.flv");
    QDir().mkpath(out.filePath("src"));
    // The source is generated here because no fixture holds Nellymoser audio.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=3", "-c:a", "nellymoser", nelly}));
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.flvAac, nelly});
    TConversionJob job = ConversionRig::Mp3JobInto(out.filePath("o"));
    job.encoder.outputFormat = kOutputFormatExtract;
    rig.driver.actConvertExecute(rows, job);
    // The AAC source is copied unchanged into .m4a, and the Nellymoser one falls back to a WAV
    // file with an uppercase extension; the order is QDir's name sort.
    EXPECT_EQ(FilesIn(out.filePath("o")), QStringList({"flv_aac.m4a", "nelly.WAV"}));
    EXPECT_EQ(ProbeAudio(out.filePath("o/flv_aac.m4a")).value("codec_name"), "aac");
    EXPECT_EQ(ProbeAudio(out.filePath("o/nelly.WAV")).value("codec_name"), "pcm_s16le");
}

TEST(Conversion, TimeRangeLimitsTheOutput)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.wav});
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    // The expected 1.5 s is the end of 2 s and 500 ms minus the start of 1 s.
    job.encoder.timeStart = {true, 0, 0, 1, 0};
    job.encoder.timeEnd = {true, 0, 0, 2, 500};
    rig.driver.actConvertExecute(rows, job);
    EXPECT_NEAR(Seconds(ProbeAudio(out.filePath("tone.mp3"))), 1.5, 0.1);
}

TEST(Conversion, ChapterFileSplitsIntoNamedOutputs)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.mkvChapters});
    // Only chapter rows stay active, so nothing but the chapter parts is written to the folder.
    for (TFileRow& r : rows)
        r.colActive = IsChapterRow(r);
    // The fixture must yield exactly three chapter rows; otherwise the per-file checks below would
    // index past the list.
    ASSERT_EQ(std::count_if(rows.begin(), rows.end(), [](const TFileRow& r) { return IsChapterRow(r); }), 3);
    const TConversionResult result =
        rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.path()));
    EXPECT_EQ(result.errorCount, 0);
    const QStringList files = FilesIn(out.path());
    ASSERT_EQ(files.size(), 3) << files.join(" | ").toStdString();
    for (int i = 0; i < 3; ++i) {
        // Name order matches chapter order: file i carries the number i + 1, and each chapter
        // lasts about 3 s.
        EXPECT_TRUE(files[i].contains(QString::number(i + 1))) << files[i].toStdString();
        EXPECT_NEAR(Seconds(ProbeAudio(out.filePath(files[i]))), 3.0, 0.15) << files[i].toStdString();
    }
    // Neither ':' nor '\\' may reach an output name, since either would break the path on some
    // platform.
    EXPECT_FALSE(files.join("").contains(':'));
    EXPECT_FALSE(files.join("").contains('\\'));
}

TEST(Conversion, ExistingOutputIsRenamedOverwrittenOrSkipped)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    QList<TFileRow> rows = rig.RowsFor({m.wav});
    // The first run creates the only output, tone.mp3, with the default opRename.
    rig.driver.actConvertExecute(rows, job);
    ASSERT_EQ(FilesIn(out.path()), QStringList({"tone.mp3"}));

    // The same job again finds tone.mp3 present, so the new output takes the _001 suffix and the
    // row reports OK_Renamed.
    rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(rig.observer.Status(0), rig.strings.Main.OK_Renamed);
    EXPECT_EQ(FilesIn(out.path()), QStringList({"tone.mp3", "tone_001.mp3"}));

    // opOverwrite replaces tone.mp3 instead of adding a third file.
    job.output.outputExists = opOverwrite;
    rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(rig.observer.Status(0), rig.strings.Main.OK_Overwritten);

    // The modification time taken before the skip run proves that skipping left the file
    // untouched; the count stays at the 2 files from the rename step.
    const QDateTime before = QFileInfo(out.filePath("tone.mp3")).lastModified();
    job.output.outputExists = opSkip;
    rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(rig.observer.Status(0), rig.strings.Main.Skipped);
    EXPECT_EQ(QFileInfo(out.filePath("tone.mp3")).lastModified(), before);
    EXPECT_EQ(FilesIn(out.path()).size(), 2);
}

TEST(Conversion, TagsAreCopiedAddedWithNumbersOrRemoved)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.mp3Tagged, m.wav});
    // firstTitle is the title expected in the first row's output; secondTrack is the expected
    // start of the second row's track number, empty when none may be written.
    struct Case
    {
        TTagMode mode;
        QString firstTitle, secondTrack;
    };
    // Copy keeps the source's title "Tone"; AddCustom fills the title from the file name
    // placeholder ("tagged") and numbers the rows, so the second gets track 2; NoMetadata writes
    // nothing.
    for (const Case& c : {Case{kTagCopyFromSource, "Tone", ""}, Case{kTagAddCustom, "tagged", "2"},
                          Case{kTagNoMetadata, "", ""}}) {
        QTemporaryDir out;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.tags.tagMode = c.mode;
        job.tags.title = kFileNamePlaceholder;
        job.tags.artist = "Custom Artist";
        job.tags.autoNumbering = true;
        rig.driver.actConvertExecute(rows, job);
        TTagRec first, second;
        ReadFileTags(out.filePath("tagged.mp3"), first);
        ReadFileTags(out.filePath("tone.mp3"), second);
        EXPECT_EQ(first.Title, c.firstTitle) << c.mode;
        // startsWith checks only the leading number, so anything written after it still passes.
        if (c.secondTrack.isEmpty())
            EXPECT_TRUE(second.TrackNo.isEmpty()) << c.mode << " " << second.TrackNo.toStdString();
        else
            EXPECT_TRUE(second.TrackNo.startsWith(c.secondTrack)) << second.TrackNo.toStdString();
        if (c.mode == kTagAddCustom)
            EXPECT_EQ(second.Artist, "Custom Artist");
        if (c.mode == kTagNoMetadata)
            EXPECT_TRUE(second.Artist.isEmpty() && second.Title.isEmpty());
    }
}

TEST(Conversion, DamagedInputGetsErrorStatusAndLogEntryAndTheRunGoesOn)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.garbageFlv, m.wav});
    ASSERT_EQ(rows.size(), 2);
    // The damaged source's bytes are read before the run and compared after it: the conversion
    // must never change its input.
    const QByteArray before = [&] {
        QFile f(m.garbageFlv);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const TConversionResult result =
        rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.path()));
    // The failing row shows its error number, and the next row still converts with an empty
    // status.
    EXPECT_EQ(rig.observer.Status(0), "Error (1)");
    EXPECT_EQ(rig.observer.Status(1), "");
    EXPECT_EQ(result.errorCount, 1);
    const QStringList& log = rig.driver.ErrorLog().Lines();
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log[0], "Error # 1");
    EXPECT_EQ(log[3], "File no 1 \"" + m.garbageFlv + "\" is probably damaged!");
    EXPECT_EQ(log[4], "ExitCode: 1");
    // The error window must open exactly once in this run.
    EXPECT_EQ(rig.observer.errorWindowShown, 1);
    EXPECT_EQ(FilesIn(out.path()), QStringList({"tone.mp3"})); // the empty output was removed
    QFile f(m.garbageFlv);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

TEST(Conversion, AbortDuringTheSecondOfThreeRows)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    const QString longWav = out.filePath("src/long.wav");
    QDir().mkpath(out.filePath("src"));
    // A 900 s mono source at 22050 Hz keeps the second encoder busy long enough to abort it while
    // it runs.
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=900:sample_rate=22050", "-ac", "1", longWav}));
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.wav, longWav, m.flvMp3});
    ASSERT_EQ(rows.size(), 3);
    // The thread is declared outside the callback so the callback can start it and the test can
    // join it after the run.
    std::thread aborter;
    // onInput is called as each row's input starts; only for file 2 does a thread start, which
    // waits up to 5 s (500 x 10 ms) for three progress updates.
    rig.observer.onInput = [&](int fileNo) {
        if (fileNo != 2)
            return;
        aborter = std::thread([&] {
            // Wait for the encoder of the second row to run, then press Abort.
            for (int i = 0; i < 500 && rig.observer.progressUpdates < 3; ++i)
                QThread::msleep(10);
            // The abort comes from another thread while actConvertExecute blocks this one, just as
            // a button press would.
            rig.driver.RequestAbort();
        });
    };
    const TConversionResult result =
        rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.filePath("o")));
    // The thread must be joined before it is destroyed, or std::thread ends the process.
    aborter.join();
    EXPECT_TRUE(result.aborted);
    // Row 0 finished normally, row 1 was aborted, and row 2 never started.
    EXPECT_EQ(rig.observer.Status(0), "");
    EXPECT_EQ(rig.observer.Status(1), "Aborted");
    EXPECT_EQ(rig.observer.Outcome(2), TRowOutcome::NotStarted);
    // An aborted run skips the after-conversion action.
    EXPECT_EQ(rig.observer.afterAction, 0);
    EXPECT_FALSE(QFileInfo::exists(out.filePath("o/flv_mp3.mp3")));
    // The driver must leave its converting state once the aborted run returns.
    EXPECT_FALSE(rig.driver.Converting());
}

TEST(Conversion, ForcedAbortKillsAnEncoderThatIgnoresQuit)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.wav});
    // The stand-in's analysis run ends at once; its encoder must be killed by the escalation.
    const QString fake = out.filePath("ffmpeg");
    // Here every analysis run exits at once with code 1, and only the encoder run hangs.
    ASSERT_TRUE(WriteStandInEncoder(fake, "exit 1"));
    rig.params.ffmpeg = fake;
    // Short timings make the escalation described above happen within the test.
    rig.driver.SetAbortTimings(200, 50);
    rig.observer.onInput = [&](int) {
        // A detached thread requests the abort after 300 ms; rig outlives it because the run
        // cannot return before the abort has ended the sleeping encoder.
        std::thread([&] {
            QThread::msleep(300);
            rig.driver.RequestAbort();
        }).detach();
    };
    const TConversionResult result =
        rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.filePath("o")));
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(rig.observer.Status(0), "Aborted");
    // No child may remain: the encoder process must be gone, not orphaned.
    EXPECT_TRUE(ChildProcessIds(QCoreApplication::applicationPid()).isEmpty());
}

// The forced end reaches only the encoder's own process tree: an analysis for the list, running the
// same program at the same moment, finishes.
TEST(Conversion, ForcedAbortSparesTheListsAnalysis)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.wav});
    // As an analysis the stand-in takes a second and then leaves a mark named after the file.
    const QString fake = out.filePath("ffmpeg");
    // As an analysis, the script waits 1 s, takes its last argument (the file) and touches a mark
    // with that base name in $MARKS, so a mark exists only if the process was not killed.
    ASSERT_TRUE(WriteStandInEncoder(
        fake, "sleep 1; for a; do last=$a; done; touch \"$MARKS/$(basename \"$last\")\"; exit 1"));
    const QString marks = out.filePath("marks");
    ASSERT_TRUE(QDir().mkpath(marks));
    // Child processes inherit MARKS from the environment; it is removed after the run.
    qputenv("MARKS", marks.toLocal8Bit());
    rig.params.ffmpeg = fake;
    rig.driver.SetAbortTimings(200, 50);
    std::thread listAnalysis;
    rig.observer.onInput = [&](int) {
        // The list's analysis runs the same program through ConRun on its own thread; it starts in
        // the same callback as the 300 ms abort timer, so it is still in its 1 s sleep when the
        // abort comes.
        listAnalysis = std::thread([&] {
            ConRun runner;
            QStringList lines;
            runner.RunConsoleApp(fake, {"-i", m.flvMp3}, &lines);
        });
        std::thread([&] {
            QThread::msleep(300);
            rig.driver.RequestAbort();
        }).detach();
    };
    TConversionJob job = ConversionRig::Mp3JobInto(out.filePath("o"));
    // One job, so the single row's encoder is the only conversion process to end.
    job.jobs = 1;
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    // Joining waits for the analysis to finish, so its mark is written before the check below.
    listAnalysis.join();
    qunsetenv("MARKS");
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Aborted);
    EXPECT_TRUE(QFileInfo::exists(marks + "/" + QFileInfo(m.flvMp3).fileName()))
        << "the list's analysis was ended with the encoder";
    EXPECT_TRUE(ChildProcessIds(QCoreApplication::applicationPid()).isEmpty());
}

TEST(Conversion, BatchOnlyWritesTheScriptAndConvertsNothing)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({m.wav, m.flvMp3});
    TConversionJob job = ConversionRig::Mp3JobInto(out.filePath("o"));
    // With batchOnly the driver writes the script at batchFileName and starts no conversion, so
    // the output folder stays empty and no row starts.
    job.batchOnly = true;
    job.batchFileName = out.filePath("job.bat");
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    EXPECT_TRUE(result.scriptWritten);
    EXPECT_TRUE(FilesIn(out.filePath("o")).isEmpty());
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::NotStarted);
    QFile f(job.batchFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0], "@echo off");
    EXPECT_EQ(lines[4], "set ffmpeg=\"" + ToolLocator(rig.params).GetFFmpegExe() + "\"");
    EXPECT_TRUE(lines[5].startsWith("rem //////// file 1 "));
    EXPECT_TRUE(lines[6].startsWith("%ffmpeg% -y  -i \"" + m.wav + "\""));
    EXPECT_TRUE(lines[8].startsWith("%ffmpeg% -y  -i \"" + m.flvMp3 + "\""));
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "pause");
    // A script-only run performs no after-conversion action.
    EXPECT_EQ(rig.observer.afterAction, 0);
}

TEST(Conversion, MissingEncoderOrUncreatableFolderStopsWithAMessage)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    {
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({m.wav});
        // The configured path, the tools folder and PATH all point to nothing, so ffmpeg cannot be
        // found anywhere; PATH is restored right after the run so later tests find their tools.
        rig.params.ffmpeg = "/nonexistent/ffmpeg";
        rig.params.ToolsDir = "/nonexistent";
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");
        const TConversionResult result =
            rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.path()));
        qputenv("PATH", path);
        EXPECT_TRUE(result.stoppedEarly);
        // The missing-tool message names the download to get, and the run stops before any row
        // starts.
        EXPECT_TRUE(rig.observer.toolMissing.contains("Vorcasta_PORTABLE.zip"));
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::NotStarted);
    }
    {
        // A regular file named "file" sits where the output folder file/sub must be created, so
        // creating the folder fails.
        QFile blocker(out.filePath("file"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({m.wav, m.flvMp3});
        const TConversionResult result =
            rig.driver.actConvertExecute(rows, ConversionRig::Mp3JobInto(out.filePath("file/sub")));
        EXPECT_TRUE(result.stoppedEarly);
        // One warning only, not one per row, and the second row never starts.
        ASSERT_EQ(rig.observer.warnings.size(), 1);
        EXPECT_TRUE(rig.observer.warnings[0].startsWith("Couldn't create directory \""));
        EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::NotStarted);
    }
}

TEST(Conversion, KeepsTheSourceDatesAndRunsTheAfterConversionAction)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    const QString src = out.filePath("dated.wav");
    ASSERT_TRUE(QFile::copy(m.wav, src));
    // WriteFileTimes takes four values; the test expects the third one back as the output's
    // modifySec.
    ASSERT_TRUE(WriteFileTimes(src, {1200000000, 0, 1300000000, 0}));
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({src});
    TConversionJob job = ConversionRig::Mp3JobInto(out.filePath("o"));
    job.keepFileDates = true;
    // The observer is given the same action as the job, and afterAction counts how often that
    // action ran.
    job.encoder.afterConversion = acCloseApplication;
    rig.observer.afterConversion = job.encoder.afterConversion;
    rig.driver.actConvertExecute(rows, job);
    const auto times = ReadFileTimes(out.filePath("o/dated.mp3"));
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->modifySec, 1300000000);
    EXPECT_EQ(rig.observer.afterAction, 1);
}

namespace {

// Six short files of their own, one of them damaged, all named alike in pairs in Rename mode.
struct ParallelCase
{
    const char* name;
    // The number of rows converted at once; maxRunning must reach it.
    int jobs;
};

// An empty fixture that exists only to carry ParallelCase into TEST_P.
class ParallelConversion : public ::testing::TestWithParam<ParallelCase>
{
};

} // namespace

TEST_P(ParallelConversion, EveryRowRightWithLogAndNamesInRowOrder)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir work;
    QStringList inputs;
    // i % 2 picks folder src0 or src1 and i / 2 the name: rows 0 and 1 are song0, 2 and 3 song1, 4
    // and 5 song2; row 3 gets the damaged content under a .wav name.
    for (int i = 0; i < 6; ++i) {
        // Pairs with one base name in two folders: both rows want the same output name at once.
        const QString dir = work.filePath(QString("src%1").arg(i % 2));
        QDir().mkpath(dir);
        inputs << dir + QString("/song%1.wav").arg(i / 2);
        ASSERT_TRUE(QFile::copy(i == 3 ? m.garbageFlv : m.wav, inputs.last()));
    }
    ConversionRig rig;
    const QList<TFileRow> rows = rig.RowsFor(inputs);
    ASSERT_EQ(rows.size(), 6);
    TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("out"));
    job.jobs = GetParam().jobs;
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);

    EXPECT_EQ(result.errorCount, 1);
    // Row 3 fails, every other odd row is the second of its pair and is renamed, and the even rows
    // are plain Ok; song1_001.mp3 is missing from the list below because row 3 fails.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(rig.observer.Outcome(row), row == 3  ? TRowOutcome::Failed
                                             : row % 2 ? TRowOutcome::OkRenamed
                                                       : TRowOutcome::Ok)
            << row;
    // The second of each pair takes the numbered name, whichever encoder ends first.
    EXPECT_EQ(FilesIn(work.filePath("out")),
              QStringList({"song0.mp3", "song0_001.mp3", "song1.mp3", "song2.mp3", "song2_001.mp3"}));
    for (const QString& f : FilesIn(work.filePath("out")))
        EXPECT_NEAR(Seconds(ProbeAudio(work.filePath("out/" + f))), 3.0, 0.2) << f.toStdString();
    const QStringList& log = rig.driver.ErrorLog().Lines();
    ASSERT_GE(log.size(), 4);
    // Row index 3 appears in the log as file no 4, counted from 1.
    EXPECT_EQ(log[3], "File no 4 \"" + inputs[3] + "\" is probably damaged!");
    // With 6 rows and up to 3 jobs, the highest number of rows running at once must equal the job
    // count exactly.
    EXPECT_EQ(rig.observer.maxRunning, std::min(job.jobs, 6));
    // The last progress report must reach 100% even though one row failed.
    EXPECT_EQ(rig.observer.lastProgress.percent, 100);
}

// The test names come from each case's name field, e.g.
// Jobs/ParallelConversion.EveryRowRightWithLogAndNamesInRowOrder/TwoJobs.
INSTANTIATE_TEST_SUITE_P(Jobs, ParallelConversion,
                         ::testing::Values(ParallelCase{"OneJob", 1}, ParallelCase{"TwoJobs", 2},
                                           ParallelCase{"ThreeJobs", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, AbortWithTwoRowsRunningAbortsBothAndStartsNoOther)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir out;
    const QString longWav = out.filePath("src/long.wav");
    QDir().mkpath(out.filePath("src"));
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=900:sample_rate=22050", "-ac", "1", longWav}));
    const QString longWav2 = out.filePath("src/long2.wav");
    ASSERT_TRUE(QFile::copy(longWav, longWav2));
    ConversionRig rig;
    const QList<TFileRow> rows = rig.RowsFor({longWav, longWav2, m.wav, m.flvMp3});
    ASSERT_EQ(rows.size(), 4);
    TConversionJob job = ConversionRig::Mp3JobInto(out.filePath("o"));
    job.jobs = 2;
    // Started before the run, this thread waits up to 30 s (3000 x 10 ms) for six progress
    // updates, enough for both long rows to be encoding, and then aborts.
    std::thread aborter([&] {
        // Both encoders report progress, then Abort.
        for (int i = 0; i < 3000 && rig.observer.progressUpdates < 6; ++i)
            QThread::msleep(10);
        rig.driver.RequestAbort();
    });
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    aborter.join();
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Aborted);
    EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::Aborted);
    EXPECT_EQ(rig.observer.Outcome(2), TRowOutcome::NotStarted);
    EXPECT_EQ(rig.observer.Outcome(3), TRowOutcome::NotStarted);
    // Only inputs 1 and 2 ever started, so no free slot went to row 3 or 4 during the abort.
    EXPECT_EQ(rig.observer.events, QStringList({"input 1", "input 2"}));
    // Partial outputs of both aborted encoders are removed.
    EXPECT_TRUE(FilesIn(out.filePath("o")).isEmpty()) << FilesIn(out.filePath("o")).join(' ').toStdString();
    EXPECT_TRUE(ChildProcessIds(QCoreApplication::applicationPid()).isEmpty());
}

TEST(Conversion, ChapterSplitGivesTheSameFilesWithSeveralJobs)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // Job count -> file name -> duration in tenths of a second.
    QMap<int, QMap<QString, qint64>> outputs;
    for (const int jobs : {1, 3}) {
        QTemporaryDir out;
        ConversionRig rig;
        const QList<TFileRow> rows = rig.RowsFor({m.mkvChapters});
        ASSERT_GT(rows.size(), 2);
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.jobs = jobs;
        rig.driver.actConvertExecute(rows, job);
        for (const QString& f : FilesIn(out.path()))
            outputs[jobs].insert(f, qint64(Seconds(ProbeAudio(out.filePath(f))) * 10));
    }
    EXPECT_FALSE(outputs[1].isEmpty());
    // Running three jobs must give the same names and lengths as running one.
    EXPECT_EQ(outputs[1], outputs[3]);
}

// Each row's streams come from the banner of its own encoder run: no ffmpeg start of its own per
// row. AAC in MPEG-TS is a stream whose bitrate only ffmpeg reads, so its first run stops at the
// banner and runs again with the bitrate a separate analysis would have given.
TEST(Conversion, RowsReadTheirStreamsFromTheirOwnEncoderRun)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir work;
    const QString ts = work.filePath("clip.ts");
    // A 2 s clip with video and AAC at 96k in MPEG-TS, the case named in the comment above.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "testsrc=duration=2:size=160x120", "-f", "lavfi", "-i",
                                  "sine=duration=2", "-c:v", "libx264", "-c:a", "aac", "-b:a", "96k", ts}));
    const QString runs = work.filePath("runs");
    // Every ffmpeg start of both passes goes through this logging wrapper.
    const QString wrapper = WriteLoggingFFmpeg(work.path(), runs);

    QMap<bool, QStringList> encoderRuns;
    QMap<bool, QMap<QString, QString>> bitrates;
    // false: a separate analysis run before each row; true: streams read from the encoder's
    // banner.
    for (const bool fromEncoder : {false, true}) {
        // The log is cleared so each pass counts only its own runs.
        QFile::remove(runs);
        const QString out = work.filePath(fromEncoder ? "banner" : "separate");
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({m.flvMp3, ts});
        for (TFileRow& r : rows)
            r.analysis = {}; // rows as a list file gives them: nothing found when they were added
        rig.params.ffmpeg = wrapper;
        TConversionJob job = ConversionRig::Mp3JobInto(out);
        job.jobs = 1;
        job.encoder.audioBitrate = job.encoder.autoText; // the source's bitrate
        job.streamsFromEncoder = fromEncoder;
        const TConversionResult result = rig.driver.actConvertExecute(rows, job);
        EXPECT_EQ(result.errorCount, 0);
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok);
        EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::Ok);
        QStringList all;
        for (const QStringList& run : LoggedRuns(runs))
            all << run.join(' ');
        // Encoder runs start with -y; the pass's output folder is replaced by OUT so the commands
        // of both passes can be compared.
        for (const QString& run : std::as_const(all))
            if (run.startsWith("-y "))
                encoderRuns[fromEncoder] << QString(run).replace(out, "OUT");
        // The separate mode adds one analysis run per row, i.e. two; the banner mode adds none.
        EXPECT_EQ(all.size() - encoderRuns[fromEncoder].size(), fromEncoder ? 0 : 2)
            << all.join('\n').toStdString();
        for (const QString& f : FilesIn(out))
            bitrates[fromEncoder].insert(f, ProbeAudio(QDir(out).filePath(f)).value("bit_rate"));
    }
    // Separate mode makes 2 encoder runs, banner mode 3: the FLV row's run is the same in both,
    // the TS row's first run differs, and its second run equals the separate mode's command.
    ASSERT_EQ(encoderRuns[false].size(), 2);
    ASSERT_EQ(encoderRuns[true].size(), 3) << "the TS row's first run is redone";
    EXPECT_EQ(encoderRuns[true][0], encoderRuns[false][0]);
    EXPECT_NE(encoderRuns[true][1], encoderRuns[false][1]);
    EXPECT_EQ(encoderRuns[true][2], encoderRuns[false][1]);
    // Both modes must produce the same bitrates for the same two files.
    EXPECT_EQ(bitrates[true], bitrates[false]);
    EXPECT_EQ(bitrates[true].size(), 2);
}

// Adding for a conversion that follows unattended starts no ffmpeg of its own where the encoder's
// banner serves, and the rows use what adding found; commands, outputs, tags and outcomes stay those
// of the order before (full analysis when added, a separate analysis before each row).
TEST(Conversion, UnattendedAddingLeavesTheStreamsToTheEncoderWithTheSameResults)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QStringList files = {m.flvMp3, m.flvAac, m.mkvChapters, m.garbageFlv};
    struct Case
    {
        const char* name;
        std::function<void(EncoderSettings&)> set;
        bool ffmpegWhileAdding; // the command hangs on the streams: adding keeps its ffmpeg view
    };
    const QList<Case> cases = {
        {"mp3 128k", [](EncoderSettings&) {}, false},
        {"mp3 at the source's bitrate", [](EncoderSettings& e) { e.audioBitrate = e.autoText; }, false},
        {"stream copy", [](EncoderSettings& e) { e.outputFormat = kOutputFormatExtract; }, true},
        {"time range",
         [](EncoderSettings& e) {
             // Only the start is set, at 1 s, so the output runs to the end of the source.
             e.timeStart = {true, 0, 0, 1};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<bool, QMap<QString, QString>> commands; // temporary output name -> its last encoder run
        // Mode -> output file name -> its ffprobe values.
        QMap<bool, QMap<QString, QMap<QString, QString>>> outputs;
        QMap<bool, QList<TRowOutcome>> outcomes;
        // Mode -> number of ffmpeg starts that were not encoder runs.
        QMap<bool, int> analyses;
        for (const bool unattended : {false, true}) {
            QTemporaryDir work;
            const QString log = work.filePath("runs");
            ConversionRig rig;
            rig.params.ffmpeg = WriteLoggingFFmpeg(work.path(), log);
            TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("out"));
            c.set(job.encoder);
            job.jobs = 2;
            QList<TFileRow> rows;
            // Only the unattended pass gives the adding code the encoder settings; the other pass
            // adds with nullptr, as before.
            const TAddContext ctx =
                MakeAddContext(rig.params, rig.strings, unattended ? &job.encoder : nullptr);
            for (const QString& f : files) {
                // rig.addRunner is called here instead of RowsFor so the rows are added with this
                // context.
                const std::optional<TPreparedFile> prepared = PrepareFile(f, true, ctx, rig.addRunner);
                ASSERT_TRUE(prepared.has_value());
                for (const TFileRow& r : prepared->rows)
                    rows << r;
            }
            for (TFileRow& r : rows) {
                r.colActive = true;
                // In the attended pass the analysis found while adding is dropped, so each row
                // gets a separate analysis before it converts.
                if (!unattended)
                    r.analysis = {};
            }
            job.streamsFromEncoder = unattended;
            rig.driver.actConvertExecute(rows, job);
            for (const QStringList& run : LoggedRuns(log)) {
                // LoggedRuns skips empty lines, so every run has a first element.
                if (run.first() != "-y")
                    ++analyses[unattended];
                else
                    commands[unattended].insert(run.last(), run.join(' ').replace(work.path(), "WORK"));
            }
            for (int i = 0; i < rows.size(); ++i)
                outcomes[unattended] << rig.observer.Outcome(i);
            for (const QString& f : FilesIn(work.filePath("out")))
                outputs[unattended].insert(f, ProbeAudio(work.filePath("out/" + f)));
        }
        // Only the values are compared, since the keys still hold each pass's own temporary
        // folder.
        EXPECT_EQ(commands[true].values(), commands[false].values());
        EXPECT_EQ(outputs[true], outputs[false]);
        EXPECT_EQ(outcomes[true], outcomes[false]);
        EXPECT_GE(outputs[true].size(), 5);
        // Where the command depends on the streams, the unattended pass may still analyse while
        // adding, but it must start fewer analyses than the attended one.
        if (c.ffmpegWhileAdding)
            EXPECT_LT(analyses[true], analyses[false])
                << "the rows use the analysis made when they were added";
        else
            EXPECT_EQ(analyses[true], 0) << "no ffmpeg start but the encoders'";
    }
}

// Abort while the next row's analysis is still running: the run ends as soon as its encoder has,
// the analysis tool is killed instead of waited for.
TEST(Conversion, AbortDoesNotWaitForPendingAnalyses)
{
    QTemporaryDir work;
    const QString longWav = work.filePath("long.wav");
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=900:sample_rate=22050", "-ac", "1", longWav}));
    const QString slow = work.filePath("slow.wav");
    ASSERT_TRUE(QFile::copy(longWav, slow));
    const QString encoderEnd = work.filePath("encoder-end");
    // The encoder notes when it ended; the analysis of the second file takes 20 s.
    const QString real = ToolLocator(TAppParams()).GetFFmpegExe();
    const QString wrapper = work.filePath("ffmpeg");
    // Encoder runs (-y) go to the real ffmpeg and then write the time in nanoseconds to
    // encoderEnd; a run whose arguments mention "slow" sleeps 20 s; every other run execs the real
    // ffmpeg.
    WriteText(wrapper, QStringLiteral("#!/bin/sh\ncase \"$1\" in\n"
                                      "  -y) '%1' \"$@\"; code=$?; date +%s%N > '%2'; exit $code ;;\n"
                                      "  *) case \"$*\" in *slow*) exec sleep 20 ;; esac ;;\nesac\n"
                                      "exec '%1' \"$@\"\n")
                           .arg(real, encoderEnd));
    ASSERT_TRUE(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ConversionRig rig;
    const QList<TFileRow> rows = rig.RowsFor({longWav, slow});
    ASSERT_EQ(rows.size(), 2);
    rig.params.ffmpeg = wrapper;
    TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("o"));
    job.jobs = 1;
    job.streamsFromEncoder = false; // the next row's analysis is an ffmpeg run of its own
    std::thread aborter([&] {
        // Waits up to 30 s for three progress updates from the first row's encoder.
        for (int i = 0; i < 3000 && rig.observer.progressUpdates < 3; ++i)
            QThread::msleep(10);
        QThread::msleep(300); // the analysis of the next file is under way by now
        rig.driver.RequestAbort();
    });
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    // Taken right after the run returns, to compare with the encoder's end.
    const qint64 returned = QDateTime::currentMSecsSinceEpoch();
    aborter.join();
    EXPECT_TRUE(result.aborted);
    // Dividing by 1000000 turns the nanosecond stamp into milliseconds, the unit of
    // currentMSecsSinceEpoch.
    const qint64 ended = QString::fromLatin1(ReadAll(encoderEnd)).trimmed().toLongLong() / 1000000;
    ASSERT_GT(ended, 0);
    // 100 ms is far below the 20 s the pending analysis would have taken.
    EXPECT_LT(returned - ended, 100) << "the run waited for the pending analysis";
    EXPECT_TRUE(ChildProcessIds(QCoreApplication::applicationPid()).isEmpty());
}
