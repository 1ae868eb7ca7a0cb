// vorcasta-cli -mirror as a black box: a generated tree of small files kept in step, runs killed at
// random moments, refused folders and states. Encoder starts are counted by a stand-in ffmpeg that
// notes every run writing one of our hidden outputs, then runs the real one.
#include "MediaFixtures.h"
#include "SmallDisk.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every field starts at -1, so a count whose JSON line never arrived, or a run that did not exit
// normally, cannot be mistaken for a real zero.
struct MirrorResult
{
    int exitCode = -1;
    int converted = -1;
    int unchanged = -1;
    int adopted = -1;
    int pruned = -1;
    QString err;
};

class Mirror : public ::testing::Test
{
  protected:
    // Copies vorcasta-cli into its own temporary folder, writes Vorcasta.ini beside it, and builds
    // a shell wrapper around the ffmpeg found on PATH. The source and target folders are only
    // named here; the tests create them.
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_work.isValid());
        m_exe = m_program.filePath("vorcasta-cli");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORCASTA_BIN_DIR "/vorcasta-cli"), m_exe));
        QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(m_program.filePath("Vorcasta.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n");
        ini.close();
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        // Without an ffmpeg on PATH the wrapper has nothing to exec, so every test fails in SetUp.
        ASSERT_FALSE(ffmpeg.isEmpty());
        m_counter = m_work.filePath("encoder-starts");
        m_wrapper = m_work.filePath("ffmpeg");
        QFile wrapper(m_wrapper);
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        // The script scans its arguments. At the first one containing "/.vorcasta-" it appends one
        // line to the counter and stops scanning, so a run counts once even if several arguments
        // match. It then replaces itself with the real ffmpeg, passing all arguments unchanged.
        // Runs that write no such path add nothing.
        wrapper.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in */.vorcasta-*) echo x >> '%1'; "
                           "break;; esac; done\nexec '%2' \"$@\"\n")
                .arg(m_counter, ffmpeg)
                .toUtf8());
        wrapper.close();
        // Owner-execute is required for the script to be started as ffmpeg.
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_source = m_work.filePath("library");
        m_target = m_work.filePath("phone");
    }

    // Two small sources, one tagged and one without tags, copied into nested folders with blanks
    // and letters beyond ASCII in their names.
    void MakeTree(int count)
    {
        // Both clips last 0.3 s. The FLAC carries a non-ASCII artist and the title Song; the WAV
        // has no tags at all.
        const QString tagged = m_work.filePath("tagged.flac");
        const QString plain = m_work.filePath("plain.wav");
        ASSERT_TRUE(
            RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.3", "-metadata",
                              "artist=Zoë Ünder", "-metadata", "title=Song", "-c:a", "flac", tagged}));
        ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=660:duration=0.3", plain}));
        // Even indices get the tagged FLAC and odd ones the WAV, so with three tracks, 0 and 2 are
        // tagged and 1 is not.
        for (int i = 0; i < count; ++i)
            AddSource(i, i % 2 == 0 ? tagged : plain);
    }

    // The index spreads files over folders by i%3, i%4 and i%2, and the copy keeps the suffix of
    // the file it copies. For example, i=7 from a WAV lands in "Artist 1 ż/Album 3/Disc 1/track
    // 007 – ü.wav".
    QString AddSource(int i, const QString& from)
    {
        const QString folder =
            QStringLiteral("%1/Artist %2 ż/Album %3/Disc %4").arg(m_source).arg(i % 3).arg(i % 4).arg(i % 2);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = QStringLiteral("%1/track %2 – ü.%3")
                                 .arg(folder)
                                 .arg(i, 3, 10, QChar('0'))
                                 .arg(QFileInfo(from).suffix());
        EXPECT_TRUE(QFile::copy(from, path));
        return path;
    }

    // Cuts the source-root prefix, drops everything after the last dot and adds .mp3 under the
    // target. So library/A/x.wav maps to phone/A/x.mp3. This only matches default naming with mp3
    // output.
    QString OutputOf(const QString& source) const
    {
        const QString relative = source.mid(m_source.size());
        return m_target + relative.left(relative.lastIndexOf('.')) + ".mp3";
    }

    QStringList Sources() const { return Files(m_source, false); }

    // Paths come back absolute and sorted, so two listings compare equal whatever order the
    // iterator walks in. QDir::Filter(0) adds no flag, which leaves dot files such as the state
    // database and hidden outputs out unless hidden is true.
    static QStringList Files(const QString& folder, bool hidden)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | (hidden ? QDir::Hidden : QDir::Filter(0)),
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    // Extra arguments are appended after the defaults; tests that change -format or -jobs pass a
    // second copy of the flag later in the list.
    QStringList MirrorArgs(const QStringList& more = {}) const
    {
        return QStringList{"-mirror=" + m_source,  "-outdir=" + m_target,
                           "-format=mp3",          "-json",
                           "-ffmpeg=" + m_wrapper, "-jobs=2"} +
               more;
    }

    // Every start reuses the one m_process, so a caller must let the previous run finish before
    // starting another.
    QProcess* Start(const QStringList& args)
    {
        m_process.setWorkingDirectory(m_work.path());
        m_process.start(m_exe, args);
        return &m_process;
    }

    MirrorResult RunMirror(const QStringList& more = {}) { return RunWith(MirrorArgs(more)); }

    // Waits up to 110 s and parses stdout one line per JSON object. Lines that are not JSON give
    // empty objects and match neither type; if a type repeats, its last line wins.
    MirrorResult RunWith(const QStringList& args)
    {
        Start(args);
        m_process.waitForFinished(110000);
        MirrorResult result;
        result.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        result.err = QString::fromUtf8(m_process.readAllStandardError());
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value("type") == "summary")
                result.converted = o.value("converted").toInt();
            if (o.value("type") == "mirror") {
                result.unchanged = o.value("unchanged").toInt();
                result.adopted = o.value("adopted").toInt();
                result.pruned = o.value("pruned").toInt();
            }
        }
        return result;
    }

    // A missing counter file means no encoder ever wrote a hidden output, which is read as zero
    // starts.
    int EncoderStarts() const
    {
        QFile f(m_counter);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

    QTemporaryDir m_program;
    QTemporaryDir m_work;
    QString m_exe;
    QString m_wrapper;
    QString m_counter;
    QString m_source;
    QString m_target;
    QProcess m_process;
};

