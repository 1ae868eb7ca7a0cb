// Footer, list operations, column layout values, extensions and list-file encoding.
#include "filelist/FileListOps.h"
#include "common/PathCompare.h"
#include "filelist/CellDisplay.h"
#include "filelist/ColumnLayout.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "filelist/Footer.h"
#include "filelist/IFileIconSource.h"
#include "filelist/MediaExtensions.h"

#include <gtest/gtest.h>

namespace {

// Tests the layer around FileListModel: footer totals and their text, checking and removing rows,
// selection counts, the column layout strings kept in settings, cell display rules, accepted media
// extensions, list-file encoding, icon caching per extension, and the running totals the model
// keeps as rows change. MakeRow builds a row in folder /m named after its size, so rows can be
// told apart, and Checks reads the checked flags in row order. Several tests compare an
// incremental or range-based result with a fresh count over the rows, so both paths must give the
// same numbers.
TFileRow MakeRow(bool checked, double size = 0, int bitrate = 0, double durationMs = 0)
{
    TFileRow r;
    r.colActive = checked;
    r.colSize = size;
    r.colAudioBitrate = bitrate;
    r.colDuration = durationMs;
    r.colDirectory = QStringLiteral("/m");
    r.colFileName = QStringLiteral("f%1.flv").arg(size);
    return r;
}

std::vector<bool> Checks(const FileListModel& m)
{
    std::vector<bool> v;
    for (const TFileRow& r : m.Rows())
        v.push_back(r.colActive);
    return v;
}

} // namespace

TEST(Footer, SumsCheckedSizesOnly)
{
    // The checked 1 MiB and 2 MiB give "3.00 MB", while the unchecked 5 MiB is left out. colNo
    // counts all 3 rows and colActive the 2 checked ones. With every bitrate 0, the bitrate cell
    // stays empty.
    const std::vector<TFileRow> rows{MakeRow(true, 1048576), MakeRow(true, 2097152), MakeRow(false, 5242880)};
    const TFooterTexts f = CalcFooter(rows, QStringLiteral("AVG"), QLatin1Char('.'));
    EXPECT_EQ(f.colSize, QStringLiteral("3.00 MB"));
    EXPECT_EQ(f.colNo, QStringLiteral("3"));
    EXPECT_EQ(f.colActive, QStringLiteral("2"));
    EXPECT_TRUE(f.colAudioBitrate.isEmpty());
}

TEST(Footer, AverageBitrateSkipsZeroAndUsesDecimalMark)
{
    // Only the checked rows count, and the zero bitrate is skipped: (128 + 192) / 2 = 160, shown
    // with two decimals after the label and two spaces. The unchecked 320 is ignored.
    const std::vector<TFileRow> rows{MakeRow(true, 0, 128), MakeRow(true, 0, 0), MakeRow(true, 0, 192),
                                     MakeRow(false, 0, 320)};
    EXPECT_EQ(CalcFooter(rows, QStringLiteral("AVG"), QLatin1Char('.')).colAudioBitrate,
              QStringLiteral("AVG  160.00"));
    EXPECT_EQ(CalcFooter({MakeRow(true, 0, 128)}, QStringLiteral("AVG"), QLatin1Char(',')).colAudioBitrate,
              QStringLiteral("AVG  128,00"));
}

TEST(Footer, EmptyListAndDuration)
{
    // An empty list gives exactly ClearFooter's texts.
    EXPECT_EQ(CalcFooter({}, QStringLiteral("AVG")), ClearFooter());
    // 61500.4 ms + 1000 ms is 62.5004 s, which shows as 00:01:03, rounded to the nearest second.
    const TFooterTexts f = CalcFooter({MakeRow(true, 0, 0, 61500.4), MakeRow(true, 0, 0, 1000)}, {}, '.');
    EXPECT_EQ(f.colDuration, QStringLiteral("00:01:03"));
    // All sizes are zero, so the size cell is empty rather than "0.00 MB".
    EXPECT_TRUE(f.colSize.isEmpty());
    EXPECT_EQ(FooterText(f, TFileColumn::colDuration), f.colDuration);
    // A column with no footer value gives an empty text.
    EXPECT_TRUE(FooterText(f, TFileColumn::colStatus).isEmpty());
}

