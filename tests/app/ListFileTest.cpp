// Folder list files: format, round trip, duplicates and the folder box items.
#include "app/ListFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ListFileTest, ProgramListStartsWithEncodingLineCommentAndFirstItem)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("directories.ini");
    const QList<TListFileRec> arr{{true, "/music/"}, {false, "/pod casts"}};
    ASSERT_TRUE(SaveListFile(path, arr, true, kDirectoriesListComment, true));
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // After the three leading bytes come the header comment lines, then one numbered section per
    // item with Active as 0 or 1 and the folder in brackets. "/music/" is written without its
    // trailing separator.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QString(";Encoding: UTF-8\r\n;\r\n;List of directories\r\n;\r\n"
                      "[Item_01]\r\nActive=1\r\nValue=[/music]\r\n\r\n"
                      "[Item_02]\r\nActive=0\r\nValue=[/pod casts]\r\n\r\n"));
}

TEST(ListFileTest, ItemNumbersHaveAtLeastTwoDigits)
{
    QList<TListFileRec> arr;
    for (int i = 0; i < 100; ++i)
        AddListItem(true, QString("/d%1").arg(i), arr);
    // With 100 items, numbers are padded to two digits but not capped: item 1 is Item_01, item 10
    // holds /d9, and item 100 is Item_100.
    const QString text = ListFileText(arr, false, {}, false);
    EXPECT_TRUE(text.startsWith("[Item_01]\r\n"));
    EXPECT_TRUE(text.contains("[Item_10]\r\nActive=1\r\nValue=[/d9]"));
    EXPECT_TRUE(text.contains("[Item_100]\r\nActive=1\r\nValue=[/d99]"));
}

TEST(ListFileTest, RoundTripKeepsBlanksAndNonLatinLettersAndDropsTrailingSeparator)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("list.dirlist");
    // The first value is wrapped in blanks and ends in one. The third loses its trailing "/." and
    // comes back as "/x".
    const QList<TListFileRec> arr{{true, "  /home/żółw/Müsik/  "}, {false, "/a/b/"}, {true, "/x/."}};
    ASSERT_TRUE(SaveListFile(path, arr, false, {}, true));
    QList<TListFileRec> back;
    LoadListFile(path, back, true);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0].ItemValue, "  /home/żółw/Müsik/  "); // ends in a blank: no separator to drop
    EXPECT_TRUE(back[0].Active);
    EXPECT_EQ(back[1].ItemValue, "/a/b");
    EXPECT_FALSE(back[1].Active);
    EXPECT_EQ(back[2].ItemValue, "/x");
}

TEST(ListFileTest, LineBreakInAFolderNameCannotAddOrRedirectEntries)
{
    // Folder names on Linux may hold line breaks; each entry must stay one Value line.
    QTemporaryDir tmp;
    const QString path = tmp.filePath("list.ini");
    const QList<TListFileRec> arr{{true, "/tmp/x\n[Item_99]\nValue=[/etc]"}, {false, "/home/a\r\nb"}};
    ASSERT_TRUE(SaveListFile(path, arr, true, {}, true));
    QList<TListFileRec> back;
    LoadListFile(path, back, true);
    ASSERT_EQ(back.size(), 2);
    // Each line-break character becomes one blank, so "\r\n" gives two blanks in "/home/a  b". The
    // text that looks like an item stays inside the first value.
    EXPECT_EQ(back[0].ItemValue, "/tmp/x [Item_99] Value=[/etc]");
    EXPECT_EQ(back[1].ItemValue, "/home/a  b");
    EXPECT_FALSE(back[1].Active);
}

