// vorcasta-cli as a black box, run from a temporary program folder on generated media.
#include "DamagedMedia.h"
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

// The test's own environment, handed on unchanged to the tool started on a terminal through
// posix_spawn.
extern char** environ;

namespace {

// exitCode stays -1 when the tool did not end by exiting, so such a run can never pass as code 0.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The running processes that have the text among their arguments.
int ProcessesMentioning(const QString& text)
{
    const QByteArray needle = text.toUtf8();
    // Entries of /proc that are not processes have no cmdline file, read as empty and so never
    // count.
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int count = 0;
    for (const QString& pid : pids) {
        QByteArray cmdline = ReadAll("/proc/" + pid + "/cmdline");
        // The arguments are stored separated by zero bytes; turning those into spaces lets a text
        // such as "sleep 7301.5" match across two arguments.
        if (cmdline.replace('\0', ' ').contains(needle))
            ++count;
    }
    return count;
}

bool ProcessMentioning(const QString& text)
{
    return ProcessesMentioning(text) > 0;
}

// What ffprobe says of the first stream and the format, as "key=value" lines.
QString Probe(const QString& file)
{
    QProcess probe;
    // The ffprobe found on PATH is used, and only the first audio stream is shown; "nw=1" drops
    // the section wrappers, so only key=value lines remain.
    probe.start("ffprobe",
                {"-v", "error", "-select_streams", "a:0", "-show_entries",
                 "stream=codec_name,channels,sample_rate:format=duration", "-of", "default=nw=1", file});
    // After 30 seconds, whatever has been printed so far is returned, possibly nothing.
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

double ProbedSeconds(const QString& file)
{
    // The duration line is "duration=" followed by seconds, and mid(9) skips those 9 characters;
    // -1 means ffprobe gave no duration.
    for (const QString& line : Probe(file).split('\n'))
        if (line.startsWith("duration="))
            return line.mid(9).toDouble();
    return -1;
}

// Each test gets its own copy of the built tool in a new program folder, with a settings file
// beside it, and a separate work folder for inputs and outputs, so no two tests share settings or
// outputs.
class Cli : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_work.isValid());
        m_exe = m_program.filePath("vorcasta-cli");
        // VORCASTA_BIN_DIR comes from the build; copying the binary lets each test decide what
        // lies beside it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORCASTA_BIN_DIR "/vorcasta-cli"), m_exe));
        QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // These settings hold for every test; WriteSettings replaces the whole file, so a test
        // that changes them repeats the keys it still needs.
        WriteSettings("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n");
    }

    void WriteSettings(const QByteArray& text)
    {
        // The settings file sits in the program folder, next to the copied tool.
        QFile f(m_program.filePath("Vorcasta.ini"));
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QProcess* Start(const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        // The single QProcess member serves every run: the environment is set anew each time, but
        // a child modifier set on it stays for later runs until it is cleared.
        m_process.setProcessEnvironment(env);
        // Relative names given to the tool, such as "./ lead.wav" or "out", resolve against the
        // work folder.
        m_process.setWorkingDirectory(m_work.path());
        m_process.start(m_exe, args);
        // The pointer is to the fixture's member and stays valid for the whole test.
        return &m_process;
    }

    CliRun Run(const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        Start(args, env);
        // It waits up to two minutes; only after that are the exit and both outputs read.
        m_process.waitForFinished(120000);
        // A run that did not end by exiting, for example one killed by a signal, gives -1 instead
        // of a code.
        return {m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1,
                QString::fromUtf8(m_process.readAllStandardOutput()),
                QString::fromUtf8(m_process.readAllStandardError())};
    }

    // The path of an output in the work folder's "out" folder, where most tests put their outputs.
    QString Out(const QString& name) const { return m_work.filePath("out/" + name); }

    // The tool with a terminal for its output (the status line is only drawn on one); once stopWhen
    // is found in what it wrote, it is stopped as Ctrl+C would. Returns everything it wrote.
    QString RunOnTerminal(const QStringList& args, const QRegularExpression& stopWhen)
    {
        int master = -1;
        int slave = -1;
        // Without a pseudo-terminal the helper gives up at once and returns an empty text.
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both output streams go to the terminal side, so one text holds everything the tool
        // wrote, in order; standard input stays the test's own.
        posix_spawn_file_actions_adddup2(&actions, slave, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
        // After making its copies, the child closes both original descriptors and keeps only its
        // standard ones on the terminal.
        posix_spawn_file_actions_addclose(&actions, master);
        posix_spawn_file_actions_addclose(&actions, slave);
        // The UTF-8 copies must outlive posix_spawn, since argv only points into them; all of them
        // are added before any pointer is taken, so no growth of the vector can leave a pointer
        // dangling.
        std::vector<QByteArray> bytes{m_exe.toUtf8()};
        for (const QString& a : args)
            bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        // argv ends with a null pointer, as exec requires.
        argv.push_back(nullptr);
        pid_t pid = 0;
        // argv[0] is the full path of the copied tool, so no PATH search is needed.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(slave);
        // With the parent's copy of the terminal side closed just above, a read on the other side
        // ends once the tool exits; otherwise the loop would stop only at a 120 s poll timeout.
        QByteArray written;
        bool stopped = false;
        // Reads until the tool closes the terminal or nothing arrives for 120 s; a failed spawn
        // skips the loop entirely.
        for (pollfd fd{master, POLLIN, 0}; spawned == 0 && ::poll(&fd, 1, 120000) > 0;) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break; // the tool has ended and closed the terminal
            written.append(buffer, n);
            // The whole text so far is matched each time, since a match may span two reads, and
            // the interrupt is sent only once.
            if (!stopped && stopWhen.match(QString::fromUtf8(written)).hasMatch()) {
                ::kill(pid, SIGINT);
                stopped = true;
            }
        }
        ::close(master);
        int status = 0;
        // The child is reaped only when it was started; its exit status is not looked at.
        if (spawned == 0)
            ::waitpid(pid, &status, 0);
        return QString::fromUtf8(written);
    }

    // Waits (generously) until a process runs with the text among its arguments.
    static bool WaitForProcessMentioning(const QString& text)
    {
        // 3000 tries 20 ms apart: at least a minute.
        for (int i = 0; i < 3000; ++i) {
            if (ProcessMentioning(text))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // A stand-in tool that never answers: it sleeps under a name the test can look for.
    QString SlowTool(const QString& name, const QString& marker)
    {
        // The script lies in the work folder and ignores whatever arguments the tool passes to it.
        const QString path = m_work.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // exec replaces the shell, so the running process is "sleep" with the marker as its only
        // argument, which ProcessesMentioning finds; the marker is also the number of seconds it
        // sleeps.
        f.write(QStringLiteral("#!/bin/sh\nexec sleep %1\n").arg(marker).toUtf8());
        f.close();
        // The owner must be able to run it.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Holds the copied tool and its Vorcasta.ini; one test makes it read-only to get the installed
    // layout.
    QTemporaryDir m_program;
    // The working folder of every run, holding the inputs the tests make and their outputs.
    QTemporaryDir m_work;
    QString m_exe;
    QProcess m_process;
};

} // namespace

TEST_F(Cli, HelpAndUnusableParameters)
{
    // Help ends with code 0 and names the options on standard output.
    const CliRun help = Run({"-help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("-autoconvert"));
    // What a stop signal does to the file being written: it is dropped, not finished.
    EXPECT_FALSE(help.out.contains("finished cleanly")) << help.out.toStdString();
    EXPECT_TRUE(help.out.simplified().contains("file it was writing is dropped")) << help.out.toStdString();

    const CliRun bad = Run({"-autoconvert", "-overwrite=sometimes", MediaFixtures::Get().wav});
    // A value the option does not accept gives code 2, and the parameter appears as given on
    // standard error.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("-overwrite=sometimes"));

    const CliRun nothing = Run({"-autoconvert", m_work.filePath("missing.flv")});
    // A file that does not exist also gives code 2, with its name in the message.
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_TRUE(nothing.err.contains("missing.flv"));
}

TEST_F(Cli, UnusableToolsProfilesAndSettingValuesStopTheTool)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // Each parameter is refused before any conversion; option names match in any case, quotes
    // around a value are dropped, and a double dash is named with one dash in the message.
    const struct
    {
        QString param;
        const char* says;
    } cases[] = {
        {"-ffmpeg=/nonexistent/ffmpeg", "-ffmpeg=/nonexistent/ffmpeg: no such file"},
        {"-FFplay=\"/nonexistent/ffplay\"", "-FFplay=/nonexistent/ffplay: no such file"},
        {"-mediainfo=/nonexistent/libmediainfo.so.0",
         "-mediainfo=/nonexistent/libmediainfo.so.0: no such file"},
        {"-tools=/nonexistent", "-tools=/nonexistent: no such folder"},
        {"-profile=NoSuchProfile", "-profile=NoSuchProfile: no such profile"},
        {"-sampling=44000", "-sampling=44000: -sampling accepts auto|8000|11025|"},
        {"-Format=wma", "-Format=wma: -format accepts mp3|wav|copy|opus|aac|flac|vorbis|alac"},
        {"-end=soon", "-end=soon: -end accepts SECONDS|M:SS|H:MM:SS[.mmm]|off"},
        {"-end=0", "The time range is empty: it ends at 0 s, not after its start (0 s)"},
        {"-lufs=nan", "-lufs=nan: -lufs accepts -70..-5"},
        {"-truepeak=NaN", "-truepeak=NaN: -truepeak accepts -9..0"},
        {"-lufs=-inf", "-lufs=-inf: -lufs accepts -70..-5"},
        {"--truepeak=inf", "-truepeak=inf: -truepeak accepts -9..0"},
    };
    // The nan and inf forms are refused like any other value out of range, and -end=0 is refused
    // as an empty range.
    for (const auto& c : cases) {
        const CliRun run = Run({"-autoconvert", c.param, m.wav, "-outdir=" + m_work.filePath("out")});
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // A refused run must write nothing.
        EXPECT_FALSE(QFileInfo::exists(Out("tone.mp3"))) << c.says;
    }
}

TEST_F(Cli, ConfiguredToolsFolderWinsOverPath)
{
    // The space in "my tools" also checks that the listed command quotes the path.
    const QString tools = m_work.filePath("my tools");
    ASSERT_TRUE(QDir().mkpath(tools + "/FFmpeg64"));
    // The tools folder is expected to hold FFmpeg64/ffmpeg; here that is a link to the ffmpeg
    // found on PATH.
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("ffmpeg"), tools + "/FFmpeg64/ffmpeg"));
    WriteSettings("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\nToolsDir=" + tools.toUtf8() + "\r\n");
    const CliRun run = Run({MediaFixtures::Get().wav});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The listing shows the ffmpeg path in quotes, proving that the configured folder was used and
    // not PATH.
    EXPECT_TRUE(run.out.contains("\"" + tools + "/FFmpeg64/ffmpeg\" ")) << run.out.toStdString();
}

// The GNU forms beside the program's own: "--name=value", "--name value", and "--" before a file whose
// name starts with a dash. An option without a value never takes the file after it.
TEST_F(Cli, GnuFormsOfTheOptionsAndFilesAfterADoubleDash)
{
    const CliRun help = Run({"--help"});
    EXPECT_TRUE(help.out.contains("--name value")) << help.out.toStdString();

    // With the "=" form, the listing shows the Opus encoder.
    const CliRun listing = Run({"--format=opus", MediaFixtures::Get().wav});
    EXPECT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    EXPECT_TRUE(listing.out.contains("libopus")) << listing.out.toStdString();

    // The copy in the work folder is named "-x.wav", and only the double dash below keeps it from
    // being read as an option.
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, m_work.filePath("-x.wav")));
    // Options in the "--name value" form, then "--", then the relative name, which resolves in the
    // work folder.
    const CliRun run = Run(
        {"--autoconvert", "--json", "--format", "flac", "--outdir", m_work.filePath("out"), "--", "-x.wav"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\"outcome\":\"ok\"")) << run.out.toStdString();
    // The output keeps the leading dash: "-x.flac".
    EXPECT_TRUE(Probe(Out("-x.flac")).startsWith("codec_name=flac")) << run.out.toStdString();

    // An option that needs a value but comes last gives code 2, rather than taking an empty value.
    const CliRun dangling = Run({MediaFixtures::Get().wav, "--outdir"});
    EXPECT_EQ(dangling.exitCode, 2);
    EXPECT_TRUE(dangling.err.contains("--outdir needs a value")) << dangling.err.toStdString();
}

