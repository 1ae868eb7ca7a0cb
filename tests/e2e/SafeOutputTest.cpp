// Outputs that are only kept when they hold audio, names that no other run can take, inputs that
// are never overwritten: real conversions on generated media, a few of them made to fail.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Lists regular, hidden and system files sorted by name, so hidden work files and reserved names
// count as leftovers.
QStringList AllFilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Creates the parent folder and runs ffmpeg with -y, so an existing file is overwritten. EXPECT is
// used because gtest's ASSERT needs a void function; the path is returned even when ffmpeg failed.
QString Make(const QString& path, const QStringList& args)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(RunFfmpegForTest(QStringList{"-y"} + args + QStringList{path})) << path.toStdString();
    return path;
}

// An FLV whose audio tags after the first claim a length of 0: the header and the listing still
// say AAC of the full length, but no frame can be read.
QString MakeFlvWithBrokenTagSizes(const QString& path)
{
    // Ten seconds of AAC in an FLV container; its bytes are read into memory and the temporary
    // file is removed.
    const QString good = Make(path + ".src.flv", {"-f", "lavfi", "-i", "sine=duration=10", "-c:a", "aac"});
    QByteArray d = ReadAll(good);
    QFile::remove(good);
    // The FLV header is 9 bytes and is followed by a 4-byte previous-tag-size field, so the first
    // tag starts at offset 13.
    qsizetype pos = 9 + 4;
    int audioTags = 0;
    // Each tag has an 11-byte header with its type at offset 0 and a 24-bit big-endian data size
    // at offsets 1 to 3, followed by the data and a 4-byte trailing size. The walk stops once
    // fewer than 11 bytes remain.
    while (pos + 11 <= d.size()) {
        const auto byte = [&](qsizetype i) { return quint32(quint8(d[i])); };
        // For example, size bytes 0x00 0x01 0x20 give (1 << 8) | 0x20 = 288.
        const qsizetype size = qsizetype((byte(pos + 1) << 16) | (byte(pos + 2) << 8) | byte(pos + 3));
        // The next offset is taken from the real size before it is zeroed, so the walk still steps
        // over the untouched data.
        const qsizetype next = pos + 11 + size + 4;
        // Type 8 marks an audio tag. The counter only moves for audio tags, because && stops
        // first, and the first audio tag keeps its size.
        if (d[pos] == 8 && ++audioTags > 1)
            d[pos + 1] = d[pos + 2] = d[pos + 3] = 0;
        pos = next;
    }
    WriteText(path, d);
    return path;
}