TEST(Footer, StreamSizeSumsThePositiveValuesOfCheckedRows)
{
    std::vector<TFileRow> rows{MakeRow(true), MakeRow(true), MakeRow(false), MakeRow(true)};
    // Of the checked rows, 1 MiB and 0.5 MiB add to "1.50 MB". The negative -5 and the unchecked 4
    // MiB are both skipped.
    rows[0].colAudioStreamSize = 1048576;
    rows[1].colAudioStreamSize = -5;
    rows[2].colAudioStreamSize = 4194304;
    rows[3].colAudioStreamSize = 524288;
    const TFooterTexts f = CalcFooter(rows, QStringLiteral("AVG"), QLatin1Char('.'));
    EXPECT_EQ(f.colAudioStreamSize, QStringLiteral("1.50 MB"));
    EXPECT_EQ(FooterText(f, TFileColumn::colAudioStreamSize), f.colAudioStreamSize);
}

TEST(ListOps, RemoveChecked)
{
    struct Case
    {
        std::vector<bool> checks;
        std::vector<QString> left; // names of the remaining rows
    };
    const std::vector<Case> cases{
        {{true, true, true}, {}},
        {{false, false}, {"a", "b"}},
        {{true, false, true, true, false}, {"b", "e"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        FileListModel m;
        std::vector<TFileRow> rows;
        for (size_t i = 0; i < c.checks.size(); ++i) {
            TFileRow r = MakeRow(c.checks[i]);
            r.colFileName = QString(QChar('a' + int(i)));
            // Every row starts at number 99, so renumbering after a removal is visible; when
            // nothing is removed, the numbers are not checked.
            r.colNo = 99;
            rows.push_back(r);
        }
        m.AppendRows(rows);
        RemoveChecked(m);
        ASSERT_EQ(m.RowCount(), int(c.left.size()));
        for (int i = 0; i < m.RowCount(); ++i) {
            EXPECT_EQ(m.Row(i).colFileName, c.left[i]);
            if (c.left.size() < c.checks.size())
                EXPECT_EQ(m.Row(i).colNo, i + 1);
        }
        // Removed rows leave the duplicate index too.
        for (size_t i = 0; i < c.checks.size(); ++i) {
            const QString name(QChar('a' + int(i)));
            const bool kept = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
            EXPECT_EQ(m.IsFileOnList(QStringLiteral("/m/") + name), kept);
        }
    }
}

TEST(ListOps, ChapterRowRemovedAloneLeavesFileRow)
{
    FileListModel m;
    TFileRow file = MakeRow(false);
    // The chapter is a copy of the file row with an indented name and file type 1, and only the
    // chapter is checked. Both resolve to the same full path, so removing the chapter must not
    // drop the file's entry from the duplicate index.
    TFileRow chapter = file;
    chapter.colFileType = 1;
    chapter.colActive = true;
    chapter.colFileName = QStringLiteral("        ") + file.colFileName;
    m.AppendRows({file, chapter});
    RemoveChecked(m);
    ASSERT_EQ(m.RowCount(), 1);
    EXPECT_FALSE(m.IsChapterRow(0));
    EXPECT_TRUE(m.IsFileOnList(QStringLiteral("/m/f0.flv")));
}

TEST(ListOps, CheckingAndCounts)
{
    FileListModel m;
    m.AppendRows({MakeRow(true), MakeRow(false), MakeRow(true), MakeRow(false)});
    const auto before = Checks(m);
    InvertSelection(m);
    EXPECT_EQ(Checks(m), (std::vector<bool>{false, true, false, true}));
    InvertSelection(m);
    EXPECT_EQ(Checks(m), before);

    // The duplicate 1 and the out-of-range 7 and -1 are ignored, so rows 0 and 1 are selected: one
    // checked and one unchecked.
    const TGridInfo gi = GetGridInfo(m, {0, 1, 1, 7, -1});
    EXPECT_EQ(gi.RowCount, 4);
    EXPECT_EQ(gi.CheckedCount, 2);
    EXPECT_EQ(gi.UncheckedCount, 2);
    EXPECT_EQ(gi.SelectedCount, 2);
    EXPECT_EQ(gi.SelectedCheckedCount, 1);
    EXPECT_EQ(gi.SelectedUncheckedCount, 1);

    // Starting again from checked, unchecked, checked, unchecked, checking row 1 gives 3 checked,
    // and unchecking rows 0 and 2 leaves only row 1.
    CheckSelected(m, {1});
    EXPECT_EQ(GetNgCheckedCount(m), 3);
    UncheckSelected(m, {0, 2});
    EXPECT_EQ(Checks(m), (std::vector<bool>{false, true, false, false}));
    CheckAll(m);
    EXPECT_EQ(GetNgCheckedCount(m), 4);
    UncheckAll(m);
    EXPECT_EQ(GetNgCheckedCount(m), 0);
    ClearFileList(m);
    EXPECT_EQ(m.RowCount(), 0);
    EXPECT_FALSE(m.IsFileOnList(QStringLiteral("/m/f0.flv")));
}

TEST(ListOps, AccessorsOutsideTheList)
{
    FileListModel m;
    TFileRow chapter = MakeRow(true);
    chapter.colFileType = 1;
    chapter.colFileName = QStringLiteral("        x.flv");
    m.AppendRows({chapter});
    // The full name drops the chapter's indent, while the short name keeps it.
    EXPECT_EQ(m.GetNgFullFileName(0), QStringLiteral("/m/x.flv"));
    EXPECT_EQ(m.GetNgShortFileName(0), QStringLiteral("        x.flv"));
    // An index outside the list gives an empty name or false rather than failing.
    EXPECT_TRUE(m.GetNgFullFileName(1).isEmpty());
    EXPECT_TRUE(m.GetNgDirectory(-1).isEmpty());
    EXPECT_FALSE(m.IsChapterRow(5));
    EXPECT_TRUE(m.IsFileOnList(QStringLiteral("/m/x.flv")));
    // Another letter case names another file where the file system tells them apart.
    EXPECT_EQ(m.IsFileOnList(QStringLiteral("/M/X.FLV")), !FileSystemIsCaseSensitive());
    EXPECT_EQ(m.IsFileOnList(QStringLiteral("/m/X.flv")), !FileSystemIsCaseSensitive());
    TFileRow root;
    root.colDirectory = QStringLiteral("/");
    root.colFileName = QStringLiteral("r.flv");
    // The root folder gives "/r.flv", with no doubled separator.
    EXPECT_EQ(GetNgFullFileName(root), QStringLiteral("/r.flv"));
}

TEST(ColumnLayout, IniStrings)
{
    TColumnInfo info = DefaultColumnInfo(TFileColumn::colFileName);
    // The string is position, width and visibility, in that order.
    EXPECT_EQ(ngColumnInfoToIniStr(info), QStringLiteral("4,220,1"));
    struct Case
    {
        const char* value;
        bool ok;
        int position, width;
        bool visible;
    };
    // Spaces after the commas are accepted, and any nonzero flag means visible. A wrong field
    // count or a non-number fails and leaves the column untouched. A zero or negative width falls
    // back to the default width of the column being read, which for colSize is 70.
    const Case cases[] = {
        {"4, 220, 1", true, 4, 220, true},
        {"2,100,0", true, 2, 100, false},
        {"1,50,7", true, 1, 50, true},
        {"4,220", false, 0, 0, false},
        {"4,220,1,0", false, 0, 0, false},
        {"4,wide,1", false, 0, 0, false},
        {"", false, 0, 0, false},
        // 0 was once written for "the grid's default": it reads as the column's default width.
        {"21,0,1", true, 21, 70, true},
        {"3,-5,0", true, 3, 70, false},
    };
    for (const Case& c : cases) {
        TColumnInfo col = DefaultColumnInfo(TFileColumn::colSize);
        const TColumnInfo before = col;
        EXPECT_EQ(ngTryIniStrToColumnInfo(QString::fromLatin1(c.value), col), c.ok) << c.value;
        if (!c.ok) {
            EXPECT_EQ(col.Position, before.Position);
            EXPECT_EQ(col.Width, before.Width);
            EXPECT_EQ(col.Visible, before.Visible);
            continue;
        }
        EXPECT_EQ(col.Position, c.position);
        EXPECT_EQ(col.Width, c.width);
        EXPECT_EQ(col.Visible, c.visible);
    }
    // A column without a width of its own stores the grid's default, a real width.
    EXPECT_EQ(ngColumnInfoToIniStr(DefaultColumnInfo(TFileColumn::colAudioCodec)),
              QStringLiteral("21,100,1"));
    TColumnInfo unsized = DefaultColumnInfo(TFileColumn::colNo);
    // A zero width is written out as the grid's default of 40, so 0 is never stored.
    unsized.Width = 0;
    EXPECT_EQ(ngColumnInfoToIniStr(unsized), QStringLiteral("0,40,1"));
    EXPECT_EQ(DefaultColumnInfo(TFileColumn::colFileType).Tag, kInternalColumnTag);
    EXPECT_EQ(DefaultColumnInfo(TFileColumn::colStatus).Tag, 0);
}

TEST(CellDisplay, Rules)
{
    TFileRow file;
    file.colNo = 1234;
    file.colSize = 0;
    file.colDuration = 1500;
    file.colMenu = 1;
    file.colAudioBitrate = 1411;
    file.colFileName = QStringLiteral("a.flv");
    TFileRow chapter;
    chapter.colChapterStart = 0;
    chapter.colFileName = QStringLiteral("        a.flv");
    const QString yes = QStringLiteral("Yes");
    // Numbers are grouped with a space. A size of 0 shows blank. 1500 ms rounds to 00:00:02. A
    // nonzero menu shows the supplied yes text on the file row but nothing on the chapter row.
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colNo, yes), QStringLiteral("1 234"));
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colSize, yes), QString());
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colDuration, yes), QStringLiteral("00:00:02"));
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colMenu, yes), yes);
    EXPECT_EQ(CellDisplayText(chapter, TFileColumn::colMenu, yes), QString());
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colAudioBitrate, yes), QStringLiteral("1 411"));
    // A chapter start of zero still shows as a time on the chapter row, while the file row's cell
    // stays empty.
    EXPECT_EQ(CellDisplayText(chapter, TFileColumn::colChapterStart, yes), QStringLiteral("00:00:00"));
    EXPECT_EQ(CellDisplayText(file, TFileColumn::colChapterStart, yes), QString());
    // Only the file row's name is bold.
    EXPECT_TRUE(CellIsBold(file, TFileColumn::colFileName));
    EXPECT_FALSE(CellIsBold(chapter, TFileColumn::colFileName));
}