TEST_F(Cli, FileNamesAreTakenExactlyAsGiven)
{
    const QString wav = MediaFixtures::Get().wav;
    // Two files differ only by a leading space, and the one with the space is made fresh, so a
    // trimmed name would convert the copy of the tone instead.
    ASSERT_TRUE(QFile::copy(wav, m_work.filePath("lead.wav")));
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1", m_work.filePath(" lead.wav")}));
    // The relative name keeps its space and is reported under its full path in the work folder.
    const CliRun run = Run({"-autoconvert", "./ lead.wav", "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("OK\t" + m_work.filePath(" lead.wav"))) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out(" lead.mp3")));
    // The file without the space must produce no output.
    EXPECT_FALSE(QFileInfo::exists(Out("lead.mp3")));
}

// A file named twice, once through a link, is listed once and is no left-out file, whether the run
// lists or converts (converting analyses the files while the first ones convert).
TEST_F(Cli, FileNamedAgainThroughALinkIsListedOnce)
{
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, m_work.filePath("tone.wav")));
    // A symbolic link to the same file, given as the second input.
    ASSERT_TRUE(QFile::link(m_work.filePath("tone.wav"), m_work.filePath("link.wav")));
    for (const bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "converting" : "listing");
        // Each pass writes to its own folder; the listing writes nothing.
        QStringList args{m_work.filePath("tone.wav"), m_work.filePath("link.wav"),
                         "-outdir=" + m_work.filePath(convert ? "out" : "listed")};
        if (convert)
            args.prepend("-autoconvert");
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("link.wav")) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("link.wav")) << run.out.toStdString();
        // One row only: the converting pass prints one OK line, and the listing prints one command
        // with the MP3 encoder.
        EXPECT_EQ(run.out.count(convert ? "OK\t" : "libmp3lame"), 1) << run.out.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(Out("tone.mp3")));
}

