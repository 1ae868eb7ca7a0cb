// vorcasta-cli as a black box, run from a temporary program folder on generated media.
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when a running process has the text among its arguments.
bool ProcessMentioning(const QString& text)
{
    const QByteArray needle = text.toUtf8();
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QByteArray cmdline = ReadAll("/proc/" + pid + "/cmdline");
        if (cmdline.replace('\0', ' ').contains(needle))
            return true;
    }
    return false;
}

class Cli : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_work.isValid());
        m_exe = m_program.filePath("vorcasta-cli");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORCASTA_BIN_DIR "/vorcasta-cli"), m_exe));
        QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteSettings("[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n");
    }

    void WriteSettings(const QByteArray& text)
    {
        QFile f(m_program.filePath("Vorcasta.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QProcess* Start(const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_work.path());
        m_process.start(m_exe, args);
        return &m_process;
    }

    CliRun Run(const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        Start(args, env);
        m_process.waitForFinished(120000);
        return {m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1,
                QString::fromUtf8(m_process.readAllStandardOutput()),
                QString::fromUtf8(m_process.readAllStandardError())};
    }

    QString Out(const QString& name) const { return m_work.filePath("out/" + name); }

    QTemporaryDir m_program;
    QTemporaryDir m_work;
    QString m_exe;
    QProcess m_process;
};

} // namespace

TEST_F(Cli, HelpAndUnusableParameters)
{
    const CliRun help = Run({"-help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("-autoconvert"));

    const CliRun bad = Run({"-autoconvert", "-overwrite=sometimes", MediaFixtures::Get().wav});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("-overwrite=sometimes"));

    const CliRun nothing = Run({"-autoconvert", m_work.filePath("missing.flv")});
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_TRUE(nothing.err.contains("missing.flv"));
}

TEST_F(Cli, MissingEncoderGivesTheToolMessage)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", m_work.filePath("empty-path"));
    const CliRun run = Run({"-autoconvert", MediaFixtures::Get().wav}, env);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("Could not find FFmpeg encoder!")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Vorcasta_PORTABLE.zip"));
}

TEST_F(Cli, ListingShowsTheCommandAndConvertsNothing)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const CliRun run = Run({m.flvMp3, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("-c:a libmp3lame")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(m.flvMp3));
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("out")));

    const QString videoOnly = m_work.filePath("picture.mp4");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "testsrc=duration=1:size=160x120", videoOnly}));
    EXPECT_TRUE(Run({videoOnly}).out.contains("no audio stream"));
}

TEST_F(Cli, ConvertsReportsFailuresAndNeverWritesItsSettings)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QByteArray settingsBefore = ReadAll(m_program.filePath("Vorcasta.ini"));
    const CliRun run =
        Run({"-autoconvert", m.wav, m.garbageFlv, m.nonLatinName, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("OK\t" + m.wav));
    EXPECT_TRUE(run.out.contains("Error (1)\t" + m.garbageFlv));
    EXPECT_TRUE(run.err.contains("File no 2 \"" + m.garbageFlv + "\" is probably damaged!"));
    EXPECT_GT(QFileInfo(Out("tone.mp3")).size(), 0);
    EXPECT_GT(QFileInfo(Out(QFileInfo(m.nonLatinName).completeBaseName() + ".mp3")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Out("garbage.mp3")));
    EXPECT_EQ(ReadAll(m_program.filePath("Vorcasta.ini")), settingsBefore);
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("profiles/__Last.ini")));

    const CliRun again = Run({"-autoconvert", "-overwrite=skip", m.wav, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains("Skipped\t" + m.wav));
}

TEST_F(Cli, SavedShellScriptConvertsTheRightFile)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString script = m_work.filePath("job.sh");
    const CliRun run = Run({"-savebat=" + script, m.quotesName, "-outdir=" + m_work.filePath("out")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(QDir(m_work.filePath("out")).isEmpty());

    QProcess sh;
    sh.setWorkingDirectory(m_work.path());
    sh.start("/bin/sh", {script});
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_GT(QFileInfo(Out(QFileInfo(m.quotesName).completeBaseName() + ".mp3")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath("x")));
}

TEST_F(Cli, TerminationStopsTheEncoderCleanly)
{
    const QString longWav = m_work.filePath("long.wav");
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1800:sample_rate=22050", "-ac", "1", longWav}));
    QProcess* p = Start({"-autoconvert", longWav, "-outdir=" + m_work.filePath("out")});
    ASSERT_TRUE(p->waitForStarted());
    // Wait until the encoder has begun writing (under its hidden name), then stop the tool as
    // Ctrl+C would.
    const auto outFiles = [&] {
        return QDir(m_work.filePath("out")).entryInfoList(QDir::Files | QDir::Hidden);
    };
    for (int i = 0; i < 500 && (outFiles().isEmpty() || outFiles()[0].size() == 0); ++i)
        QThread::msleep(20);
    ::kill(pid_t(p->processId()), SIGINT);
    ASSERT_TRUE(p->waitForFinished(20000));
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p->readAllStandardOutput()).contains("Aborted\t" + longWav));
    // An aborted row leaves no cut file behind, under its name or a hidden one.
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_FALSE(ProcessMentioning(m_work.filePath("out/"))) << "an encoder was left running";
}
