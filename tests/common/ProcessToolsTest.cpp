// Process ids and executables from /proc, and the forced end of a child process.
#include "common/ProcessTools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

TEST(ProcessTools, ChildIsFoundNamedAndKilled)
{
    QProcess child;
    // sleep 30 keeps the child alive for every check that follows.
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 self = QCoreApplication::applicationPid();

    EXPECT_TRUE(ChildProcessIds(self).contains(child.processId()));
    EXPECT_EQ(QFileInfo(GetProcessFileName(child.processId())).fileName(), "sleep");
    // For the test's own process the name read from /proc equals Qt's application file path.
    EXPECT_EQ(GetProcessFileName(self), QCoreApplication::applicationFilePath());

    // A child ended this way is reported by Qt as CrashExit; once waitForFinished has reaped it,
    // it no longer appears among the children.
    EXPECT_TRUE(KillProcess(child.processId()));
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(ChildProcessIds(self).contains(child.processId()));
}

TEST(ProcessTools, RefusesIdsThatWouldReachOtherProcesses)
{
    // Under POSIX, kill with 0 or -1 would signal a whole process group or every permitted
    // process, so these ids, like the test's own id, are refused.
    EXPECT_FALSE(KillProcess(0));
    EXPECT_FALSE(KillProcess(-1));
    EXPECT_FALSE(KillProcess(QCoreApplication::applicationPid()));
    EXPECT_EQ(GetProcessFileName(0), QString());
    EXPECT_EQ(GetProcessFileName(999999999), QString());
}