TEST_F(Cli, NameThatIsNotUtf8IsRefusedNotTakenForAnotherFile)
{
    // Decoded as UTF-8, the byte 0xFF becomes U+FFFD: the second file's name.
    const QByteArray raw = QFile::encodeName(m_work.path()) + "/x\xFFy.wav";
    const QString lookalike = m_work.filePath(QStringLiteral("x\uFFFDy.wav"));
    // Both files exist, so taking the bytes as UTF-8 would silently convert the lookalike.
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, lookalike));
    {
        // Written through the raw bytes, which a QString cannot hold; the block closes the file
        // before the run.
        std::ofstream(raw.constData()) << "not looked at";
    }
    QProcess sh;
    sh.setWorkingDirectory(m_work.path());
    // The shell turns octal 377, the byte 0xFF, into the argument; "$0" is the tool's path, passed
    // after the script.
    sh.start("/bin/sh", {"-c", "exec \"$0\" -autoconvert \"$(printf 'x\\377y.wav')\" -outdir=out", m_exe});
    ASSERT_TRUE(sh.waitForFinished(60000));
    const QString err = QString::fromUtf8(sh.readAllStandardError());
    // Refused with code 2, the bad byte shown escaped as \xFF, and no output folder made.
    EXPECT_EQ(sh.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("x\\xFFy.wav")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("out")));
    // Removed through its raw bytes as well.
    std::remove(raw.constData());
}

TEST_F(Cli, MissingEncoderGivesTheToolMessage)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH names a folder that does not exist, so no ffmpeg can be found.
    env.insert("PATH", m_work.filePath("empty-path"));
    const CliRun run = Run({"-autoconvert", MediaFixtures::Get().wav}, env);
    EXPECT_EQ(run.exitCode, 2);
    // Code 2, with a message that points to the portable package.
    EXPECT_TRUE(run.err.startsWith("Could not find FFmpeg encoder!")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Vorcasta_PORTABLE.zip"));
}

TEST_F(Cli, ListingShowsTheCommandAndConvertsNothing)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // Without -autoconvert the tool only lists: it shows the command it would run, with the quoted
    // output path, and makes no output folder.
    const CliRun run = Run({m.flvMp3, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("-c:a libmp3lame")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(m.flvMp3));
    EXPECT_TRUE(run.out.contains("\"" + Out("flv_mp3.mp3") + "\"")) << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("out")));

    const QString videoOnly = m_work.filePath("picture.mp4");
    // A file with only a video stream.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "testsrc=duration=1:size=160x120", videoOnly}));
    EXPECT_TRUE(Run({videoOnly}).out.contains("no audio stream"));

    // A file of a media type that holds no media is said to be unreadable, and the run fails.
    const CliRun garbage = Run({m.garbageFlv, m.flvMp3});
    // One unreadable file ends the run with code 1, while the other file is still listed.
    EXPECT_EQ(garbage.exitCode, 1) << garbage.out.toStdString();
    EXPECT_TRUE(garbage.err.contains(m.garbageFlv + ": could not be read")) << garbage.err.toStdString();
    // The unreadable file gets no listing with a zero duration.
    EXPECT_FALSE(garbage.out.contains("Duration: 00:00:00")) << garbage.out.toStdString();
    EXPECT_TRUE(garbage.out.contains("-c:a libmp3lame")) << garbage.out.toStdString();
}

// The listing analyses as many files at once as -jobs says, each with its own ffmpeg.
// A file with video and no audio cannot be converted: the listing says why and ends as a failure.
TEST_F(Cli, ListingOfVideoWithoutAudioFails)
{
    const QString video = m_work.filePath("picture only.mp4");
    // -an leaves out the audio, so the file holds only video.
    ASSERT_TRUE(RunFfmpegForTest(
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120", "-an", video}));
    const CliRun run = Run({video});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(video + ": has no audio stream, only video; it cannot be converted"))
        << run.err.toStdString();
    // A file with audio still lists with code 0 in the same setup.
    EXPECT_TRUE(Run({MediaFixtures::Get().flvMp3}).exitCode == 0);
}

TEST_F(Cli, ListingAnalysesWithTheJobCount)
{
    // The marker is also the slow tool's sleep in seconds, a number unlikely to appear among any
    // other process's arguments.
    const QString marker = QStringLiteral("7301.5");
    const QString tool = SlowTool(QStringLiteral("slow-ffmpeg"), marker);
    // FileAnalysis=NONE skips analysis while files are added, so the only ffmpeg calls are the
    // listing's own analyses, each of which hangs in the slow script.
    WriteSettings(
        "[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\nFileAnalysis=NONE\r\nffmpeg=" + tool.toUtf8() + "\r\n");
    // Six files with three jobs: three analyses must run at once, and no fourth may start while
    // they hang.
    QStringList files{"-jobs=3"};
    for (int i = 0; i < 6; ++i) {
        files << m_work.filePath(QStringLiteral("clip%1.wav").arg(i));
        ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, files.last()));
    }
    QProcess* p = Start(files);
    ASSERT_TRUE(p->waitForStarted());
    bool threeAtOnce = false;
    // Up to 3000 checks 20 ms apart, until three sleeping analyses are seen.
    for (int i = 0; i < 3000 && !threeAtOnce; ++i) {
        threeAtOnce = ProcessesMentioning("sleep " + marker) >= 3;
        QThread::msleep(20);
    }
    EXPECT_TRUE(threeAtOnce);
    // At most three at that moment: a fourth would mean more analyses than -jobs allows.
    EXPECT_LE(ProcessesMentioning("sleep " + marker), 3);
    ::kill(pid_t(p->processId()), SIGTERM);
    // SIGTERM ends the tool with 143, which is 128 plus the signal's number 15, and every analysis
    // it started must be gone.
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_EQ(p->exitCode(), 143);
    EXPECT_EQ(ProcessesMentioning("sleep " + marker), 0) << "an analysis was left running";
}

TEST_F(Cli, ListingShowsEachChapterCommandAsTheConversionRunsIt)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QStringList args{m.mkvChapters, "-outdir=" + m_work.filePath("out")};
    const CliRun listing = Run(args);
    ASSERT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    // The listing announces the split and gives one encoder line per chapter.
    EXPECT_TRUE(listing.out.contains("Split into 3 chapters")) << listing.out.toStdString();
    QStringList outputs;
    for (const QString& line : listing.out.split('\n')) {
        if (!line.contains("libmp3lame"))
            continue;
        // Each chapter command limits its length with -t; a line without it would encode the whole
        // file.
        EXPECT_TRUE(line.contains(" -t ")) << "a whole-file command: " << line.toStdString();
        // The output path is the line's last quoted field: the text between the last two quote
        // marks.
        outputs << line.section('"', -2, -2);
    }
    ASSERT_EQ(outputs.size(), 3) << listing.out.toStdString();
    // No two chapters may share an output name.
    EXPECT_EQ(outputs.removeDuplicates(), 0);

    const CliRun run = Run(QStringList{"-autoconvert"} + args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Converting makes exactly three files, the ones the listing named, and none of them empty.
    EXPECT_EQ(QDir(m_work.filePath("out")).entryList(QDir::Files).size(), 3);
    for (const QString& output : outputs)
        EXPECT_GT(QFileInfo(output).size(), 0) << output.toStdString();
}