// setFileTime needs an open file, hence the ReadWrite open. A failing ASSERT here returns only
// from this helper, not from the test.
void SetModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Uses the ffmpeg on PATH rather than the wrapper, so checking outputs never adds to the start
// count. Clean means a normal exit, code 0 and nothing logged at error level.
bool DecodesCleanly(const QString& file)
{
    QProcess p;
    p.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
}

} // namespace

TEST_F(Mirror, ConvertsOnlyWhatIsNewOrChangedAndPrunesOnlyItsOwnOutputs)
{
    constexpr int kFiles = 24;
    MakeTree(kFiles);
    const MirrorResult first = RunMirror({"-bitrate=32"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.converted, kFiles);
    for (const QString& source : Sources())
        EXPECT_GT(QFileInfo(OutputOf(source)).size(), 0) << source.toStdString();

    // The same arguments from a file, as the user unit gives them: one a line, taken as they are.
    const QString argsFile = m_work.filePath("mirror.conf");
    QFile conf(argsFile);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The comment line and the blank line must be skipped for this run to behave like the one
    // given the same flags directly.
    conf.write(("# my phone\n\n" + MirrorArgs({"-bitrate=32"}).join("\n") + "\n").toUtf8());
    conf.close();
    const MirrorResult second = RunWith({"-args=" + argsFile});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.converted, 0);
    EXPECT_EQ(second.unchanged, kFiles);
    // Still 24: the run from the arguments file started no encoder at all.
    EXPECT_EQ(EncoderStarts(), kFiles);

    // A lost state: the outputs already there are taken over, none converted again or doubled.
    ASSERT_TRUE(QFile::remove(m_target + "/.vorcasta-mirror.db"));
    const MirrorResult lost = RunMirror({"-bitrate=32"});
    EXPECT_EQ(lost.exitCode, 0) << lost.err.toStdString();
    EXPECT_EQ(lost.converted, 0);
    EXPECT_EQ(lost.adopted, kFiles);

    const QStringList sources = Sources();
    // Five seconds ahead, so the new time differs from the recorded one even where timestamps are
    // coarse.
    const QDateTime later = QDateTime::currentDateTime().addSecs(5);
    // Three touched files plus two added make five conversions. Unchanged is 24 - 3 = 21, because
    // new files are not counted as unchanged.
    for (int i : {0, 7, 13})
        SetModified(sources[i], later);
    // Index 100 puts the copy in Artist 1 ż/Album 0/Disc 0 (100%3, 100%4, 100%2), and 101 in
    // Artist 2 ż/Album 1/Disc 1.
    const QString added1 = AddSource(100, sources[0]);
    const QString added2 = AddSource(101, sources[1]);
    const MirrorResult changed = RunMirror({"-bitrate=32"});
    EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.converted, 5);
    EXPECT_EQ(changed.unchanged, kFiles - 3);
    EXPECT_GT(QFileInfo(OutputOf(added1)).size(), 0);
    EXPECT_GT(QFileInfo(OutputOf(added2)).size(), 0);

    // Files the mirror did not write stay, also one under a name a pruned source had.
    const QString foreign = m_target + "/foreign.mp3";
    QFile(foreign).open(QIODevice::WriteOnly);
    // Sources() is listed again after the additions, so indices 3 and 4 refer to the current
    // sorted list.
    const QString removed1 = Sources()[3];
    const QString removed2 = Sources()[4];
    ASSERT_TRUE(QFile::remove(removed1));
    ASSERT_TRUE(QFile::remove(removed2));
    // This snapshot, minus exactly the two pruned outputs, must equal the listing afterwards. Any
    // other deletion or any new file fails the comparison.
    const QStringList outputsBefore = Files(m_target, false);
    const MirrorResult pruned = RunMirror({"-bitrate=32", "-prune=on"});
    EXPECT_EQ(pruned.exitCode, 0) << pruned.err.toStdString();
    EXPECT_EQ(pruned.converted, 0);
    EXPECT_EQ(pruned.pruned, 2);
    QStringList expected = outputsBefore;
    expected.removeOne(OutputOf(removed1));
    expected.removeOne(OutputOf(removed2));
    EXPECT_EQ(Files(m_target, false), expected);
    EXPECT_TRUE(QFileInfo::exists(foreign));

    // A new bitrate re-encodes every output: 24 - 2 removed + 2 added = 24. The file list stays
    // the same, so outputs are replaced under their own names.
    const MirrorResult bitrate = RunMirror({"-bitrate=48"});
    EXPECT_EQ(bitrate.exitCode, 0) << bitrate.err.toStdString();
    EXPECT_EQ(bitrate.converted, kFiles);
    EXPECT_EQ(Files(m_target, false), expected);
}

