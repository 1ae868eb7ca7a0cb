// Error log entries and the saved log file.
#include "run/ErrorLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks how TErrorLog lays out and saves its entries. A numbered entry is a header "Error # n", a
// dashed underline, a date line, the message split at its newlines, and a closing line of 69
// dashes; number 0 leaves out the header and underline. Passing CountError() as the number gives
// 1, then 2, and ClearErrorLog brings ErrorCount back to 0. SaveToFile writes the lines in UTF-8
// with CR LF endings, and on failure it returns false with a message.
TEST(ErrorLog, NumberedEntriesHaveTheirHeaderAndClosingLine)
{
    TErrorLog log;
    const QDateTime when(QDate(2026, 12, 13), QTime(10, 20, 30));
    log.AddErrorLogEntry("File no 1 \"/a.flv\" is probably damaged!\nExitCode: 1\nbad", log.CountError(),
                         when);
    log.AddErrorLogEntry("second", log.CountError(), when);
    const QStringList& l = log.Lines();
    // First entry: header, underline, date, three message lines and closing line make 7; the
    // second has one message line, making 5, for 12 in all.
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0], "Error # 1");
    EXPECT_EQ(l[1], "----------");
    EXPECT_TRUE(l[2].startsWith("Date & Time: "));
    EXPECT_TRUE(l[2].contains(" / "));
    EXPECT_EQ(l[3], "File no 1 \"/a.flv\" is probably damaged!");
    EXPECT_EQ(l[5], "bad");
    EXPECT_EQ(l[6], QString(69, '-'));
    EXPECT_EQ(l[7], "Error # 2");
    EXPECT_EQ(log.ErrorCount(), 2);

    log.ClearErrorLog();
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(ErrorLog, EntryNumberZeroHasNoHeader)
{
    TErrorLog log;
    log.AddErrorLogEntry("text", 0);
    EXPECT_TRUE(log.Lines().first().startsWith("Date & Time: "));
    // Without header and underline, a one-line message gives date, message and closing line: 3
    // lines.
    EXPECT_EQ(log.Lines().size(), 3);
}

TEST(ErrorLog, SavesWithCrLfAndReportsAnUnwritableFolder)
{
    TErrorLog log;
    log.AddErrorLogEntry("żółw", 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(TErrorLog::DefaultFileName());
    ASSERT_TRUE(log.SaveToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Error # 1\r\n----------\r\n"));
    EXPECT_TRUE(bytes.endsWith(QByteArray(69, '-') + "\r\n"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("żółw")));

    QString error;
    // A path under folders that do not exist fails and fills error, and the lines in memory are
    // kept.
    EXPECT_FALSE(log.SaveToFile(dir.filePath("missing/sub/x.log"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(log.IsEmpty());
}
