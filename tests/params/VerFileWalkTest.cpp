// The walk of the version-file search: which files, in which order, through links and odd names.
#include "params/VerFileWalk.h"

#include "TestFiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

/// A tree under "base" with a version file at every kind of place the walk must or must not reach.
class VerTree : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // b.VER has a capitalised extension, sub.ver is a folder named like a version file,
        // deep.ver lies three levels down and toodeep.ver four, and "outside" sits beside base.
        for (const char* file :
             {"base/b.VER", "base/a/ffmpeg.ver", "base/B/x.ver", "base/.hidden/h.ver", "base/c/d/e/deep.ver",
              "base/c/d/e/f/toodeep.ver", "base/sub.ver/in.ver", "outside/o.ver", "outside/inner/i.ver"})
            Touch(Path(file));
        ASSERT_TRUE(QDir().mkpath(Path("base/odd")) && QDir().mkpath(Path("base/odd2")));
        // "up" points back at base, "link" and folderlink.ver point at the outside folder,
        // broken.ver points nowhere, and filelink.ver points at a file.
        ASSERT_TRUE(QFile::link("..", Path("base/a/up")));
        ASSERT_TRUE(QFile::link(Path("outside"), Path("base/link")));
        ASSERT_TRUE(QFile::link(Path("outside"), Path("base/c/d/e/folderlink.ver")));
        ASSERT_TRUE(QFile::link(Path("nowhere"), Path("base/odd/broken.ver")));
        ASSERT_TRUE(QFile::link(Path("outside/o.ver"), Path("base/odd2/filelink.ver")));
        // Names that are no UTF-8 text: the walk cannot hand them on, so it leaves them out.
        ASSERT_EQ(::mkdir(OddFolder().constData(), 0700), 0);
        for (const QByteArray& file : {OddFolder() + "/q.ver", OddFile()}) {
            // Created with raw byte names, because a QString path cannot carry them.
            const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
    // The temporary folder cannot name these to remove them.
    void TearDown() override
    {
        ::unlink(OddFile().constData());
        ::unlink((OddFolder() + "/q.ver").constData());
        ::rmdir(OddFolder().constData());
    }
    // Raw byte paths, built with QFile::encodeName, for a folder in base and a file in base/c.
    QByteArray OddFolder() const { return QFile::encodeName(Path("base")) + "/\xff"; }
    QByteArray OddFile() const { return QFile::encodeName(Path("base/c")) + "/bad\xff.ver"; }
    QString Path(const QString& relative) const { return m_root.path() + u'/' + relative; }
    QStringList Paths(const QStringList& relative) const
    {
        QStringList paths;
        for (const QString& path : relative)
            paths << Path(path);
        return paths;
    }

    QTemporaryDir m_root;
};

// Each folder's own files come before its subfolders, which are taken in name order ignoring case;
// depth 0 lists only the base level and depth 3 reaches deep.ver but not toodeep.ver.
TEST_F(VerTree, FilesOfFoldersInNameOrderDownToTheDepth)
{
    struct Case
    {
        int depth;
        QStringList expected;
    };
    // Paths through "link" are listed as seen through the link, and broken.ver and filelink.ver
    // are listed by name alone; "up", folderlink.ver and the raw-byte names never appear.
    const Case cases[] = {
        {0, {"base/b.VER"}},
        {1,
         {"base/b.VER", "base/.hidden/h.ver", "base/a/ffmpeg.ver", "base/B/x.ver", "base/link/o.ver",
          "base/odd/broken.ver", "base/odd2/filelink.ver", "base/sub.ver/in.ver"}},
        {3,
         {"base/b.VER", "base/.hidden/h.ver", "base/a/ffmpeg.ver", "base/B/x.ver", "base/c/d/e/deep.ver",
          "base/link/o.ver", "base/link/inner/i.ver", "base/odd/broken.ver", "base/odd2/filelink.ver",
          "base/sub.ver/in.ver"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListVerFiles(Path("base"), c.depth), Paths(c.expected)) << "depth " << c.depth;
}

TEST_F(VerTree, MissingOrPlainFileStartFolderListsNothing)
{
    // Both a missing folder and a plain file as the start give an empty list.
    EXPECT_TRUE(ListVerFiles(Path("missing"), 3).isEmpty());
    EXPECT_TRUE(ListVerFiles(Path("base/b.VER"), 3).isEmpty());
}

// Alternates the first letter between 'f' and 'F' before a three-digit number, e.g. 0 gives "f000"
// and 1 gives "F001", so only an order that ignores case keeps the numbers in sequence.
QString FolderName(int i)
{
    return QString(QChar(i % 2 ? u'F' : u'f')) + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
}

TEST(VerFileWalk, CrowdedFolderKeepsTheOrder)
{
    // Enough folders for the level to be read by several threads; made in reverse order, in both cases.
    QTemporaryDir root;
    QStringList expected;
    // Every seventh folder, 0 to 595, gets a file: 86 expected paths in increasing order.
    for (int i = 0; i < 600; ++i) {
        const QString name = FolderName(i);
        if (i % 7 == 0)
            expected << root.path() + u'/' + name + QStringLiteral("/x.ver");
    }
    // Folders are made in reverse, so the order in which they were created cannot stand in for
    // name order.
    for (int i = 599; i >= 0; --i) {
        const QString name = FolderName(i);
        ASSERT_TRUE(QDir(root.path()).mkdir(name));
        if (i % 7 == 0)
            Touch(root.path() + u'/' + name + QStringLiteral("/x.ver"));
    }
    EXPECT_EQ(ListVerFiles(root.path(), 3), expected);
}

TEST(VerFileWalk, LinkBackUpTheTreeIsNotFollowed)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/a/b";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        const char* target;
        bool loops;
    };
    // Pointing at the folder itself, at an ancestor, at the filesystem root, at the folder by a
    // longer route, or nowhere all count as looping back; only the sibling "../c" does not.
    const Case cases[] = {{".", true}, {"..", true},    {"../..", true},  {"../../a/b", true},
                          {"/", true}, {"../c", false}, {"missing", true}};
    // Makes "../c" resolve to a real sibling folder.
    QDir().mkpath(root.path() + "/a/c");
    int n = 0;
    for (const Case& c : cases) {
        // Numbered link names, so the cases do not collide in the same folder.
        const QString link = folder + "/link" + QString::number(n++);
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.target), link));
        EXPECT_EQ(LinkLoopsBack(link, folder), c.loops) << c.target;
    }
}

} // namespace