TEST_F(Cli, ConvertsReportsFailuresAndNeverWritesItsSettings)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // The settings file is read before the run so it can be compared byte for byte afterwards.
    const QByteArray settingsBefore = ReadAll(m_program.filePath("Vorcasta.ini"));
    // Three inputs: the unreadable one fails, while the tone and the file with a non-Latin name
    // convert.
    const CliRun run =
        Run({"-autoconvert", m.wav, m.garbageFlv, m.nonLatinName, "-outdir=" + m_work.filePath("out")});
    // One failure gives the run code 1, while the rest still convert.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("OK\t" + m.wav + "\t" + Out("tone.mp3") + "\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Error (1)\t" + m.garbageFlv + "\n"));
    EXPECT_TRUE(run.out.contains("2 converted, 0 skipped, 1 failed"));
    // Files are numbered from 1 in the order given, so the unreadable one is file 2.
    EXPECT_TRUE(run.err.contains("File no 2 \"" + m.garbageFlv + "\" is probably damaged!"));
    EXPECT_GT(QFileInfo(Out("tone.mp3")).size(), 0);
    EXPECT_GT(QFileInfo(Out(QFileInfo(m.nonLatinName).completeBaseName() + ".mp3")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Out("garbage.mp3")));
    // The tool never writes its settings, nor a last-used profile.
    EXPECT_EQ(ReadAll(m_program.filePath("Vorcasta.ini")), settingsBefore);
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("profiles/__Last.ini")));

    // With -overwrite=skip an existing output is left alone and the row is counted as skipped,
    // with code 0.
    const CliRun again = Run({"-autoconvert", "-overwrite=skip", m.wav, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains("Skipped\t" + m.wav));
    EXPECT_TRUE(again.out.contains("0 converted, 1 skipped, 0 failed"));

    // By default the tool renames: tone.mp3 already exists, so a number is added, giving
    // tone_001.mp3.
    const CliRun renamed = Run({"-autoconvert", m.wav, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(renamed.exitCode, 0);
    EXPECT_TRUE(renamed.out.contains("OK - Renamed\t" + m.wav + "\t" + Out("tone_001.mp3") + "\n"))
        << renamed.out.toStdString();
}

TEST_F(Cli, ExitCodeAndJsonTellWarningsFromFailures)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const DamagedMedia& damaged = DamagedMedia::Get();
    const CliRun run =
        Run({"-autoconvert", "-json", m.wav, damaged.damagedFlv, "-outdir=" + m_work.filePath("out")});
    // Code 3: warnings, but no failures.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    QList<QJsonObject> objects;
    // -json prints one JSON object per line: a row for each file, then a summary.
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        ASSERT_TRUE(doc.isObject()) << "not a JSON object: " << line.toStdString();
        objects << doc.object();
    }
    ASSERT_EQ(objects.size(), 3) << run.out.toStdString();
    // The order of the two rows is not relied on; each is told apart by its input.
    QJsonObject wav, flv;
    for (const QJsonObject& o : objects.mid(0, 2))
        (o["input"].toString() == m.wav ? wav : flv) = o;
    EXPECT_EQ(wav["type"].toString(), "row");
    EXPECT_EQ(wav["outcome"].toString(), "ok");
    EXPECT_EQ(wav["status"].toString(), "OK");
    EXPECT_EQ(wav["output"].toString(), Out("tone.mp3"));
    // A file without chapters has a null chapter.
    EXPECT_TRUE(wav["chapter"].isNull());
    EXPECT_TRUE(wav["warnings"].toArray().isEmpty());
    EXPECT_GT(wav["seconds"].toDouble(), 0.0);
    EXPECT_EQ(flv["input"].toString(), damaged.damagedFlv);
    EXPECT_EQ(flv["outcome"].toString(), "ok-warnings");
    EXPECT_EQ(flv["status"].toString(), "OK with warnings");
    ASSERT_EQ(flv["warnings"].toArray().size(), 1);
    EXPECT_TRUE(flv["warnings"].toArray()[0].toString().contains("Packet mismatch"));
    EXPECT_TRUE(QFileInfo::exists(flv["output"].toString()));
    const QJsonObject summary = objects[2];
    EXPECT_EQ(summary["type"].toString(), "summary");
    // The file with warnings counts as converted and is also counted under warnings.
    EXPECT_EQ(summary["converted"].toInt(), 2);
    EXPECT_EQ(summary["warnings"].toInt(), 1);
    EXPECT_EQ(summary["failed"].toInt(), 0);
    EXPECT_EQ(summary["exitCode"].toInt(), 3);
    EXPECT_TRUE(run.err.contains("Packet mismatch")) << run.err.toStdString(); // the log, as text

    // A failure wins over warnings; the text form counts both.
    const CliRun failed =
        Run({"-autoconvert", damaged.truncatedMp3, m.garbageFlv, "-outdir=" + m_work.filePath("out")});
    // Once there is a failure, the code is 1, whatever the warnings.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.contains("OK with warnings\t" + damaged.truncatedMp3 + "\t"))
        << failed.out.toStdString();
    EXPECT_TRUE(failed.out.contains("1 converted (1 with warnings), 0 skipped, 1 failed"))
        << failed.out.toStdString();

    // -verify=on still ends with code 0 on a good file, while a value other than on or off gives
    // code 2.
    const CliRun verified = Run({"-autoconvert", "-verify=on", m.wav, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    const CliRun bad = Run({"-autoconvert", "-verify=maybe", m.wav});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("-verify= takes on or off")) << bad.err.toStdString();
}

TEST_F(Cli, SavedShellScriptConvertsTheRightFile)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString script = m_work.filePath("job.sh");
    // Saving a script converts nothing and prints nothing to standard error.
    const CliRun run = Run({"-savebat=" + script, m.quotesName, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(QDir(m_work.filePath("out")).isEmpty());

    QProcess sh;
    sh.setWorkingDirectory(m_work.path());
    // The script runs from the work folder as a user would, and must make the output for the name
    // with quotes.
    sh.start("/bin/sh", {script});
    // Standard input is closed, so nothing in the script can wait on it.
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_GT(QFileInfo(Out(QFileInfo(m.quotesName).completeBaseName() + ".mp3")).size(), 0);
    // No stray file named x may appear in the work folder.
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("x")));
}

// Ctrl+C, and SIGHUP from a closed terminal or ssh session, stop the run the same clean way.
TEST_F(Cli, TerminationStopsTheEncoderCleanly)
{
    const QString longWav = m_work.filePath("long.wav");
    // Half an hour of mono tone at 22050 Hz, long enough that the encoder is still at work when
    // the signal comes.
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1800:sample_rate=22050", "-ac", "1", longWav}));
    const struct
    {
        int signal;
        int exitCode;
    } cases[] = {{SIGINT, 130}, {SIGHUP, 129}};
    // The exit codes are 128 plus the signal's number: 130 for SIGINT (2) and 129 for SIGHUP (1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        QProcess* p = Start({"-autoconvert", longWav, "-outdir=" + m_work.filePath("out")});
        ASSERT_TRUE(p->waitForStarted());
        // Wait until the encoder has begun writing (under its hidden name), then stop the tool.
        const auto outFiles = [&] {
            return QDir(m_work.filePath("out")).entryInfoList(QDir::Files | QDir::Hidden);
        };
        // Up to 500 waits of 20 ms for the first output file, hidden ones included, to hold data;
        // the signal is sent even if that never happens.
        for (int i = 0; i < 500 && (outFiles().isEmpty() || outFiles()[0].size() == 0); ++i)
            QThread::msleep(20);
        ::kill(pid_t(p->processId()), c.signal);
        ASSERT_TRUE(p->waitForFinished(20000));
        // A normal exit: the tool handles the signal and ends with that code rather than being
        // killed by it.
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_TRUE(out.contains("Aborted\t" + longWav));
        // The stopped row is counted as aborted, not as a failure.
        EXPECT_TRUE(out.contains("0 converted, 0 skipped, 0 failed, 1 aborted")) << out.toStdString();
        // An aborted row leaves no cut file behind, under its name or a hidden one.
        EXPECT_TRUE(outFiles().isEmpty());
        // No process may still have the output folder among its arguments.
        EXPECT_FALSE(ProcessMentioning(m_work.filePath("out/"))) << "an encoder was left running";
    }
}

