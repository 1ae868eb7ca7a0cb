// Recursive file search: depth, mask, folder order, separators and the stop callback.
#include "common/FileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileSearchTree : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The list mixes a file with no dot ("c/noext"), an upper-case extension ("b/B1.MP3") and
        // a chain A, A/deep, A/deep/deeper, so each search depth from 0 to 3 finds a different set
        // of files.
        for (const char* file : {"top.mp3", "top.txt", "b/B1.MP3", "A/a1.mp3", "A/deep/d1.mp3",
                                 "A/deep/deeper/x.mp3", "c/noext"}) {
            const QString path = root.filePath(QString::fromUtf8(file));
            // mkpath creates every missing parent folder; without it the open below fails for the
            // nested entries.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // Runs SearchFiles from the root, or from the given start, then rewrites each found absolute
    // path relative to the root, so the expected lists do not depend on the temporary folder's
    // name.
    QStringList Search(const QString& mask, int depth, const QString& start = {})
    {
        QStringList result;
        SearchFiles(mask, start.isEmpty() ? root.path() : start, result, depth);
        for (QString& path : result)
            path = QDir(root.path()).relativeFilePath(path);
        return result;
    }

    QTemporaryDir root;
};

} // namespace

TEST(FileSearch, MaskMatching)
{
    EXPECT_TRUE(MatchesMask("Song.MP3", "*.mp3"));
    EXPECT_TRUE(MatchesMask("noext", "*.*"));
    EXPECT_TRUE(MatchesMask("avcodec-58.dll", "av*.dll"));
    EXPECT_FALSE(MatchesMask("xavcodec.dll", "av*.dll"));
    EXPECT_TRUE(MatchesMask("a.b.c", "a*c"));
    EXPECT_TRUE(MatchesMask("ab", "a?"));
    EXPECT_FALSE(MatchesMask("a", "a?"));
    EXPECT_TRUE(MatchesMask("MediaInfo.ver", "mediainfo.VER"));
}

TEST_F(FileSearchTree, DepthAndMaskAndSortedFolders)
{
    EXPECT_EQ(Search("*.mp3", 0), QStringList{"top.mp3"});
    // At depth 1 the root's own files come first, then the subfolders in order "A" then "b"; at
    // depth 3 the whole A subtree is listed before b, so the walk is depth-first.
    EXPECT_EQ(Search("*.mp3", 1), (QStringList{"top.mp3", "A/a1.mp3", "b/B1.MP3"}));
    EXPECT_EQ(Search("*.mp3", 3),
              (QStringList{"top.mp3", "A/a1.mp3", "A/deep/d1.mp3", "A/deep/deeper/x.mp3", "b/B1.MP3"}));
    QStringList all = Search("*.*", 1);
    EXPECT_TRUE(all.contains("c/noext"));
    EXPECT_FALSE(all.contains("A")); // folders are never reported
}

TEST_F(FileSearchTree, TrailingSeparatorAndAppending)
{
    QStringList result{"kept"};
    // A start folder ending in '/' still yields single separators, and the two matches top.mp3 and
    // top.txt are appended after the existing "kept" entry rather than replacing it, which gives
    // size 3.
    SearchFiles("top.*", root.path() + '/', result, 0);
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result.at(0), "kept");
    EXPECT_TRUE(result.at(1).startsWith(root.path() + "/top."));
    EXPECT_FALSE(result.at(1).contains("//"));
}

TEST_F(FileSearchTree, CallbackStopsEachListingAtOnce)
{
    QList<int> counts;
    QStringList result;
    // The callback receives a count and returning false ends the current folder listing; every
    // call is expected with 1.
    SearchFiles("*.mp3", root.path(), result, 3, [&](int n) {
        counts.append(n);
        return false;
    });
    // Every listing ends after its first entry, so at most one subfolder is found per folder;
    // the files of the folders collected so far are still reported.
    for (int n : counts)
        EXPECT_EQ(n, 1);
    EXPECT_TRUE(result.contains(root.filePath("top.mp3")));
    // Fewer than the 5 mp3 files of the tree are found once the subfolders are cut short.
    EXPECT_LT(result.size(), 5);
}

TEST_F(FileSearchTree, LinkLoopIsNotFollowed)
{
    // A/deep/back points back to A and forms a loop, yet d1.mp3 is reported exactly once; A/tob
    // points to b and is still searched.
    ASSERT_TRUE(QFile::link(root.filePath("A"), root.filePath("A/deep/back")));
    ASSERT_TRUE(QFile::link(root.filePath("b"), root.filePath("A/tob")));
    const QStringList found = Search("*.mp3", 6);
    EXPECT_EQ(found.count("A/deep/d1.mp3"), 1);
    EXPECT_TRUE(found.contains("A/tob/B1.MP3")); // a link to another folder is searched
}

TEST(FileSearch, MissingStartFolderGivesNothing)
{
    QStringList result;
    // A missing start folder and an empty one each append nothing and raise no error.
    SearchFiles("*.*", "/nonexistent-vorcasta-folder", result, 3);
    SearchFiles("*.*", "", result, 3);
    EXPECT_TRUE(result.isEmpty());
}