// Runs /bin/true to the end and returns its process id, so the number names a process that has
// already ended. If the id reads as 0 or less, 999999 is returned.
qint64 EndedProcessId()
{
    QProcess p;
    p.start("/bin/true", {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

// set may be null; when given, it changes the rig or job before the run.
struct FailureCase
{
    const char* name;
    QString input;
    QString outputName;
    std::function<void(ConversionRig&, TConversionJob&)> set;
    const char* reason; // in the log entry's first line
};

// Converts the failing row twice: into an empty folder (nothing may stay behind) and over an earlier
// file with the overwrite rule (it must stay as it was).
void ExpectFailedRow(const FailureCase& c)
{
    // The run with earlier false needs an empty folder afterwards. The run with earlier true must
    // leave the earlier file, under overwrite, with its text unchanged.
    for (const bool earlier : {false, true}) {
        QTemporaryDir out;
        const QString final = out.filePath(c.outputName);
        if (earlier)
            WriteText(final, "earlier");
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({c.input});
        ASSERT_EQ(rows.size(), 1) << c.name;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.output.outputExists = opOverwrite;
        if (c.set)
            c.set(rig, job);
        const TConversionResult result = rig.driver.actConvertExecute(rows, job);
        EXPECT_TRUE(rig.observer.Status(0).startsWith("Error"))
            << c.name << ": " << rig.observer.Status(0).toStdString();
        EXPECT_EQ(result.errorCount, 1) << c.name;
        const QStringList& log = rig.driver.ErrorLog().Lines();
        // The reason is looked for in the fourth log line, so fewer than four lines ends this
        // case.
        ASSERT_GE(log.size(), 4) << c.name;
        EXPECT_TRUE(log[3].contains(c.reason)) << c.name << ": " << log[3].toStdString();
        // AllFilesIn counts hidden files too, so a stray work file fails this check as well.
        EXPECT_EQ(AllFilesIn(out.path()), earlier ? QStringList{c.outputName} : QStringList{}) << c.name;
        if (earlier)
            EXPECT_EQ(ReadAll(final), "earlier") << c.name;
    }
}

} // namespace

TEST(SafeOutput, ARowIsOkOnlyWhenItsOutputHoldsAudio)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir src;
    const QString damaged = MakeFlvWithBrokenTagSizes(src.filePath("broken.flv"));
    const QString videoOnly =
        Make(src.filePath("picture.mp4"), {"-f", "lavfi", "-i", "testsrc=duration=2:size=160x120"});
    const char* noAudio = "no audio was written";
    // Four cases each end with an output that holds no audio and share one reason; an input
    // without an audio stream gets its own reason. /bin/true as the encoder exits with success and
    // writes nothing, so a good exit code alone must not make a row Ok.
    const FailureCase cases[] = {
        {"damaged flv to mp3", damaged, "broken.mp3", nullptr, noAudio},
        {"damaged flv extracted", damaged, "broken.m4a",
         [](ConversionRig&, TConversionJob& j) { j.encoder.outputFormat = kOutputFormatExtract; }, noAudio},
        {"range past the end", m.wav, "tone.mp3",
         [](ConversionRig&, TConversionJob& j) {
             j.encoder.timeStart = {true, 0, 0, 10, 0};
         },
         noAudio},
        {"encoder that writes nothing", m.wav, "tone.mp3",
         [](ConversionRig& r, TConversionJob&) { r.params.ffmpeg = "/bin/true"; }, noAudio},
        {"video only", videoOnly, "picture.mp3", nullptr, "has no audio stream"},
    };
    for (const FailureCase& c : cases)
        ExpectFailedRow(c);
}

// A 60-second WAV is far larger than the 256 KiB tmpfs, so the encoder runs out of room partway
// through.
TEST(SafeOutput, AFullDiskIsAnErrorAndLeavesNoCutFile)
{
    QTemporaryDir work;
    const QString longWav = Make(work.filePath("long.wav"), {"-f", "lavfi", "-i", "sine=duration=60"});
    const QString disk = work.filePath("disk");
    QDir().mkpath(disk);
    // A small file system of its own where the test may mount one; else a file-size limit makes
    // every write past it fail as a full disk would.
    QProcess mount;
    // Mounting usually needs privileges. The mount counts only when it ends normally with exit
    // code 0 within ten seconds; otherwise the file-size limit path is used.
    mount.start("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", disk});
    const bool mounted =
        mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    // The case is used only for its reason text.
    const FailureCase c{"full disk", longWav, "long.mp3", nullptr, "disk is full"};
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({longWav});
    TConversionJob job = ConversionRig::Mp3JobInto(disk);
    TConversionResult result;
    QStringList left;
    if (mounted) {
        result = rig.driver.actConvertExecute(rows, job);
        left = AllFilesIn(disk);
        // The folder is listed before unmounting, so the listing shows what the run left on the
        // tmpfs.
        QProcess::execute("umount", {disk});
    } else {
        WithFullDisk(100000, [&] {
            result = rig.driver.actConvertExecute(rows, job);
            return true;
        });
        left = AllFilesIn(disk);
    }
    EXPECT_EQ(result.errorCount, 1) << (mounted ? "tmpfs" : "file-size limit");
    EXPECT_TRUE(rig.observer.Status(0).startsWith("Error"));
    const QStringList& log = rig.driver.ErrorLog().Lines();
    ASSERT_GE(log.size(), 4);
    EXPECT_TRUE(log[3].contains(c.reason)) << log[3].toStdString();
    // The system's error text differs by path: ENOSPC reads "No space left on device" and EFBIG
    // reads "File too large".
    EXPECT_TRUE(
        rig.driver.ErrorLog().Text().contains(mounted ? "No space left on device" : "File too large"));
    // ffmpeg's startup banner includes "built with" lines, and the log must not carry them.
    EXPECT_FALSE(rig.driver.ErrorLog().Text().contains("built with"));
    EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString();
}

