// Carrying file dates over to the output.
#include "run/FileTimes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Writes known times to an empty file, reads them back and copies them to a second file, checking
// that seconds and nanoseconds survive. The brace order is access seconds, access nanoseconds,
// modification seconds, modification nanoseconds. A missing path makes both ReadFileTimes and
// WriteFileTimes fail.
TEST(FileTimes, CarryAccessAndModificationTimes)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src"), dst = dir.filePath("dst");
    for (const QString& p : {src, dst}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(WriteFileTimes(src, {1000000000, 5, 1100000000, 123456789}));
    const auto times = ReadFileTimes(src);
    ASSERT_TRUE(times.has_value());
    ASSERT_TRUE(WriteFileTimes(dst, *times));
    const auto copied = ReadFileTimes(dst);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->modifySec, 1100000000);
    EXPECT_EQ(copied->modifyNsec, 123456789);
    EXPECT_EQ(copied->accessSec, 1000000000);
    EXPECT_FALSE(ReadFileTimes(dir.filePath("missing")).has_value());
    EXPECT_FALSE(WriteFileTimes(dir.filePath("missing"), *times));
}