TEST(MediaExtensions, AcceptedFiles)
{
    EXPECT_EQ(MediaExtensions().size(), 77);
    struct Case
    {
        const char* name;
        bool flashOnly, allMedia;
    };
    // The second argument false accepts only Flash extensions, and true accepts all media. The
    // match ignores letter case and takes the extension from the file name only, so "/a.flv/noext"
    // is refused. A trailing dot is no extension, a hyphen inside one is allowed, and a bare name
    // without a folder works.
    const Case cases[] = {
        {"/a/b.flv", true, true},     {"/a/b.FlV", true, true},       {"/a/b.mp4", false, true},
        {"/a/noext", false, false},   {"/a.flv/noext", false, false}, {"/a/b.", false, false},
        {"/a/b.dts-hd", false, true}, {"/a/b.txt", false, false},     {"x.f4b", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptedFile(QString::fromUtf8(c.name), false), c.flashOnly) << c.name;
        EXPECT_EQ(IsAcceptedFile(QString::fromUtf8(c.name), true), c.allMedia) << c.name;
    }
    // Surrounding spaces and one leading dot are accepted, but two dots or an empty text are not.
    EXPECT_TRUE(IsFlashVideoExt(QStringLiteral(" .flv ")));
    EXPECT_FALSE(IsFlashVideoExt(QStringLiteral("..flv")));
    EXPECT_FALSE(IsFlashVideoExt(QString()));
    EXPECT_EQ(OpenDialogMask(false), QStringLiteral("*.flv;*.f4v;*.f4p;*.f4a;*.f4b"));
    EXPECT_TRUE(OpenDialogMask(true).startsWith(QStringLiteral("*.webm;*.avi;")));
}