TEST_F(Cli, TheStatusLineCarriesTheTimeLeft)
{
    const QString longFile = m_work.filePath("long.flac");
    // Ten minutes of stereo FLAC, long enough for the status line to show estimates.
    ASSERT_TRUE(RunFfmpegForTest(
        {"-v", "error", "-f", "lavfi", "-i", "sine=duration=600", "-ac", "2", "-c:a", "flac", longFile}));
    const QString time = QStringLiteral("\\d\\d:\\d\\d:\\d\\d");
    // Files done, 0 or 1 of 2, then the overall share and time left, then this file's share, speed
    // and time left, the last of which is captured.
    const QRegularExpression known(
        QStringLiteral("\\[[01]/2\\] +\\d+% left %1 \\| long.flac \\d+% \\S+x left (%1)").arg(time));
    // The run is interrupted as soon as such a line has been drawn.
    const QString out = RunOnTerminal(
        {"-autoconvert", longFile, MediaFixtures::Get().wav, "-outdir=" + m_work.filePath("out")}, known);
    // Before the encoder's first reading the time is not known yet.
    EXPECT_TRUE(out.contains(QStringLiteral("[0/2]   0% left \u2014 | long.flac 0% left \u2014")))
        << out.toStdString();
    const QRegularExpressionMatch match = known.match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    // The file's time left must come from a reading, not be all zeros.
    EXPECT_NE(match.captured(1), QStringLiteral("00:00:00"));
}

// A name that holds terminal controls is shown with them escaped, never obeyed by the terminal.
TEST_F(Cli, NamesReachATerminalWithTheirControlsVisible)
{
    // The name holds an escape sequence that would turn text red, plus a newline.
    const QString name = m_work.filePath(QStringLiteral("red\x1b[31m\nname.wav"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, name));
    // Converting names the file; listing also shows it inside the command line.
    for (const QStringList& args : {QStringList{"-autoconvert", name, "-outdir=" + m_work.filePath("out")},
                                    QStringList{name, "-outdir=" + m_work.filePath("listed")}}) {
        // The pattern "(?!)" never matches, so the tool runs to its end instead of being
        // interrupted.
        const QString out = RunOnTerminal(args, QRegularExpression("(?!)"));
        EXPECT_TRUE(out.contains(QStringLiteral("red\\x1b[31m\\nname.wav"))) << out.toStdString();
        // The raw escape sequence must never reach the terminal.
        EXPECT_FALSE(out.contains(QStringLiteral("\x1b[31m"))) << out.toStdString();
    }
}

// Ctrl+C and SIGTERM end the tool at every stage, also while it only analyses or lists files.
TEST_F(Cli, StopSignalsEndStartUpAndListing)
{
    // ffprobe is asked only for the chapters of a file that has some.
    const QString media = MediaFixtures::Get().mkvChapters;
    // Each stage is paired with the tool that hangs in it, the signal sent and the exit code
    // expected.
    const struct
    {
        const char* stage;
        const char* settingsKey; // the tool that never answers
        int signal;
        int exitCode;
    } cases[] = {
        {"adding files", "ffprobe", SIGINT, 130},
        {"listing", "ffmpeg", SIGTERM, 143},
    };
    // n counts the cases so each gets its own marker and script: 7001.5 with slow-1, then 7002.5
    // with slow-2.
    int n = 0;
    for (const auto& c : cases) {
        const QString marker = QString::number(7000 + ++n) + ".5";
        // The settings key points that tool at the slow script, so the stage that calls it hangs.
        const QString tool = SlowTool(QStringLiteral("slow-%1").arg(n), marker);
        // No analysis at adding for the listing case, so the listing's own analysis is the slow one.
        WriteSettings("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\nFileAnalysis=" +
                      QByteArray(n == 1 ? "FULL" : "NONE") + "\r\n" + c.settingsKey + "=" + tool.toUtf8() +
                      "\r\n");
        QStringList files;
        // Twenty copies of the same name keep the tool busy at that stage; the chapter file makes
        // ffprobe be asked when files are added.
        for (int i = 0; i < 20; ++i)
            files << media;
        QProcess* p = Start(files);
        ASSERT_TRUE(p->waitForStarted());
        // The signal is sent only once the slow script is running, so the tool is caught inside
        // that stage.
        ASSERT_TRUE(WaitForProcessMentioning("sleep " + marker)) << c.stage;
        ::kill(pid_t(p->processId()), c.signal);
        ASSERT_TRUE(p->waitForFinished(30000)) << c.stage;
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << c.stage;
        // 130 for SIGINT and 143 for SIGTERM, 128 plus the signal's number, reached through a
        // normal exit.
        EXPECT_EQ(p->exitCode(), c.exitCode) << c.stage;
        // The hanging script must have been ended too.
        EXPECT_FALSE(ProcessMentioning("sleep " + marker)) << c.stage << ": the analysis was left running";
    }
}

TEST_F(Cli, SettingsOnTheCommandLineShapeTheOutput)
{
    const MediaFixtures& m = MediaFixtures::Get();
    // The stored settings say otherwise: the parameters win for this run.
    WriteSettings("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\nTagSettings=NONE\r\n");
    // Each case converts one input with its parameters into its own folder, then checks the output
    // with its own function.
    const struct
    {
        const char* name;
        QString input;
        QStringList params;
        const char* output;
        std::function<void(const QString& out)> check;
    } cases[] = {
        {"wav mono 22.05 kHz",
         m.wav,
         {"-format=wav", "-channels=1", "-sampling=22050"},
         "tone.wav",
         [](const QString& out) {
             EXPECT_EQ(Probe(out).section("\nduration", 0, 0),
                       "codec_name=pcm_s16le\nsample_rate=22050\nchannels=1");
         }},
        {"range",
         m.wav,
         {"-start=1", "-end=0:02.5"},
         "tone.mp3",
         [](const QString& out) {
             const double seconds = ProbedSeconds(out);
             // From 1 s to 2.5 s is 1.5 s; the bounds 1.4 and 1.65 leave room for a small
             // difference in the encoded length.
             EXPECT_GT(seconds, 1.4);
             EXPECT_LT(seconds, 1.65);
         }},
        {"second audio track",
         m.mp4TwoAudio,
         {"-audiotrack=2"},
         "two_audio.mp3",
         [](const QString& out) {
             // Track numbers start at 1, and this input's second track is expected to be the mono
             // one.
             EXPECT_TRUE(Probe(out).contains("channels=1\n")) << Probe(out).toStdString();
         }},
        {"tags",
         m.wav,
         {"-title=Sung <FILE_NAME>", "-ARTIST=Zespół \"Ź\""},
         "tone.mp3",
         [](const QString& out) {
             const TagLib::FileRef file(QFile::encodeName(out).constData());
             ASSERT_FALSE(file.isNull());
             // <FILE_NAME> becomes the input's base name, tone, and the non-ASCII letters and
             // quotes in the artist arrive unchanged.
             EXPECT_EQ(QString::fromStdWString(file.tag()->title().toWString()), "Sung tone");
             EXPECT_EQ(QString::fromStdWString(file.tag()->artist().toWString()), "Zespół \"Ź\"");
         }},
    };
    for (const auto& c : cases) {
        // One folder per case, its name including the case name with spaces.
        const QString outDir = m_work.filePath(QString("out ") + c.name);
        const CliRun run = Run(QStringList{"-autoconvert", c.input, "-outdir=" + outDir} + c.params);
        EXPECT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
        const QString out = outDir + "/" + c.output;
        ASSERT_TRUE(QFileInfo::exists(out)) << c.name << run.out.toStdString();
        c.check(out);
    }
}