// The disk fills up after the encoder has written its file and before the tags go in: the row fails
// with the reason in the log, and the output is the encoder's file, whole.
TEST(SafeOutput, ATagStepOnAFullDiskFailsTheRowAndKeepsTheEncodersFile)
{
    // A 1 MiB file system; where none can be mounted, the test is skipped, not failed.
    const SmallDisk disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.Reason().toStdString();
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty());
    QTemporaryDir work;
    const QString encoded = work.filePath("encoded.mp3");
    // An encoder that, once done, keeps a copy of what it wrote and then fills its output's disk.
    const QString wrapper = work.filePath("ffmpeg-then-fill");
    // The wrapper runs the real ffmpeg and keeps its exit code. It takes the last argument under
    // $DISK as the output, copies it to $ENCODED, then fills the disk with whole 4096-byte blocks
    // and after that single bytes. It exits with ffmpeg's code, so the encode itself looks
    // successful.
    WriteText(wrapper, QStringLiteral("#!/bin/sh\n"
                                      "\"$FFMPEG\" \"$@\"\n"
                                      "code=$?\n"
                                      "for a in \"$@\"; do case \"$a\" in \"$DISK\"/*) out=$a;; esac; done\n"
                                      "if [ -n \"$out\" ]; then\n"
                                      "  cp \"$out\" \"$ENCODED\"\n"
                                      "  dd if=/dev/zero of=\"$DISK/filler\" bs=4096 2>/dev/null\n"
                                      "  dd if=/dev/zero of=\"$DISK/filler2\" bs=1 2>/dev/null\n"
                                      "fi\n"
                                      "exit $code\n"));
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The wrapper reads these variables from the environment it inherits. qputenv changes this
    // test process's environment, so they stay set for later tests in the same process.
    qputenv("FFMPEG", ffmpeg.toLocal8Bit());
    qputenv("DISK", disk.Path().toLocal8Bit());
    qputenv("ENCODED", encoded.toLocal8Bit());

    ConversionRig rig;
    rig.params.ffmpeg = wrapper;
    const QList<TFileRow> rows = rig.RowsFor({MediaFixtures::Get().wav});
    ASSERT_EQ(rows.size(), 1);
    TConversionJob job = ConversionRig::Mp3JobInto(disk.Path());
    job.tags.tagMode = kTagAddCustom;
    job.tags.artist = "Typed";
    // A 6000-character comment makes the tag step need room that the filled disk no longer has.
    job.tags.comment = QString(6000, QChar('c')); // the tag needs more room than a block
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    const QStringList left = AllFilesIn(disk.Path());
    // The output takes the WAV fixture's complete base name with an .mp3 extension.
    const QByteArray output =
        ReadAll(disk.Path() + "/" + QFileInfo(MediaFixtures::Get().wav).completeBaseName() + ".mp3");

    // The whole untagged file is kept under its name: a warning of its row, not a failure.
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::OkWarnings) << disk.Kind().toStdString();
    // Errors count 0 because the failed tag step is reported as a warning of its row.
    EXPECT_EQ(result.errorCount, 0);
    const QString log = rig.driver.ErrorLog().Text();
    EXPECT_TRUE(log.contains("the tags could not be written")) << log.toStdString();
    EXPECT_TRUE(log.contains("No space left on device")) << log.toStdString();
    ASSERT_FALSE(ReadAll(encoded).isEmpty());
    // The output must equal the encoder's file byte for byte, so the failed tag step left no
    // partial change.
    EXPECT_TRUE(output == ReadAll(encoded))
        << "output " << output.size() << " bytes, the encoder wrote " << ReadAll(encoded).size();
    // Hidden work files start with ".vorcasta", and none may remain after the failed tag step.
    EXPECT_EQ(left.filter(".vorcasta").size(), 0) << left.join(" ").toStdString();
}

