// File services: folder normalising, deletion of read-only files, sizes, CRC-32, user folders.
#include "common/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Creates or truncates the file, writes the bytes and returns the path so the call can be nested
// inside another one; EXPECT is used because gtest's ASSERT macros only work in functions that
// return void.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(Files, NormalizeDir)
{
    // One trailing "/." or a single trailing slash is dropped; only one slash is removed, so "//"
    // leaves "/", and the root "/" becomes empty.
    EXPECT_EQ(NormalizeDir("/a/b/."), "/a/b");
    EXPECT_EQ(NormalizeDir("/a/b/"), "/a/b");
    EXPECT_EQ(NormalizeDir("/a/b//"), "/a/b/");
    EXPECT_EQ(NormalizeDir("/a/b"), "/a/b");
    EXPECT_EQ(NormalizeDir("/"), "");
    EXPECT_EQ(NormalizeDir(""), "");
}

TEST(Files, DelFileRemovesReadOnlyFilesAndReportsFailure)
{
    QTemporaryDir tmp;
    const QString path = WriteFile(tmp.filePath("ro.txt"), "x");
    // With only owner-read permission left, DelFile must still remove the file.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_TRUE(DelFile(path));
    EXPECT_FALSE(QFile::exists(path));
    // A file that is already missing counts as deleted, while a folder gives false and is left in
    // place.
    EXPECT_TRUE(DelFile(tmp.filePath("missing.txt")));
    EXPECT_FALSE(DelFile(tmp.path())); // a folder is not a file and stays
    EXPECT_TRUE(DirExists(tmp.path()));
    EXPECT_FALSE(DirExists(tmp.filePath("missing")));
}

TEST(Files, GetFileSizeInt)
{
    QTemporaryDir tmp;
    // 1234 bytes written gives 1234; a missing path and a folder both give 0 instead of an error.
    EXPECT_EQ(GetFileSizeInt(WriteFile(tmp.filePath("f"), QByteArray(1234, 'a'))), 1234);
    EXPECT_EQ(GetFileSizeInt(tmp.filePath("missing")), 0);
    EXPECT_EQ(GetFileSizeInt(tmp.path()), 0);
}

TEST(Files, GetFileCrc32MatchesZlibAcrossBlocks)
{
    QTemporaryDir tmp;
    // 0xCBF43926 is the well-known CRC-32 check value of the nine digits "123456789"; an empty
    // file gives 0.
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("check"), "123456789")), 0xCBF43926u);
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("empty"), {})), 0u);

    // The file is large and its expected sum comes from zlib's crc32 over the whole buffer at
    // once, so any mistake in carrying the running CRC from one read to the next shows up.
    QByteArray big(250000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 300);
    const auto expected =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(big.constData()), uInt(big.size())));
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("big"), big)), expected);

    // A missing file throws std::runtime_error, and its message must contain the path, which is
    // checked here through the word "missing".
    try {
        GetFileCrc32(tmp.filePath("missing"));
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("missing"), -1);
    }
}

TEST(Files, FoldersOfTheProgramAndTheUser)
{
    EXPECT_FALSE(GetAppDir().isEmpty());
    // GetAppDir has no trailing separator; GetTempDir({}) is normalised before the existence check
    // because it may end in one.
    EXPECT_FALSE(GetAppDir().endsWith('/'));
    EXPECT_TRUE(DirExists(GetAppDir()));
    EXPECT_TRUE(DirExists(NormalizeDir(GetTempDir({}))));
    EXPECT_FALSE(GetSpecialFolderPath(TSpecialFolder::Documents, "def").isEmpty());
}

TEST(Files, PointInRectIncludesEveryEdge)
{
    // PointInRect counts x+width and y+height as inside, one more than Qt's right() and bottom():
    // 10+30 = 40 is inside and 41 is not, and y 19 lies above the top edge.
    const QRect rect(10, 20, 30, 40); // edges 10..40, 20..60
    EXPECT_TRUE(PointInRect({10, 20}, rect));
    EXPECT_TRUE(PointInRect({40, 60}, rect));
    EXPECT_FALSE(PointInRect({41, 30}, rect));
    EXPECT_FALSE(PointInRect({15, 19}, rect));
}

namespace {

/// A FIFO in the folder; nothing ever writes to it, so a blocking open or read would hang.
QString MakeFifo(const QTemporaryDir& tmp)
{
    // The path is returned even when mkfifo fails; the EXPECT only records the failure.
    const QString path = tmp.filePath("fifo");
    EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

} // namespace

TEST(Files, ReadFileBoundedReadsRegularFilesWithinTheBound)
{
    QTemporaryDir tmp;
    const QString path = WriteFile(tmp.filePath("a.ini"), "[MAIN]\r\nx=1\r\n");
    QByteArray bytes;
    QString reason;
    // On failure the reason is printed, so the refusing check can be seen.
    ASSERT_TRUE(ReadFileBounded(path, bytes, &reason)) << reason.toStdString();
    EXPECT_EQ(bytes, "[MAIN]\r\nx=1\r\n");
    EXPECT_TRUE(ReadFileBounded(WriteFile(tmp.filePath("empty"), ""), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    // The file is 13 bytes long, so a bound equal to the size is accepted; the bound is inclusive.
    EXPECT_TRUE(ReadFileBounded(path, bytes, nullptr, 13));
}

TEST(Files, ReadFileBoundedRefusesWhatIsNotASmallRegularFile)
{
    QTemporaryDir tmp;
    // 14 bytes, one above the bound of 13 used in the case list below.
    const QString big = WriteFile(tmp.filePath("big"), QByteArray(14, 'x'));
    const struct
    {
        const char* name;
        QString path;
        qint64 bound;
        const char* reason;
    } cases[] = {
        {"endless device", "/dev/zero", kMaxReadFileSize, "not a regular file"},
        {"fifo without writer", MakeFifo(tmp), kMaxReadFileSize, "not a regular file"},
        {"folder", tmp.path(), kMaxReadFileSize, "not a regular file"},
        {"above the bound", big, 13, "larger than 13 bytes"},
        {"missing", tmp.filePath("missing"), kMaxReadFileSize, "No such file"},
    };
    // Each refusal must return false, give a reason naming both the cause and the path, and leave
    // the output buffer at "old"; /dev/zero and a FIFO with no writer must be turned away before
    // any read, or the test would never end.
    for (const auto& c : cases) {
        QByteArray bytes("old");
        QString reason;
        EXPECT_FALSE(ReadFileBounded(c.path, bytes, &reason, c.bound)) << c.name;
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.name << ": " << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.path)) << c.name;
        EXPECT_EQ(bytes, "old") << c.name;
    }
}
