// Console runner: line rules on real child output, start failures, stdin, kill and the exit wait.
#include "process/ConRun.h"
#include "QtPrinters.h"
#include "common/ProcessTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Every shell-based case runs through this interpreter path.
const QString kSh = QStringLiteral("/bin/sh");

// The bytes travel as an argument of printf, never as part of the script text.
QStringList PrintfArgs(const QString& format)
{
    // With -c, the word after the script becomes $0 and the next one becomes $1, so printf itself
    // expands the backslash escapes and the %% in the format.
    return {"-c", "printf \"$1\"", "sh", format};
}

// Waits (without a deadline of its own: the test's time-out bounds it) until the runner has a child.
void WaitUntilRunning(const ConRun& runner)
{
    // Polls every 2 ms.
    while (!runner.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// lines is what ends up in the output list, and hookLines is every line the hook saw, including
// versions the list later overwrote.
struct TLineCase
{
    const char* name;
    QString format;
    QStringList lines;
    QStringList hookLines;
};

class ConRunLines : public ::testing::TestWithParam<TLineCase>
{
};

// A bare CR ends a line for the hook but overwrites the current list line, while LF or CRLF fixes
// it in the list. In "Progress", the hook sees 10%, 20% and 30%, but the list keeps only 30%. The
// output always gains one last line after the final terminator, which is empty when the output
// ends with one and is {""} for no output at all.
TEST_P(ConRunLines, SplitsByCarriageReturn)
{
    const TLineCase& c = GetParam();
    ConRun runner;
    QStringList hooked;
    runner.SetLineHook([&](qint64, const QString& line) { hooked.append(line); });
    QStringList lines;
    EXPECT_EQ(runner.RunConsoleApp(kSh, PrintfArgs(c.format), &lines), 0u);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(hooked, c.hookLines);
}

// The escapes are doubled for C++, so the shell receives \r, \n and %% for printf to expand.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ConRunLines,
    ::testing::Values(
        TLineCase{"CrLf", "a\\r\\nb\\r\\n", {"a", "b", ""}, {"a", "b", ""}},
        TLineCase{"Progress",
                  "10%%\\r20%%\\r30%%\\r\\ndone\\r\\n",
                  {"30%", "done", ""},
                  {"10%", "20%", "30%", "done", ""}},
        TLineCase{"NoCr", "abc", {"abc"}, {"abc"}},
        // POSIX tools end lines with LF alone: each is a line of its own, empty ones too.
        TLineCase{"LfOnly", "x\\n\\ny\\n", {"x", "", "y", ""}, {"x", "", "y", ""}},
        TLineCase{"ProgressThenLf", "1%%\\r2%%\\ndone\\n", {"2%", "done", ""}, {"1%", "2%", "done", ""}},
        TLineCase{"NothingAtAll", "", {""}, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConRun, LongLinesAreCutIntoPiecesAndNothingIsLost)
{
    ConRun runner;
    QStringList lines;
    // 50,000 bytes in one line, then a line of exactly the cap, then text without any line end.
    const QStringList args = {"-c", "head -c 50000 /dev/zero | tr '\\0' x; printf '\\r\\n';"
                                    "head -c 20480 /dev/zero | tr '\\0' y; printf '\\r\\nend'"};
    // With the cap of 20480 bytes the existing comment relies on, the 50,000 x's come back as
    // 20480, 20480 and 9040. The y line of exactly the cap stays one piece with no empty piece
    // after it, and "end" arrives without any line end.
    EXPECT_EQ(runner.RunConsoleApp(kSh, args, &lines), 0u);
    const QString x(ConRun::kLineCap, QChar('x'));
    const QString y(ConRun::kLineCap, QChar('y'));
    EXPECT_EQ(lines, (QStringList{x, x, QString(50000 - 2 * ConRun::kLineCap, QChar('x')), y, "end"}));
}

TEST(ConRun, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("count.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script prints the argument count followed by each argument in brackets, so lost, split
    // or merged arguments show in its single line.
    f.write("#!/bin/sh\nprintf '%s:' \"$#\"; for a; do printf '[%s]' \"$a\"; done; printf '\\r\\n'\n");
    f.close();
    // Without the execute bit, the start would fail with EACCES, as in the NotExecutable start
    // case.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);

    ConRun runner;
    QStringList lines;
    // No arguments give "0:", and the CRLF then adds the empty last line.
    EXPECT_EQ(runner.RunConsoleApp(script, {}, &lines), 0u);
    EXPECT_EQ(lines, (QStringList{"0:", ""}));
    lines.clear();
    // Spaces, $, quotes, backticks, an empty argument and non-ASCII text must all arrive
    // literally, which proves no shell expands them and the text survives the encoding round trip.
    const QStringList tricky = {"a b", "$HOME;\"x\"", "", "`id`", "ł ж 日"};
    EXPECT_EQ(runner.RunConsoleApp(script, tricky, &lines), 0u);
    EXPECT_EQ(lines.value(0), QString("5:[a b][$HOME;\"x\"][][`id`][ł ж 日]"));
}

TEST(ConRun, RunsInTheGivenFolderOrTheProgramFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ConRun runner;
    QStringList lines;
    // The fifth argument is the working folder. pwd -P and canonicalPath both resolve symlinks, so
    // a temporary folder reached through a link still compares equal.
    EXPECT_EQ(runner.RunConsoleApp("/bin/sh", {"-c", "pwd -P; printf '\\r\\n'"}, &lines, {}, dir.path()), 0u);
    EXPECT_EQ(lines.value(0), QDir(dir.path()).canonicalPath());
    lines.clear();
    // Without a folder, the child starts in the application's own folder.
    EXPECT_EQ(runner.RunConsoleApp("/bin/sh", {"-c", "pwd -P; printf '\\r\\n'"}, &lines), 0u);
    EXPECT_EQ(lines.value(0), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(ConRun, FindsAProgramNamedWithoutAFolderOnThePath)
{
    ConRun runner;
    QStringList lines;
    // A bare name is looked up on PATH.
    EXPECT_EQ(runner.RunConsoleApp("sh", PrintfArgs("ok\\r\\n"), &lines), 0u);
    EXPECT_EQ(lines, (QStringList{"ok", ""}));
}

TEST(ConRun, InvalidUtf8IsDecodedWithoutHarm)
{
    ConRun runner;
    QStringList lines;
    // The \377\376 and \300 bytes are not valid UTF-8. They must become replacement characters
    // while the readable text and the line split stay intact.
    EXPECT_EQ(runner.RunConsoleApp(kSh, PrintfArgs("\\377\\376ok\\300\\r\\n"), &lines), 0u);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("ok"));
    EXPECT_TRUE(lines[0].contains(QChar::ReplacementCharacter));
}

TEST(ConRun, ExitCodesAndSignalsAreReported)
{
    ConRun runner;
    EXPECT_EQ(runner.RunConsoleApp(kSh, {"-c", "exit 3"}, nullptr), 3u);
    // A child ended by a signal is reported as kSignalBase plus the signal number, here SIGTERM's
    // 15, sent by the shell to its own pid $$.
    EXPECT_EQ(runner.RunConsoleApp(kSh, {"-c", "kill -TERM $$"}, nullptr), ConRun::kSignalBase + 15);
}

// error is the errno value the start failure must report.
struct TStartCase
{
    const char* name;
    QString exe;
    QString workDir;
    int error;
};

class ConRunStart : public ::testing::TestWithParam<TStartCase>
{
};

// A start failure throws ConRunError carrying the errno and its qt_error_string text. It must
// leave no pid behind, must refuse writes and kills, and must call neither the list nor the hook.
TEST_P(ConRunStart, FailureRaisesTheSystemMessageAndLeavesTheRunnerIdle)
{
    const TStartCase& c = GetParam();
    ConRun runner;
    QStringList lines;
    int hookCalls = 0;
    runner.SetLineHook([&](qint64, const QString&) { ++hookCalls; });
    try {
        runner.RunConsoleApp(c.exe, {}, &lines, {}, c.workDir);
        FAIL() << "no error raised";
    } catch (const ConRunError& e) {
        EXPECT_EQ(e.ErrorCode(), c.error);
        EXPECT_EQ(QString::fromStdString(e.what()), qt_error_string(c.error));
    }
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(runner.ChildPid(), 0);
    EXPECT_FALSE(runner.WriteToStdIn("q"));
    EXPECT_FALSE(runner.KillChild());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(hookCalls, 0);
    // The runner stays usable.
    EXPECT_EQ(runner.RunConsoleApp(kSh, {"-c", "exit 0"}, nullptr), 0u);
}

// A missing path, a name not on PATH and an empty name all give ENOENT, and a plain file gives
// EACCES. The working folder is checked as part of the start, giving ENOENT when it is missing and
// ENOTDIR when it is a file.
INSTANTIATE_TEST_SUITE_P(Failures, ConRunStart,
                         ::testing::Values(TStartCase{"MissingPath", "/nonexistent/ffmpeg", {}, ENOENT},
                                           TStartCase{"MissingOnPath", "vorcasta-no-such-tool", {}, ENOENT},
                                           TStartCase{"EmptyName", "", {}, ENOENT},
                                           TStartCase{"NotExecutable", "/etc/passwd", {}, EACCES},
                                           TStartCase{"MissingFolder", "/bin/sh", "/nonexistent/folder",
                                                      ENOENT},
                                           TStartCase{"FolderIsAFile", "/bin/sh", "/etc/passwd", ENOTDIR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConRun, QuitLetterFromAnotherThreadReachesTheChild)
{
    ConRun runner;
    std::atomic<bool> written{false};
    std::thread writer([&] {
        WaitUntilRunning(runner);
        written = runner.WriteToStdIn("q");
    });
    QStringList lines;
    // head -c1 exits after reading one byte, so the "q" written from the other thread is both what
    // ends it and its only output line; once it has exited, writing fails.
    const quint32 code = runner.RunConsoleApp("/usr/bin/head", {"-c1"}, &lines);
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(lines, QStringList{"q"});
    EXPECT_FALSE(runner.WriteToStdIn("q"));
}

TEST(ConRun, KillFromAnotherThreadEndsAChildThatIgnoresQuit)
{
    ConRun runner;
    std::atomic<bool> killed{false};
    std::atomic<qint64> pidSeen{0};
    std::thread stopper([&] {
        WaitUntilRunning(runner);
        pidSeen = runner.ChildPid();
        runner.WriteToStdIn("q");
        killed = runner.KillChild();
    });
    // The fourth argument is a per-run callback; it must receive the same pid that ChildPid
    // reported while cat ran. cat only copies the "q", so the kill ends it with SIGKILL, giving
    // kSignalBase plus 9.
    qint64 callbackPid = 0;
    const quint32 code =
        runner.RunConsoleApp("/bin/cat", {}, nullptr, [&](qint64 pid, const QString&) { callbackPid = pid; });
    stopper.join();
    EXPECT_TRUE(killed);
    EXPECT_EQ(code, ConRun::kSignalBase + 9);
    EXPECT_EQ(callbackPid, pidSeen.load());
    EXPECT_FALSE(runner.KillChild());
    EXPECT_EQ(runner.ChildPid(), 0);
}

TEST(ConRun, KillTreeEndsWhatTheChildStartedAndLeavesOtherRunsOfTheSameProgram)
{
    // A wrapper whose own child holds the output open: killing the wrapper alone would leave the
    // run waiting for that child. Another runner runs the same program meanwhile.
    ConRun wrapper;
    // This runner's sleep must survive, so KillTree must choose processes by tree and not by
    // program name.
    ConRun other;
    std::thread otherThread([&] { other.RunConsoleApp("/bin/sleep", {"60"}, nullptr); });
    std::atomic<bool> killed{false};
    std::atomic<bool> grandchildGone{false};
    std::thread stopper([&] {
        WaitUntilRunning(wrapper);
        WaitUntilRunning(other);
        QList<qint64> grandchildren;
        // Waits up to 1000 times 10 ms for the shell to start its sleep, then collects that
        // grandchild's pid.
        for (int i = 0; i < 1000 && grandchildren.isEmpty(); ++i) {
            grandchildren = ChildProcessIds(wrapper.ChildPid());
            QThread::msleep(10);
        }
        killed = wrapper.KillTree();
        // The grandchild counts as gone once GetProcessFileName finds no program for its pid.
        for (int i = 0; i < 1000 && !grandchildGone && !grandchildren.isEmpty(); ++i) {
            grandchildGone = GetProcessFileName(grandchildren.first()).isEmpty();
            QThread::msleep(10);
        }
    });
    // The echo after sleep gives sh a further command, so sh has to stay as sleep's parent, which
    // produces the grandchild this test needs.
    const quint32 code = wrapper.RunConsoleApp("/bin/sh", {"-c", "/bin/sleep 60; echo never"}, nullptr);
    stopper.join();
    EXPECT_TRUE(killed);
    EXPECT_TRUE(grandchildGone);
    EXPECT_EQ(code, ConRun::kSignalBase + 9);
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(other.KillChild());
    otherThread.join();
    // With no child left, KillTree returns false.
    EXPECT_FALSE(wrapper.KillTree());
}

TEST(ConRun, IdleHookTicksWhileTheChildIsSilent)
{
    ConRun runner;
    // The hook runs while the child prints nothing; killing on its first call ends a 300 s sleep
    // with SIGKILL.
    int idleCalls = 0;
    // The hook is where an abort escalates: here it stops a child that would sleep for minutes.
    runner.SetIdleHook([&] {
        ++idleCalls;
        runner.KillChild();
    });
    EXPECT_EQ(runner.RunConsoleApp("/bin/sleep", {"300"}, nullptr), ConRun::kSignalBase + 9);
    EXPECT_GE(idleCalls, 1);
}

TEST(ConRun, WritingToAChildThatClosedItsInputFailsQuietly)
{
    ConRun runner;
    bool writeResult = true;
    runner.SetLineHook([&](qint64, const QString& line) {
        if (line != "ready")
            return;
        // The hook fires on "ready" because a bare CR already ends a line for it, at which point
        // the child has closed its input. The write must then return false, and the kill ends the
        // sleep.
        writeResult = runner.WriteToStdIn("q"); // SIGPIPE must not end the test process
        runner.KillChild();
    });
    QStringList lines;
    const quint32 code =
        runner.RunConsoleApp(kSh, {"-c", "exec <&-; printf 'ready\\r'; exec sleep 300"}, &lines);
    EXPECT_FALSE(writeResult);
    EXPECT_EQ(code, ConRun::kSignalBase + 9);
}

TEST(ConRun, ChildThatClosesItsOutputButKeepsRunningGivesStillActive)
{
    ConRun runner;
    // After the output closes, the runner waits 200 ms for an exit. The child sleeps 3 s, so the
    // wait runs out, the result is kStillActive, and the runner lets go of the child.
    runner.SetExitWaitMs(200);
    int idleCalls = 0;
    runner.SetIdleHook([&] { ++idleCalls; });
    QStringList lines;
    const quint32 code =
        runner.RunConsoleApp(kSh, {"-c", "printf 'bye\\r\\n'; exec >&- 2>&-; exec sleep 3"}, &lines);
    EXPECT_EQ(code, ConRun::kStillActive);
    EXPECT_EQ(lines, (QStringList{"bye", ""}));
    EXPECT_GE(idleCalls, 1); // the exit wait keeps the idle hook going too
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(runner.KillChild()); // the child is left alone, as it is no longer ours to control
}

TEST(ConRun, RepeatedProgressLineKeepsOneListLine)
{
    ConRun runner;
    int hookCalls = 0;
    runner.SetLineHook([&](qint64, const QString&) { ++hookCalls; });
    QStringList lines;
    // Each of the 10000 updates ends in a bare CR, so each one reaches the hook, and "done" plus
    // the empty last line make 10002 calls. The list keeps only the final update, which the LF
    // fixes, followed by "done" and "".
    const QStringList args = {
        "-c", "i=0; while [ $i -lt 10000 ]; do printf 'size= %dkB time=00:00:01.00    \\r' $i; "
              "i=$((i+1)); done; printf '\\ndone\\r\\n'"};
    EXPECT_EQ(runner.RunConsoleApp(kSh, args, &lines), 0u);
    EXPECT_EQ(lines, (QStringList{"size= 9999kB time=00:00:01.00    ", "done", ""}));
    EXPECT_EQ(hookCalls, 10002);
}

TEST(ConRun, FfmpegStopsCleanlyOnQuitFromAnotherThread)
{
    ConRun runner;
    std::atomic<bool> progressSeen{false};
    runner.SetLineHook([&](qint64, const QString& line) {
        if (line.contains("time=") && line.contains("size="))
            progressSeen = true;
    });
    std::atomic<bool> written{false};
    std::thread stopper([&] {
        while (!progressSeen)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        written = runner.WriteToStdIn("q");
    });
    // -re makes ffmpeg read the sine source at real speed for up to 600 s and discard it into the
    // null output. The stopper sends "q" only after a progress line, when ffmpeg is already
    // reading its input. A clean quit must give exit code 0 and ffmpeg's "[q] command received"
    // line; on failure the full output is printed.
    QStringList lines;
    const quint32 code =
        runner.RunConsoleApp("ffmpeg",
                             {"-hide_banner", "-re", "-f", "lavfi", "-i",
                              "sine=frequency=440:sample_rate=44100", "-t", "600", "-f", "null", "-"},
                             &lines);
    stopper.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(code, 0u) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.join('\n').contains("[q] command received")) << lines.join('\n').toStdString();
}

} // namespace
