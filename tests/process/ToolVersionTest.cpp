// A tool's -version answer: its first line, and a tool that never answers ended with what it started.
#include "process/ToolVersion.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The running processes that have the text among their arguments.
bool ProcessMentioning(const QByteArray& text)
{
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/" + pid + "/cmdline");
        if (f.open(QIODevice::ReadOnly) && f.readAll().replace('\0', ' ').contains(text))
            return true;
    }
    return false;
}

QString Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(ToolVersion, FirstLineOfTheAnswer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tool = Script(dir, "tool", "echo \"  tool version 7.1 ($1)\"\necho second line\n");
    EXPECT_EQ(ToolVersionLine(tool), QStringLiteral("tool version 7.1 (-version)"));
    EXPECT_EQ(ToolVersionOutput(tool), QStringLiteral("  tool version 7.1 (-version)\nsecond line\n"));
    EXPECT_EQ(ToolVersionLine(dir.filePath("missing")), QString());
}

// A "tool" that starts a child of its own and never ends: past the limit both are ended, and the
// answer is empty.
TEST(ToolVersion, AToolPastItsLimitIsEndedWithItsChildren)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tool =
        Script(dir, "hanging", "echo hanging version 1\nsleep 7301.5 &\nexec sleep 7302.5\n");
    EXPECT_EQ(ToolVersionLine(tool, 300), QString());
    bool left = true;
    for (int i = 0; i < 500 && left; ++i) {
        left = ProcessMentioning("sleep 7301.5") || ProcessMentioning("sleep 7302.5");
        if (left)
            QThread::msleep(10);
    }
    EXPECT_FALSE(left) << "the tool or its child was left running";
}