TEST(ListFileTest, ReadingSkipsEmptyValuesAndDefaultsActive)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("hand.ini");
    WriteText(path, "junk before sections\n"
                    "[first]\nValue=[/one]\n"               // no Active: active
                    "[no value]\nActive=1\n"                // skipped
                    "[empty]\nActive=1\nValue=[]\n"         // skipped
                    "[plain]\nactive=0\nvalue=/two\n"       // names without case, brackets optional
                    "[bad]\nActive=yes\nValue=[/three]\n"); // not a number: active
    // Loading appends to the list, so "/kept" stays first and the four values read are /kept,
    // /one, /two, /three.
    QList<TListFileRec> arr{{false, "/kept"}};
    LoadListFile(path, arr, false);
    ASSERT_EQ(arr.size(), 4);
    EXPECT_EQ(arr[0].ItemValue, "/kept");
    EXPECT_EQ(arr[1].ItemValue, "/one");
    EXPECT_TRUE(arr[1].Active);
    EXPECT_EQ(arr[2].ItemValue, "/two");
    EXPECT_FALSE(arr[2].Active);
    // "Active=yes" is not a number, so the item stays active.
    EXPECT_TRUE(arr[3].Active);
}

TEST(ListFileTest, MissingFileAppendsNothing)
{
    QList<TListFileRec> arr;
    // A missing file leaves the list as it was.
    LoadListFile("/nonexistent/dir/list.ini", arr, true);
    EXPECT_TRUE(arr.isEmpty());
}

TEST(ListFileTest, FailedWriteReportsFalseAndKeepsOldFile)
{
    QTemporaryDir tmp;
    // The target's folder is a file: nothing can be written there.
    WriteText(tmp.filePath("notadir"), "x");
    EXPECT_FALSE(SaveListFile(tmp.filePath("notadir/list.ini"), {{true, "/a"}}, true, {}, true));
    // The target is a folder: the folder stays as it was.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("target.ini"));
    // Saving to a path that is a folder fails and leaves the folder in place.
    EXPECT_FALSE(SaveListFile(tmp.filePath("target.ini"), {{true, "/a"}}, true, {}, true));
    EXPECT_TRUE(QFileInfo(tmp.filePath("target.ini")).isDir());
}

TEST(ListFileTest, DuplicatesKeepTheLastOccurrence)
{
    struct Case
    {
        QList<TListFileRec> in;
        bool ignoreCase;
        QList<QString> outValues;
    };
    // Ignoring case, "/Music" and "/music/" are one folder; the later entry survives in its own
    // place after "/a". Matching with case keeps both. Blanks around " /m " are also ignored when
    // comparing.
    const QList<Case> cases{
        {{{true, "/Music"}, {true, "/a"}, {false, "/music/"}}, true, {"/a", "/music/"}},
        {{{true, "/Music"}, {true, "/music/"}}, false, {"/Music", "/music/"}},
        {{{true, " /m "}, {true, "/m/"}}, true, {"/m/"}},
    };
    for (const Case& c : cases) {
        QList<TListFileRec> arr = c.in;
        RemoveDuplicateDirs(arr, c.ignoreCase);
        QList<QString> values;
        for (const auto& r : arr)
            values << r.ItemValue;
        EXPECT_EQ(values, c.outValues);
    }
    // The surviving later entry keeps its own Active state, which is false.
    QList<TListFileRec> withState{{true, "/m"}, {false, "/M/"}};
    RemoveDuplicateDirs(withState, true);
    ASSERT_EQ(withState.size(), 1);
    EXPECT_FALSE(withState[0].Active);
}

TEST(ListFileTest, ListsOverThousandEntriesAreNotDeduplicated)
{
    QList<TListFileRec> arr;
    // 1001 copies are left as they are; after one is removed, the 1000 that remain collapse to
    // one.
    for (int i = 0; i < 1001; ++i)
        AddListItem(true, "/same", arr);
    RemoveDuplicateDirs(arr, true);
    EXPECT_EQ(arr.size(), 1001);
    arr.removeLast();
    RemoveDuplicateDirs(arr, true);
    EXPECT_EQ(arr.size(), 1);
}

TEST(ListFileTest, ComboListHoldsActiveEntriesInOrder)
{
    QList<TListFileRec> arr;
    // AddListItem returns the index of the new item, and LoadComboList returns only the active
    // values, in list order.
    EXPECT_EQ(AddListItem(true, "/a", arr), 0);
    EXPECT_EQ(AddListItem(false, "/b", arr), 1);
    EXPECT_EQ(AddListItem(true, "/c", arr), 2);
    EXPECT_EQ(LoadComboList(arr), QStringList({"/a", "/c"}));
}