TEST_F(Cli, FoldersAndEveryMediaTypeNamed)
{
    const MediaFixtures& m = MediaFixtures::Get();
    WriteSettings("[MAIN]\r\nLeft=0\r\n"); // Flash video only, as the window would have it
    const QString media = m_work.filePath("media");
    const QString nothing = m_work.filePath("no media");
    ASSERT_TRUE(QDir().mkpath(media + "/sub") && QDir().mkpath(nothing));
    ASSERT_TRUE(QFile::copy(m.wav, media + "/sub/deep.wav"));
    ASSERT_TRUE(QFile::copy(m.flvAac, media + "/clip.flv"));
    // Text files are not media and are left out of folders without an error.
    std::ofstream((media + "/notes.txt").toStdString()) << "not media";
    std::ofstream((nothing + "/notes.txt").toStdString()) << "not media";

    // A folder with media, a folder with none, and a named MP3.
    const CliRun run =
        Run({"-autoconvert", media, nothing, m.mp3Tagged, "-outdir=" + m_work.filePath("out")});
    // The folder without media is an error and gives code 1, though the other inputs convert.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(nothing + ": no media file in the folder or its sub-folders"))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("3 converted, 0 skipped, 0 failed")) << run.out.toStdString();
    for (const char* name : {"deep.mp3", "clip.mp3", "tagged.mp3"})
        EXPECT_GT(QFileInfo(Out(name)).size(), 0) << name;
    // Without a kept tree, the sub-folder's file goes straight into the output folder: three files
    // in all.
    EXPECT_EQ(QDir(m_work.filePath("out")).entryList(QDir::Files).size(), 3);

    const CliRun none = Run({"-autoconvert", nothing, "-outdir=" + m_work.filePath("out2")});
    // Given alone, a folder without media leaves nothing to convert: code 2, and no output folder.
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(nothing + ": no media file")) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("out2")));

    // Root can read a folder with no permissions, so the check below would not hold.
    if (geteuid() == 0)
        return; // root reads every folder
    const QString locked = m_work.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // No permissions at all, restored right after the run so the work folder can be removed.
    QFile::setPermissions(locked, {});
    const CliRun unreadable = Run({"-autoconvert", locked, m.wav, "-outdir=" + m_work.filePath("out3")});
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains(locked + ": cannot read the folder")) << unreadable.err.toStdString();
    // The readable file still converts beside the folder that could not be read.
    EXPECT_TRUE(unreadable.out.contains("1 converted"));
}

// Equal names three levels deep in a named folder come out in the same tree, with nothing collapsed
// into one file; a file named by itself goes straight into the output folder, and the saved script
// makes the folders it writes into.
TEST_F(Cli, KeptFolderTreeGivesEqualNamesTheirOwnSubFolders)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString tree = m_work.filePath("tree");
    // The empty entry puts a file at the top of the tree.
    const QStringList subs{"", "one/", "one/two/", "other/"};
    for (const QString& sub : subs) {
        ASSERT_TRUE(QDir().mkpath(tree + "/" + sub));
        ASSERT_TRUE(QFile::copy(m.wav, tree + "/" + sub + "take.wav"));
    }
    const QString loose = m_work.filePath("loose.flv");
    ASSERT_TRUE(QFile::copy(m.flvAac, loose));

    // With -keeptree=on, each file keeps its place below the named folder in the output.
    const CliRun run =
        Run({"-autoconvert", "-keeptree=on", tree, loose, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& sub : subs)
        EXPECT_GT(QFileInfo(Out(sub + "take.mp3")).size(), 0) << sub.toStdString();
    EXPECT_GT(QFileInfo(Out("loose.mp3")).size(), 0);
    // Only the top-level take and the loose file sit in the output folder itself; two/ lies inside
    // one/.
    EXPECT_EQ(QDir(m_work.filePath("out")).entryList(QDir::Files), QStringList({"loose.mp3", "take.mp3"}));
    EXPECT_EQ(QDir(m_work.filePath("out")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"one", "other"}));

    const QString script = m_work.filePath("job.sh");
    const CliRun save =
        Run({"-savebat=" + script, "-keeptree=on", tree, "-outdir=" + m_work.filePath("out2")});
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    // Saving made the folders; the script makes them again where they are missing.
    QDir(m_work.filePath("out2/one")).removeRecursively();
    QDir(m_work.filePath("out2/other")).removeRecursively();
    QProcess sh;
    sh.setWorkingDirectory(m_work.path());
    // The script has to make one/, one/two/ and other/ again before writing into them.
    sh.start("/bin/sh", {script});
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    for (const QString& sub : subs)
        EXPECT_GT(QFileInfo(m_work.filePath("out2/" + sub + "take.mp3")).size(), 0) << sub.toStdString();
}

// A link that already sits in the output folder cannot carry a kept sub-folder out of it: that row
// fails with the reason, nothing is written where the link leads, the other rows are converted.
TEST_F(Cli, KeptFolderTreeNeverLeavesTheOutputFolderThroughALink)
{
    const QString tree = m_work.filePath("tree");
    const QString out = m_work.filePath("out");
    const QString elsewhere = m_work.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(tree + "/sub") && QDir().mkpath(out) && QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, tree + "/top.wav"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, tree + "/sub/deep.wav"));
    // out/sub is a link to a folder outside the output folder, right where the kept tree would put
    // deep.mp3.
    ASSERT_TRUE(QFile::link(elsewhere, out + "/sub"));

    const CliRun run = Run({"-autoconvert", "-keeptree=on", tree, "-outdir=" + out});
    // The row that goes through the link fails and gives code 1, while top.wav still converts.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("outside the output folder")) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("1 converted, 0 skipped, 1 failed")) << run.out.toStdString();
    EXPECT_GT(QFileInfo(out + "/top.mp3").size(), 0);
    // Nothing at all, hidden files included, is written where the link leads.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A file in a named folder whose name is not UTF-8 is named as refused, not left out in silence.
TEST_F(Cli, FolderFileNamedInBytesThatAreNotUtf8IsReported)
{
    const QString media = m_work.filePath("media");
    ASSERT_TRUE(QDir().mkpath(media));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, media + "/good.flv"));
    // A name holding the bytes 0xFF 0xFE, which are not UTF-8 and so cannot be made through a
    // QString.
    const QByteArray bad = QFile::encodeName(media) + "/bad\xff\xfe.flv";
    ASSERT_TRUE(
        QFile::copy(MediaFixtures::Get().flvMp3, QFile::decodeName(QFile::encodeName(media) + "/x.flv")));
    // The file is copied under a plain name, then renamed through the raw bytes.
    ASSERT_EQ(::rename(QFile::encodeName(media + "/x.flv").constData(), bad.constData()), 0);

    const CliRun run = Run({media});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // Only the part of the name before the bad bytes is checked.
    EXPECT_TRUE(run.err.contains(media + "/bad")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not valid UTF-8")) << run.err.toStdString();
    // The valid file in the same folder is still listed.
    EXPECT_TRUE(run.out.contains(media + "/good.flv")) << run.out.toStdString();
}