TEST(FileListFile, EncodingAndBoms)
{
    const QStringList names{QStringLiteral("/a/b.flv"), QStringLiteral("/zażółć/ж.flv")};
    // Encoding writes UTF-8 without a mark and ends with CRLF; decoding takes it with or without
    // the UTF-8 mark.
    const QByteArray bytes = EncodeFileList(names);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(DecodeFileListLines(bytes), names);
    EXPECT_EQ(DecodeFileListLines(QByteArray("\xEF\xBB\xBF") + bytes), names);
    QByteArray utf16("\xFF\xFE");
    const QString text = names.join(QStringLiteral("\r\n"));
    // The raw code units of the text follow the FF FE mark, with no trailing line break.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(DecodeFileListLines(utf16), names);
    // An 8-bit list from elsewhere is not valid UTF-8: its letters survive as Latin-1.
    EXPECT_EQ(DecodeFileListLines(QByteArray("/m/caf\xE9.flv\n")),
              QStringList{QStringLiteral("/m/café.flv")});
    QStringList lines;
    QString reason;
    // A missing folder makes both reading and writing fail, and reading gives a reason.
    EXPECT_FALSE(ReadFileList(QStringLiteral("/nonexistent/x.lst"), lines, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(WriteFileList(QStringLiteral("/nonexistent/x.lst"), names, &reason));
}

namespace {

// Counts the file-type requests and hands out increasing indexes. A name ending in ".bad" gets -1,
// and an invalid icon gets -1 without using an index.
class CountingIconSource : public IFileIconSource
{
  public:
    int requests = 0;
    int next = 0;
    int AppendFileTypeIcon(const QString& fileName) override
    {
        ++requests;
        return fileName.endsWith(QStringLiteral(".bad"), Qt::CaseInsensitive) ? -1 : next++;
    }
    int AppendIcon(const QVariant& icon) override { return icon.isValid() ? next++ : -1; }
};

} // namespace

TEST(FileIcons, OneRequestPerExtension)
{
    CountingIconSource source;
    TFileIcons icons(&source);
    // "chapter" and ".Chapter" are the same key, since a leading dot and letter case are ignored,
    // so the second add returns the cached 0 without using an index. The invalid ".x" icon also
    // uses none, which is why .flv gets 1.
    EXPECT_EQ(icons.AddIcon(QStringLiteral("chapter"), QVariant(1)), 0);
    EXPECT_EQ(icons.ChapterIconIndex(), 0);
    EXPECT_EQ(icons.AddIcon(QStringLiteral(".Chapter"), QVariant(2)), 0);
    EXPECT_EQ(icons.AddIcon(QStringLiteral(".x"), QVariant()), -1);
    // .flv and .FLV share one request, and the failed .bad result is cached too, so only 2
    // requests reach the source.
    EXPECT_EQ(icons.GetFileIconIndex(QStringLiteral("/a/b.flv")), 1);
    EXPECT_EQ(icons.GetFileIconIndex(QStringLiteral("/c/D.FLV")), 1);
    EXPECT_EQ(icons.GetFileIconIndex(QStringLiteral("/c/x.bad")), -1);
    EXPECT_EQ(icons.GetFileIconIndex(QStringLiteral("/d/y.BAD")), -1);
    EXPECT_EQ(source.requests, 2);
}

// The totals the footer and the enabling rules read are kept as rows change: after every kind of
// change they equal a fresh count of the rows.
TEST(ListOps, KeptTotalsFollowEveryChange)
{
    FileListModel m;
    // Compares the model's kept totals with a fresh FooterTotals over the same rows, and the
    // footer built from each. Sizes and durations are fractional and are compared with a
    // tolerance, since adding and subtracting them step by step can drift.
    const auto expectFresh = [&m](const char* step) {
        const TFooterTotals fresh = FooterTotals(m.Rows());
        const TFooterTotals& kept = m.Totals();
        EXPECT_EQ(kept.rows, fresh.rows) << step;
        EXPECT_EQ(kept.checked, fresh.checked) << step;
        EXPECT_EQ(kept.bitrateSum, fresh.bitrateSum) << step;
        EXPECT_EQ(kept.bitrateCount, fresh.bitrateCount) << step;
        EXPECT_NEAR(double(kept.size), double(fresh.size), 1e-6) << step;
        EXPECT_NEAR(double(kept.duration), double(fresh.duration), 1e-6) << step;
        EXPECT_EQ(FooterOfTotals(m.Totals(), "AVG", '.'), CalcFooter(m.Rows(), "AVG", '.')) << step;
    };
    std::vector<TFileRow> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(MakeRow(i % 3 != 0, 1000.5 + i, i % 5 == 0 ? 0 : 96 + i, 61500.4 + i));
    m.AppendRows(rows);
    expectFresh("append");
    m.SetChecked(1, false);
    m.SetChecked(0, true);
    expectFresh("one row checked");
    m.SetRow(2, MakeRow(true, 7, 320, 5));
    expectFresh("row replaced");
    InvertSelection(m);
    expectFresh("invert");
    // Index 100 is far from the others, so the removed rows are not contiguous.
    m.RemoveRowsAt({5, 6, 7, 100});
    expectFresh("a few rows removed");
    RemoveChecked(m);
    expectFresh("checked rows removed");
    UncheckAll(m);
    // With nothing checked, the kept size is exactly 0 and the duration footer is empty, since
    // only checked rows are summed.
    EXPECT_EQ(m.Totals().size, 0);
    EXPECT_EQ(FooterOfTotals(m.Totals(), "AVG", '.').colDuration, QString());
    ClearFileList(m);
    expectFresh("cleared");
}

// Scattered checked rows of a long list go in one pass (one reset), not one removal per row, and
// exactly the checked rows go.
TEST(ListOps, RemovingScatteredRowsOfALongListIsOnePass)
{
    FileListModel m;
    std::vector<TFileRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back(MakeRow(i % 2 == 0, i));
    m.AppendRows(rows);
    int removals = 0;
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [&removals] { ++removals; });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    RemoveChecked(m);
    // The whole removal is reported as exactly one rowsRemoved or one modelReset.
    EXPECT_EQ(removals + resets, 1);
    ASSERT_EQ(m.RowCount(), 10000);
    for (int i = 0; i < m.RowCount(); ++i)
        ASSERT_EQ(m.Row(i).colSize, 2 * i + 1);
    EXPECT_FALSE(m.IsFileOnList(QStringLiteral("/m/f0.flv")));
    EXPECT_TRUE(m.IsFileOnList(QStringLiteral("/m/f1.flv")));
    // Numbers are redone, so the last row is number 10000.
    EXPECT_EQ(m.Row(9999).colNo, 10000);
}

// The selection's ranges give the same counts as its rows.
TEST(ListOps, GridInfoFromSelectedRanges)
{
    FileListModel m;
    m.AppendRows({MakeRow(true), MakeRow(false), MakeRow(true), MakeRow(false), MakeRow(true)});
    // Ranges are sorted, the reversed {4,3} is turned around, and overlapping or touching ranges
    // merge into {0,4}. In the second call row 2 is missing, so {0,1} and {3,3} stay apart, in
    // sorted order.
    EXPECT_EQ(MergeRowRanges({{3, 4}, {0, 0}, {1, 1}, {4, 3}, {2, 2}}), (std::vector<TRowRange>{{0, 4}}));
    EXPECT_EQ(MergeRowRanges({{3, 3}, {0, 1}}), (std::vector<TRowRange>{{0, 1}, {3, 3}}));
    const TGridInfo fromRows = GetGridInfo(m, std::vector<int>{0, 1, 3});
    // {0,1} and {3,3} select the same rows 0, 1 and 3 as the list, and the out-of-range {9,12}
    // adds nothing.
    const TGridInfo fromRanges = GetGridInfo(m, std::vector<TRowRange>{{3, 3}, {0, 1}, {9, 12}});
    EXPECT_EQ(fromRanges.RowCount, fromRows.RowCount);
    EXPECT_EQ(fromRanges.CheckedCount, fromRows.CheckedCount);
    EXPECT_EQ(fromRanges.UncheckedCount, fromRows.UncheckedCount);
    EXPECT_EQ(fromRanges.SelectedCount, fromRows.SelectedCount);
    EXPECT_EQ(fromRanges.SelectedCheckedCount, fromRows.SelectedCheckedCount);
    EXPECT_EQ(fromRanges.SelectedUncheckedCount, fromRows.SelectedUncheckedCount);
}