TEST(SafeOutput, LeftoversOfAKilledRunGoWhenTheOutputIsWrittenAgain)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString dead = QString::number(EndedProcessId());
    struct Case
    {
        const char* name;
        QStringList leftovers;
        QStringList after;
        const char* status;
    };
    // A killed run leaves its hidden file and the empty reservation of the final name; a running
    // one (process 1 stands for it) keeps both.
    const Case cases[] = {
        {"killed run", {".vorcasta-" + dead + "-tone.mp3"}, {"tone.mp3"}, ""},
        {"killed and running run",
         {".vorcasta-" + dead + "-tone.mp3", ".vorcasta-1-tone.mp3"},
         {".vorcasta-1-tone.mp3", "tone.mp3"},
         "Skipped"},
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        // Every case starts with an empty final name next to the hidden leftovers.
        WriteText(out.filePath("tone.mp3"), "");
        for (const QString& name : c.leftovers)
            WriteText(out.filePath(name), "cut");
        ConversionRig rig;
        QList<TFileRow> rows = rig.RowsFor({m.wav});
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        // With opSkip, only the killed-run case converts: its empty status and the MP3 probe show
        // that a dead run's empty reservation is not treated as an existing output. Next to a live
        // run's file, the row is skipped and both files stay.
        job.output.outputExists = opSkip;
        rig.driver.actConvertExecute(rows, job);
        EXPECT_EQ(rig.observer.Status(0), c.status) << c.name;
        EXPECT_EQ(AllFilesIn(out.path()), c.after) << c.name;
        if (QString(c.status).isEmpty())
            EXPECT_EQ(ProbeAudio(out.filePath("tone.mp3")).value("codec_name"), "mp3") << c.name;
    }
}

TEST(SafeOutput, TwoRunsIntoOneFolderAtOnceLoseNothing)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir work;
    QStringList inputs;
    for (int i = 0; i < 5; ++i) {
        inputs << work.filePath(QString("src/song%1.wav").arg(i));
        QDir().mkpath(work.filePath("src"));
        ASSERT_TRUE(QFile::copy(m.wav, inputs.last()));
    }
    ConversionRig first, second;
    // Both rigs take the same five inputs into one folder, so every output name is wanted twice.
    QList<TFileRow> rowsA = first.RowsFor(inputs), rowsB = second.RowsFor(inputs);
    const TConversionJob job = ConversionRig::Mp3JobInto(work.filePath("out"));
    std::thread a([&] { first.driver.actConvertExecute(rowsA, job); });
    std::thread b([&] { second.driver.actConvertExecute(rowsB, job); });
    a.join();
    b.join();
    const QStringList files = AllFilesIn(work.filePath("out"));
    // Ten files means each run found its own name for every row, with no overwrite and no
    // leftover.
    EXPECT_EQ(files.size(), 10) << files.join(" ").toStdString();
    for (const QString& f : files)
        EXPECT_NEAR(ProbeAudio(work.filePath("out/" + f)).value("duration").toDouble(), 3.0, 0.2)
            << f.toStdString();
    for (const ConversionRig* rig : {&first, &second})
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(IsConverted(rig->observer.Outcome(row))) << rig->observer.Status(row).toStdString();
}