// -version names the mode and where the settings are; an installed program keeps them under
// $XDG_CONFIG_HOME/Vorcasta.
TEST_F(Cli, VersionTellsTheModeAndWhereSettingsLive)
{
    const QString config = m_work.filePath("config");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings of an installed program would go under this folder, which does not exist yet.
    env.insert("XDG_CONFIG_HOME", config);

    const CliRun portable = Run({"--version"}, env);
    EXPECT_EQ(portable.exitCode, 0);
    EXPECT_TRUE(portable.out.startsWith("vorcasta-cli 1.3\n")) << portable.out.toStdString();
    // The program folder holds Vorcasta.ini and can be written, so the tool runs as portable, with
    // that file as its settings.
    EXPECT_TRUE(portable.out.contains("Mode:       portable"));
    EXPECT_TRUE(portable.out.contains("Settings:   " + m_program.filePath("Vorcasta.ini") + "\n"));
    EXPECT_TRUE(portable.out.contains("ffmpeg version ")) << portable.out.toStdString();
    // In portable mode, the folder named by XDG_CONFIG_HOME is never made.
    EXPECT_FALSE(QFileInfo::exists(config));
    // The tool never writes: not even the profiles folder is made.
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("profiles")));
    EXPECT_EQ(Run({"-version"}, env).exitCode, 0);
    // Neither form of -version, nor a listing, makes the profiles folder.
    EXPECT_EQ(Run({MediaFixtures::Get().wav}, env).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("profiles")));

    // A program folder the user cannot write, without a settings file of its own.
    QFile::remove(m_program.filePath("Vorcasta.ini"));
    if (geteuid() == 0)
        GTEST_SKIP()
            << "root writes into read-only folders (the installed layout is checked by the install test)";
    // Read and run only: the program folder can no longer be written.
    QFile::setPermissions(m_program.path(), QFile::ReadOwner | QFile::ExeOwner);
    const CliRun installed = Run({"-version"}, env);
    // Write access is restored right after the run so the folder can be removed.
    QFile::setPermissions(m_program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(installed.exitCode, 0);
    EXPECT_TRUE(installed.out.contains("Mode:       installed")) << installed.out.toStdString();
    // The settings path then lies under $XDG_CONFIG_HOME/Vorcasta, and neither profiles folder
    // gets made.
    EXPECT_TRUE(installed.out.contains("Settings:   " + config + "/Vorcasta/Vorcasta.ini"));
    EXPECT_FALSE(QFileInfo::exists(config + "/Vorcasta/profiles"));
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("profiles")));
}

// Tags of the output as mutagen (an independent reader) shows them, the easy names for every kind.
QJsonObject EasyTags(const QString& file)
{
    // mutagen's easy interface uses the same key names for every kind of tag; each value is a
    // list, which becomes a JSON array, and a file without tags prints an empty object.
    constexpr char kScript[] = R"PY(
import sys, json, mutagen
f = mutagen.File(sys.argv[1], easy=True)
print(json.dumps({k: v for k, v in (f.tags or {}).items()}))
)PY";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kScript, file});
    python.waitForFinished(60000);
    // If python3 or mutagen fails, the output is not a JSON object and the result is empty.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject FirstJsonRow(const QString& out)
{
    // Lines that are not JSON give an empty object whose type is empty, so they are passed over;
    // with no row at all, the result is an empty object.
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        if (o["type"].toString() == "row")
            return o;
    }
    return {};
}

TEST_F(Cli, ACoverOrOneFieldGoesOverTheCopiedTags)
{
    const QString source = m_work.filePath("tagged.mp3");
    const QString cover = m_work.filePath("cover.png");
    // A red 40 by 40 picture of one frame, used as the cover.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=red:s=40x40", "-frames:v", "1", cover}));
    // The source MP3 carries six tags, with track 4 of 9.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame", "-metadata",
                                  "title=Old title", "-metadata", "artist=Artist", "-metadata", "album=Album",
                                  "-metadata", "date=1999", "-metadata", "genre=Jazz", "-metadata",
                                  "track=4/9", source}));
    // The tags the output must keep unless a case changes them.
    const QJsonObject kept{{"title", QJsonArray{"Old title"}}, {"artist", QJsonArray{"Artist"}},
                           {"album", QJsonArray{"Album"}},     {"date", QJsonArray{"1999"}},
                           {"genre", QJsonArray{"Jazz"}},      {"tracknumber", QJsonArray{"4/9"}}};
    const struct
    {
        const char* name;
        QStringList params;
        QJsonObject changed;
    } cases[] = {
        {"cover", {"-cover=" + cover}, {}},
        {"copy and cover", {"-tags=copy", "-cover=" + cover}, {}},
        {"title", {"-title=New <FILE_NAME>"}, {{"title", QJsonArray{"New tagged"}}}},
        {"track number", {"-trackno=5"}, {{"tracknumber", QJsonArray{"5/9"}}}},
    };
    // A cover, alone or with -tags=copy, must leave the copied tags as they are; a single field
    // replaces only that field, and -trackno=5 keeps the total, giving 5/9.
    for (const auto& c : cases) {
        const QString outDir = m_work.filePath(QString("out ") + c.name);
        const CliRun run = Run(QStringList{"-autoconvert", source, "-outdir=" + outDir} + c.params);
        EXPECT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
        QJsonObject expected = kept;
        // Each case's changed fields replace the kept ones in the expectation.
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
            expected[it.key()] = it.value();
        const QJsonObject tags = EasyTags(outDir + "/tagged.mp3");
        // Only the expected keys are compared; any other tags in the output are not looked at.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(tags[it.key()], it.value()) << c.name << " " << it.key().toStdString() << "\n"
                                                  << QJsonDocument(tags).toJson().toStdString();
    }
}