TEST_F(Mirror, RunsKilledAtAnyMomentLeaveNoPartialAndConvertNothingTwice)
{
    constexpr int kFiles = 20;
    constexpr int kKills = 10;
    MakeTree(kFiles);
    // A fixed seed makes the kill moments repeat from run to run.
    QRandomGenerator random(36);
    for (int kill = 0; kill < kKills; ++kill) {
        Start(MirrorArgs());
        ASSERT_TRUE(m_process.waitForStarted(10000));
        // bounded(900) yields 0 to 899, so each run is killed between 200 and 1099 ms after it
        // starts.
        QThread::msleep(200 + random.bounded(900));
        // On Unix, kill() sends SIGKILL, so the program gets no chance to clean up.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    MirrorResult done;
    // done starts at -1, so at least one run happens, and the loop stops at the first exit code 0,
    // within three runs.
    for (int run = 0; run < 3 && done.exitCode != 0; ++run)
        done = RunMirror();
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(RunMirror().converted, 0);

    const QStringList sources = Sources();
    QStringList outputs;
    for (const QString& source : sources)
        outputs << OutputOf(source);
    outputs.sort();
    // The state database must sit beside the outputs. The list is sorted again below, so
    // prepending it here does not matter.
    outputs.prepend(m_target + "/.vorcasta-mirror.db");
    QStringList found = Files(m_target, true);
    // SQLite's -wal and -shm side files may or may not remain, so they are left out of the
    // comparison.
    found.removeIf([](const QString& f) { return f.endsWith("-wal") || f.endsWith("-shm"); });
    // 21 entries: 20 outputs and the database.
    EXPECT_EQ(found.size(), kFiles + 1);
    std::sort(outputs.begin(), outputs.end());
    std::sort(found.begin(), found.end());
    // No hidden leftover, no numbered double.
    EXPECT_EQ(found.join('\n').toStdString(), outputs.join('\n').toStdString());
    for (const QString& source : sources)
        EXPECT_TRUE(DecodesCleanly(OutputOf(source))) << source.toStdString();
    // Each killed run may lose the files its two encoders were writing; nothing finished runs again.
    EXPECT_LE(EncoderStarts(), kFiles + kKills * 2);
}

TEST_F(Mirror, FoldersInsideEachOtherAndANewerStateAreRefusedBeforeAnything)
{
    MakeTree(2);
    // One target lies inside the source and the other, the work folder, contains it. Both must
    // exit with code 2 and mention "inside".
    const QStringList nested{m_source + "/phone", m_work.path()};
    for (const QString& target : nested) {
        Start({"-mirror=" + m_source, "-outdir=" + target, "-ffmpeg=" + m_wrapper});
        m_process.waitForFinished(30000);
        EXPECT_EQ(m_process.exitCode(), 2) << target.toStdString();
        EXPECT_TRUE(m_process.readAllStandardError().contains("inside")) << target.toStdString();
    }
    // Refused before anything: even the target folder inside the source was never created.
    EXPECT_FALSE(QFileInfo::exists(m_source + "/phone"));
    EXPECT_EQ(EncoderStarts(), 0);

    ASSERT_EQ(RunMirror().exitCode, 0);
    const QString db = m_target + "/.vorcasta-mirror.db";
    QProcess sqlite;
    // Needs the sqlite3 tool. Only finishing is asserted; setting user_version to 99 marks the
    // state as written by a later schema.
    sqlite.start("sqlite3", {db, "PRAGMA user_version=99"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    // Removing one output gives the refused run real work, so a late version check would show up
    // as an extra encoder start.
    QFile(OutputOf(Sources().first())).remove();
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const MirrorResult refused = RunMirror();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("newer version")) << refused.err.toStdString();
    // Two starts, both from the earlier run that converted the two files.
    EXPECT_EQ(EncoderStarts(), 2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(Mirror, NamesFromTagsInPlainRunsScriptsAndMirrors)
{
    MakeTree(3); // tracks 0 and 2 tagged alike, 1 without tags
    const QStringList sources = Sources();
    const QString pattern = "%artist%/%album%/%track% %title%";
    const QString plainOut = m_work.filePath("plain");
    Start(QStringList{"-autoconvert", "-name=" + pattern, "-outdir=" + plainOut, "-format=mp3"} + sources);
    ASSERT_TRUE(m_process.waitForFinished(60000));
    ASSERT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
    const QString untagged = QFileInfo(sources[1]).completeBaseName();
    // Missing tags become Unknown, a missing title falls back to the file's base name, and %track%
    // gives 00. The two tagged tracks resolve to the same name, so the second gets _001. The
    // sorting works out: U before Z, and '.' before '_'.
    const QStringList expected{plainOut + "/Unknown/Unknown/00 " + untagged + ".mp3",
                               plainOut + "/Zoë Ünder/Unknown/00 Song.mp3",
                               plainOut + "/Zoë Ünder/Unknown/00 Song_001.mp3"};
    EXPECT_EQ(Files(plainOut, true), expected);

    const QString script = m_work.filePath("job.sh");
    // A different output folder keeps these names from colliding with the files already in
    // plainOut, so the script must show the same unnumbered and _001 names.
    Start(QStringList{"-savebat=" + script, "-name=" + pattern, "-outdir=" + plainOut + "2", "-format=mp3"} +
          sources);
    ASSERT_TRUE(m_process.waitForFinished(60000));
    QFile text(script);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(body.contains("Zoë Ünder/Unknown/00 Song_001.mp3")) << body.toStdString();
    EXPECT_TRUE(body.contains("Unknown/Unknown/00 " + untagged + ".mp3")) << body.toStdString();

    const MirrorResult first = RunMirror({"-name=%artist%/%title%"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.converted, 3);
    EXPECT_EQ(Files(m_target, false),
              QStringList({m_target + "/Unknown/" + untagged + ".mp3", m_target + "/Zoë Ünder/Song.mp3",
                           m_target + "/Zoë Ünder/Song_001.mp3"}));
    // A second run with the same pattern converts nothing, so names resolved from tags stay
    // matched to their sources.
    EXPECT_EQ(RunMirror({"-name=%artist%/%title%"}).converted, 0);
}

namespace {

// Polls every 100 ms, up to seconds*10 times, and returns true at the first success. Time spent
// inside done() is not counted.
bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

TEST_F(Mirror, WatchConvertsFilesOnceSettledPrunesAndCatchesUpAfterAStop)
{
    MakeTree(2);
    const QStringList sources = Sources();
    const QStringList watchArgs = MirrorArgs({"-watch", "-settle=2", "-prune=on"});
    Start(watchArgs);
    // The watch run first catches up on the two existing sources.
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo(OutputOf(sources[0])).size() > 0 && QFileInfo(OutputOf(sources[1])).size() > 0;
    }));

    // Written in pieces over three seconds, with pauses shorter than the settling time.
    const QString whole = m_work.filePath("whole.wav");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=330:duration=2", whole}));
    QFile from(whole);
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    const QByteArray bytes = from.readAll();
    const QString slow = m_source + "/Slow ł/slow.wav";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(slow).path()));
    QFile to(slow);
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    constexpr int kPieces = 6;
    // Piece i spans bytes [i*n/6, (i+1)*n/6). With n=100 that gives 0-16, 16-33, 33-50, 50-66,
    // 66-83 and 83-100, so every byte is written once. Six 500 ms pauses take about 3 s, each
    // shorter than the 2 s settle.
    for (int i = 0; i < kPieces; ++i) {
        to.write(bytes.mid(i * bytes.size() / kPieces,
                           (i + 1) * bytes.size() / kPieces - i * bytes.size() / kPieces));
        // Flushing makes each piece reach the file, so the watcher sees it grow between pauses.
        to.flush();
        QThread::msleep(500);
    }
    to.close();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(OutputOf(slow)).size() > 0; }));
    // The extra wait lets a second conversion of the slow file show up. Three starts means two for
    // the initial files and one for the slow file.
    QThread::msleep(3000);
    EXPECT_EQ(EncoderStarts(), 3);
    EXPECT_TRUE(DecodesCleanly(OutputOf(slow)));

    ASSERT_TRUE(QFile::remove(sources[0]));
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(OutputOf(sources[0])); }));
    m_process.terminate();
    ASSERT_TRUE(m_process.waitForFinished(30000));
    // terminate() sends SIGTERM, and 143 is 128 + 15.
    EXPECT_EQ(m_process.exitCode(), 143);

    // Changes made while nothing watched are caught up at the start.
    const QString added = AddSource(7, sources[1]);
    Start(watchArgs);
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(OutputOf(added)).size() > 0; }));
    m_process.terminate();
    ASSERT_TRUE(m_process.waitForFinished(30000));
    // Four: the three from before plus the added file. The catch-up at start encoded nothing else.
    EXPECT_EQ(EncoderStarts(), 4);
    // No hidden work file with a digit after ".vorcasta-" may remain once the watcher stops.
    EXPECT_TRUE(Files(m_target, true)
                    .filter("/.vorcasta-")
                    .filter(QRegularExpression("\\.vorcasta-[0-9]"))
                    .isEmpty());
}