TEST(SafeOutput, AnInputOfTheJobIsNeverOverwritten)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir dir;
    const QString flv = dir.filePath("a.flv");
    ASSERT_TRUE(QFile::copy(m.flvMp3, flv));
    // a.flv and a.mp3 both map to a.mp3 in their own folder, which is an input of the job.
    const QString mp3 = Make(dir.filePath("a.mp3"), {"-i", m.wav});
    const QByteArray mp3Bytes = ReadAll(mp3);
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({flv, mp3});
    TConversionJob job = ConversionRig::Mp3JobInto(dir.path());
    job.output.outDirMode = kOutDirSameAsInput;
    job.output.outputExists = opOverwrite;
    const TConversionResult result = rig.driver.actConvertExecute(rows, job);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(ReadAll(mp3), mp3Bytes);
    // Neither row may write a.mp3, so the first takes a_001.mp3 and the second, finding that
    // taken, a_002.mp3. The log names the input as the reason.
    EXPECT_EQ(AllFilesIn(dir.path()), QStringList({"a.flv", "a.mp3", "a_001.mp3", "a_002.mp3"}));
    EXPECT_EQ(rig.observer.Status(0), rig.strings.Main.OK_Renamed);
    EXPECT_EQ(rig.observer.Status(1), rig.strings.Main.OK_Renamed);
    EXPECT_TRUE(rig.driver.ErrorLog().Text().contains("\"" + mp3 + "\" is an input of this job"));

    // A hard link of the input named as the output file is the input all the same.
    const QString link = dir.filePath("h.mp3");
    // A hard link is a second name for the same file, so writing through h.mp3 would change a.mp3.
    ASSERT_EQ(::link(mp3.toUtf8().constData(), link.toUtf8().constData()), 0);
    rig.params.RunParams.bAutoConvert = true;
    // The run is pointed at h.mp3 with overwrite. Because that name is the input's own file, the
    // output goes to h_001.mp3 and both names keep the original bytes.
    rig.params.RunParams.OutFile = link;
    rig.params.RunParams.bOverwriteParams = true;
    rig.params.RunParams.Overwrite = opOverwrite;
    QList<TFileRow> single = rig.RowsFor({mp3});
    rig.driver.actConvertExecute(single, job);
    EXPECT_EQ(ReadAll(mp3), mp3Bytes);
    EXPECT_EQ(ReadAll(link), mp3Bytes);
    EXPECT_EQ(ProbeAudio(dir.filePath("h_001.mp3")).value("codec_name"), "mp3");
}

TEST(SafeOutput, AScriptNeverWritesTwoJobsToOneName)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir dir;
    const QString flv = dir.filePath("src/talk.flv");
    QDir().mkpath(dir.filePath("src"));
    ASSERT_TRUE(QFile::copy(m.flvAac, flv));
    const QString m4a = Make(dir.filePath("src/talk.m4a"), {"-i", m.flvAac, "-vn", "-c:a", "copy"});
    ConversionRig rig;
    QList<TFileRow> rows = rig.RowsFor({flv, m4a});
    TConversionJob job = ConversionRig::Mp3JobInto(dir.filePath("o"));
    job.output.outputExists = opOverwrite;
    // batchOnly writes a script instead of converting.
    job.batchOnly = true;
    job.batchFileName = dir.filePath("job.sh");
    ASSERT_TRUE(rig.driver.actConvertExecute(rows, job).scriptWritten);
    const QString script = QString::fromUtf8(ReadAll(job.batchFileName));
    // Both rows map to o/talk.mp3; the script gives the second row talk_001.mp3, with each path
    // single-quoted at the end of its line.
    EXPECT_TRUE(script.contains("'" + dir.filePath("o/talk.mp3") + "'\n")) << script.toStdString();
    EXPECT_TRUE(script.contains("'" + dir.filePath("o/talk_001.mp3") + "'\n")) << script.toStdString();
    EXPECT_TRUE(AllFilesIn(dir.filePath("o")).isEmpty()); // a script reserves nothing on disk

    // A folder that does not exist makes writing the script fail.
    job.batchFileName = "/nodir/x.bat";
    rig.driver.actConvertExecute(rows, job);
    ASSERT_EQ(rig.observer.warnings.size(), 1);
    EXPECT_TRUE(rig.observer.warnings[0].startsWith("The script could not be written: \"/nodir/x.bat\""))
        << rig.observer.warnings[0].toStdString();
    // A script that cannot be written is reported as a single warning, not as a start failure.
    EXPECT_TRUE(rig.observer.startFailures.isEmpty());
}