TEST_F(Cli, AnUnusableCoverIsRefusedBeforeAnythingIsConverted)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString whole = m_work.filePath("whole.png");
    // Noise: pictures that do not compress to less than the 2000 bytes kept of them.
    const QString noise =
        "nullsrc=s=128x128,format=rgb24,geq=r=random(1)*255:g=random(2)*255:b=random(3)*255";
    // Random pixels make a PNG of more than 4000 bytes, so its first 2000 bytes are only part of
    // it.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", noise, "-frames:v", "1", whole}));
    const QByteArray png = ReadAll(whole);
    ASSERT_GT(png.size(), 4000);
    const QString cut = m_work.filePath("cut.png");
    const QString cutJpeg = m_work.filePath("cut.jpg");
    const QString jpeg = m_work.filePath("whole.jpg");
    // The same noise as a JPEG, also over 4000 bytes.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", noise, "-frames:v", "1", jpeg}));
    ASSERT_GT(ReadAll(jpeg).size(), 4000);
    // The truncated PNG and JPEG each hold the first 2000 bytes of their whole file.
    for (const auto& [path, bytes] :
         {std::pair{cut, png.left(2000)}, std::pair{cutJpeg, ReadAll(jpeg).left(2000)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString fifo = m_work.filePath("cover.fifo");
    // A named pipe serves as a cover that is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QString cover;
        const char* says;
        QStringList more;
    } cases[] = {{cut, "cut short", {}},
                 {cutJpeg, "cut short", {}},
                 {fifo, "not a regular file", {}},
                 {m_work.filePath("missing.png"), "cannot be read", {}},
                 {jpeg, "wav outputs take no tags and no cover picture", {"-format=wav"}}};
    // Each unusable cover is refused with code 2 before any file is written; a whole JPEG is
    // refused too when the output is wav, which takes no cover.
    for (const auto& c : cases) {
        const QString outDir = m_work.filePath("refused");
        const CliRun run =
            Run(QStringList{"-autoconvert", m.wav, "-outdir=" + outDir, "-cover=" + c.cover} + c.more);
        EXPECT_EQ(run.exitCode, 2) << c.cover.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // Not even a hidden file may be left in the output folder, which is the same folder for
        // every case.
        EXPECT_TRUE(QDir(outDir).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.cover.toStdString();
    }
    // The whole JPEG is accepted for an MP3 output.
    const CliRun good = Run({"-autoconvert", m.wav, "-outdir=" + m_work.filePath("good"), "-cover=" + jpeg});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    // Text fields do not stop a WAV run, but the user is told they are not written.
    const CliRun fields =
        Run({"-autoconvert", m.wav, "-format=wav", "-outdir=" + m_work.filePath("fields"), "-title=T"});
    EXPECT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    EXPECT_TRUE(fields.err.contains("wav outputs take no tags: the tag fields given are not written"))
        << fields.err.toStdString();
}

TEST_F(Cli, OutputsGetTheModeOfANewFileUnderTheUmask)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const struct
    {
        mode_t umask;
        QFileDevice::Permissions group;
    } cases[] = {{022, QFileDevice::ReadGroup | QFileDevice::ReadOther}, {077, {}}};
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const auto& c : cases) {
        for (const char* format : {"mp3", "flac", "wav"}) {
            // The folder name gives the umask in octal, for example "mode 22 mp3".
            const QString outDir =
                m_work.filePath(QStringLiteral("mode %1 %2").arg(c.umask, 0, 8).arg(format));
            // The umask is the child's own: set between its fork and its start.
            m_process.setChildProcessModifier([mask = c.umask] { ::umask(mask); });
            const CliRun run =
                Run({"-autoconvert", m.wav, "-outdir=" + outDir, QStringLiteral("-format=") + format});
            // Cleared at once, so no later run inherits the umask.
            m_process.setChildProcessModifier({});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QFileInfo out(outDir + "/tone." + format);
            ASSERT_TRUE(out.exists()) << format;
            // Read and write for all, 0666, under umask 022 leaves 0644, with read for group and
            // others; under 077 they get nothing.
            EXPECT_EQ(out.permissions() & others, c.group) << format << " umask " << c.umask;
            // Whatever the umask, the owner can write the output.
            EXPECT_TRUE(out.permissions() & QFileDevice::WriteOwner) << format;
        }
    }
}

TEST_F(Cli, AFileKeptWithoutItsTagsIsNamedAndEndsWithWarnings)
{
    // Every write past the limit fails as on a full disk: the encoder's file fits, the tag step's
    // copy with a large cover does not.
    const QString source = m_work.filePath("short.wav");
    // Two seconds of tone, whose MP3 stays under the size limit.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=2", source}));
    const QString noise = m_work.filePath("noise.png");
    ASSERT_TRUE(RunFfmpegForTest(
        {"-f", "lavfi", "-i",
         "nullsrc=s=600x600,format=rgb24,geq=r=random(1)*255:g=random(2)*255:b=random(3)*255", "-frames:v",
         "1", noise}));
    // The cover must exceed 300000 bytes, above the 200000-byte limit, so the tagged copy cannot
    // be written.
    ASSERT_GT(QFileInfo(noise).size(), 300000);
    const QString outDir = m_work.filePath("limited");
    ASSERT_TRUE(QDir().mkpath(outDir));
    // The limit and the ignored signal are the child's own (and its encoder's, which inherits them).
    m_process.setChildProcessModifier([] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are both 200000 bytes per file.
        const rlimit limit{200000, 200000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    const CliRun run = Run({"-autoconvert", "-json", source, "-outdir=" + outDir, "-cover=" + noise});
    // The text form runs under the same limit, into its own folder.
    const CliRun text = Run({"-autoconvert", source, "-outdir=" + outDir + " text", "-cover=" + noise});
    // Cleared, so later runs write without the limit.
    m_process.setChildProcessModifier({});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QJsonObject row = FirstJsonRow(run.out);
    EXPECT_EQ(row["outcome"].toString(), "ok-warnings") << run.out.toStdString();
    EXPECT_EQ(row["output"].toString(), outDir + "/short.mp3") << run.out.toStdString();
    ASSERT_EQ(row["warnings"].toArray().size(), 1) << run.out.toStdString();
    EXPECT_TRUE(row["warnings"].toArray()[0].toString().contains("without the tags"));
    // Only the MP3 without tags remains, with no hidden copy left by the tag step.
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{"short.mp3"});
    EXPECT_TRUE(text.out.contains("OK with warnings\t" + source + "\t" + outDir + " text/short.mp3"))
        << text.out.toStdString() << text.err.toStdString();
}

// A sheet named on the command line is its tracks: converted as such, never reported as left out;
// a job for other machines refuses the tracks, which would reach them without their sheet.
TEST_F(Cli, ASheetNamedIsItsTracksAndStaysOnThisMachine)
{
    ASSERT_TRUE(RunFfmpegForTest(
        {"-f", "lavfi", "-i", "sine=duration=4", "-c:a", "flac", m_work.filePath("album.flac")}));
    QFile sheet(m_work.filePath("rip.cue"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // Two tracks of the 4-second FLAC; INDEX 01 00:02:00 gives minutes, seconds and frames, so
    // track 2 starts at 2 s.
    sheet.write("TITLE \"Record\"\nFILE \"album.flac\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:02:00\n");
    sheet.close();
    // Out("") is the output folder itself.
    const CliRun run = Run({"-autoconvert", "-format=wav", m_work.filePath("rip.cue"), "-outdir=" + Out("")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("left out")) << run.err.toStdString();
    // Track files are named from the audio file's base name, the track number and the track's
    // title.
    EXPECT_EQ(QDir(Out("")).entryList(QDir::Files),
              QStringList({"album - 01 - One.wav", "album - 02 - Two.wav"}));

    const QString jobs = m_work.filePath("jobs.txt");
    const CliRun job = Run({"-savejobs=" + jobs, "-format=wav", m_work.filePath("rip.cue"),
                            "-outdir=" + m_work.filePath("job-out")});
    // Saving a job file with the tracks fails with code 1, writes nothing into the job file and
    // converts nothing.
    EXPECT_EQ(job.exitCode, 1) << job.err.toStdString();
    EXPECT_TRUE(job.err.contains("a CUE sheet's track cannot go into a job file")) << job.err.toStdString();
    EXPECT_TRUE(ReadAll(jobs).isEmpty());
    EXPECT_TRUE(QDir(m_work.filePath("job-out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
