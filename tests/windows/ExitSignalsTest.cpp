// The desktop program ended from outside during a conversion (logout's SIGTERM, Ctrl+C, a closed
// terminal's SIGHUP): the encoder stops, nothing the run reserved or half wrote stays behind, the
// settings file is left as it was, and the program ends with 128 + the signal's number.
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct SignalCase
{
    int signal;
    int exitCode;
};

class ExitSignalsTest : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(ExitSignalsTest, AConversionStopsCleanlyAndNothingIsLeft)
{
    QTemporaryDir program;
    QTemporaryDir work;
    ASSERT_TRUE(program.isValid() && work.isValid());
    const QString exe = program.filePath("vorcasta");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORCASTA_BUILD_DIR "/bin/vorcasta"), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(program.filePath("lang"));
    QFile::copy(QStringLiteral(VORCASTA_BUILD_DIR "/bin/lang/English.ini"),
                program.filePath("lang/English.ini"));
    const QByteArray settings = "[MAIN]\r\nLanguageIni=English.ini\r\nJobs=1\r\nAcceptAllMediaFiles=1\r\n";
    {
        QFile ini(program.filePath("Vorcasta.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
    }
    // Long enough that the encoder is still writing when the signal comes; the output goes beside it.
    const QString media = work.filePath("media");
    QDir().mkpath(media);
    const QString input = media + "/long.wav";
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1800:sample_rate=22050", "-ac", "1", input}));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(exe, {"-autoconvert", input});
    ASSERT_TRUE(p.waitForStarted());
    const auto written = [&] {
        for (const QFileInfo& f : QDir(media).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName() != "long.wav" && f.size() > 0)
                return true;
        return false;
    };
    for (int i = 0; i < 3000 && !written(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(written()) << "the encoder never started writing";

    ::kill(pid_t(p.processId()), GetParam().signal);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), GetParam().exitCode);
    EXPECT_EQ(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList{"long.wav"});
    QFile ini(program.filePath("Vorcasta.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), settings);
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitSignalsTest,
                         ::testing::Values(SignalCase{SIGTERM, 143}, SignalCase{SIGINT, 130},
                                           SignalCase{SIGHUP, 129}),
                         [](const auto& info) { return std::to_string(info.param.signal); });

} // namespace