TEST_F(Mirror, AFullDiskStopsTheRunWithItsStateKept)
{
    // A 4 MiB disk; the test is skipped where it cannot be mounted.
    const SmallDisk disk(4 * 1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    // Only the target moves onto the small disk; the sources stay in the work folder.
    m_target = disk.Path() + "/phone";
    MakeTree(4);
    ASSERT_EQ(RunMirror({"-format=wav"}).converted, 4);
    // Six copies of the first source make 10 sources.
    for (int i = 10; i < 16; ++i)
        AddSource(i, Sources().first());
    // Room for the state and about one output of the six.
    ASSERT_TRUE(disk.FillToTheBrim());
    const QString filler = disk.Path() + "/filler";
    // Free space plus the filler's own size, minus 96 KiB. Rewriting the filler at this size
    // leaves about 96 KiB free.
    const qint64 room = QStorageInfo(disk.Path()).bytesAvailable() + QFileInfo(filler).size() - 96 * 1024;
    ASSERT_TRUE(QFile::remove(filler));
    QFile f(filler);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(room, 'x')), room);
    f.close();
    const MirrorResult full = RunMirror({"-jobs=1", "-format=wav"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains("disk is full")) << full.err.toStdString();
    // Four starts from the first run, plus at most three before the failure ends this one.
    EXPECT_LE(EncoderStarts(), 4 + 3); // the first failure stops the run
    EXPECT_TRUE(Files(m_target, true).filter(QRegularExpression("/\\.vorcasta-[0-9]")).isEmpty());

    // Clears only plain files in the disk root, which frees the filler; the phone folder is
    // untouched.
    for (const QString& file : QDir(disk.Path()).entryList(QDir::Files))
        QFile::remove(disk.Path() + "/" + file);
    const MirrorResult after = RunMirror({"-format=wav"});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    // Some of the six may have finished before the disk filled, so converted and unchanged are
    // summed: 4 + 6 = 10.
    EXPECT_EQ(after.converted + after.unchanged, 10);
    EXPECT_EQ(Files(m_target, false).size(), 10);
}

