// Forced end of encoder children.
#include "process/TerminateApp.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// TerminateApp must end only the child running the named program, leaving the tail child running.
// It returns false once none is left, and false for an empty path.
TEST(TerminateApp, KillsOnlyChildrenRunningThatProgram)
{
    QProcess sleeper;
    QProcess other;
    sleeper.start("/bin/sleep", {"30"});
    other.start("/usr/bin/tail", {"-f", "/dev/null"});
    ASSERT_TRUE(sleeper.waitForStarted() && other.waitForStarted());

    EXPECT_TRUE(TerminateApp("/bin/sleep"));
    EXPECT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_FALSE(TerminateApp("/bin/sleep"));
    EXPECT_FALSE(TerminateApp(""));
    other.kill();
    other.waitForFinished();
}
