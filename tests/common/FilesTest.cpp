// File services: folder normalising, deletion of read-only files, sizes, CRC-32, user folders.
#include "common/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <zlib.h>

namespace {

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
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_TRUE(DelFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(DelFile(tmp.filePath("missing.txt")));
    EXPECT_FALSE(DelFile(tmp.path())); // a folder is not a file and stays
    EXPECT_TRUE(DirExists(tmp.path()));
    EXPECT_FALSE(DirExists(tmp.filePath("missing")));
}

TEST(Files, GetFileSizeInt)
{
    QTemporaryDir tmp;
    EXPECT_EQ(GetFileSizeInt(WriteFile(tmp.filePath("f"), QByteArray(1234, 'a'))), 1234);
    EXPECT_EQ(GetFileSizeInt(tmp.filePath("missing")), 0);
    EXPECT_EQ(GetFileSizeInt(tmp.path()), 0);
}

TEST(Files, GetFileCrc32MatchesZlibAcrossBlocks)
{
    QTemporaryDir tmp;
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("check"), "123456789")), 0xCBF43926u);
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("empty"), {})), 0u);

    QByteArray big(250000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 300);
    const auto expected =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(big.constData()), uInt(big.size())));
    EXPECT_EQ(GetFileCrc32(WriteFile(tmp.filePath("big"), big)), expected);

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
    EXPECT_FALSE(GetAppDir().endsWith('/'));
    EXPECT_TRUE(DirExists(GetAppDir()));
    EXPECT_TRUE(DirExists(NormalizeDir(GetTempDir({}))));
    EXPECT_FALSE(GetSpecialFolderPath(TSpecialFolder::Documents, "def").isEmpty());
}

TEST(Files, PointInRectIncludesEveryEdge)
{
    const QRect rect(10, 20, 30, 40); // edges 10..40, 20..60
    EXPECT_TRUE(PointInRect({10, 20}, rect));
    EXPECT_TRUE(PointInRect({40, 60}, rect));
    EXPECT_FALSE(PointInRect({41, 30}, rect));
    EXPECT_FALSE(PointInRect({15, 19}, rect));
}