TEST_F(Mirror, FolderPicturesAreCopiedAndPrunedLikeOutputs)
{
    MakeTree(1);
    const QString source = Sources().first();
    const QString folder = QFileInfo(source).path();
    const QString relative = folder.mid(m_source.size());
    // An upper-case extension and a text file, each holding its own name as content to check the
    // copy byte for byte.
    for (const char* name : {"Cover.JPG", "notes.txt"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const MirrorResult first = RunMirror({"-pictures=on"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    QFile copy(m_target + relative + "/Cover.JPG");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("Cover.JPG"));
    // Only the picture is copied; the text file is not.
    EXPECT_FALSE(QFileInfo::exists(m_target + relative + "/notes.txt"));
    EXPECT_EQ(RunMirror({"-pictures=on"}).unchanged, 1);

    ASSERT_TRUE(QFile::remove(folder + "/Cover.JPG"));
    EXPECT_EQ(RunMirror({"-pictures=on", "-prune=on"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(m_target + relative + "/Cover.JPG"));
    // Pruning the picture leaves the track's output in place.
    EXPECT_TRUE(QFileInfo(OutputOf(source)).size() > 0);
}

// A run killed between claiming a name and recording it leaves an empty file under that name: the
// next run converts into it, never past it into a numbered double.
TEST_F(Mirror, AClaimLeftByAKilledRunIsTakenNotDoubled)
{
    MakeTree(2);
    const QString source = Sources()[0];
    const QString claim = OutputOf(source);
    QDir().mkpath(QFileInfo(claim).absolutePath());
    // An empty file at the exact output name, as a killed claim would leave it.
    QFile(claim).open(QIODevice::WriteOnly);
    const MirrorResult run = RunMirror();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.converted, 2);
    EXPECT_TRUE(DecodesCleanly(claim));
    // Exactly two outputs: the claimed name was reused, with no numbered double.
    EXPECT_EQ(Files(m_target, false).size(), 2) << Files(m_target, false).join('\n').toStdString();
}
