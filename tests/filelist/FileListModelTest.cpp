// The list model's row moves, sorting with the views' places kept, and the outcome a row carries.
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"

#include <QPersistentModelIndex>
#include <gtest/gtest.h>

namespace {

// Tests FileListModel's reordering, sorting and per-row outcome, and checks that persistent
// indexes, the duplicate-name index and the outcome role stay with their rows through moves and
// sorts. Fill appends rows in folder /m, named as given and numbered from 1. Names joins the file
// names in model order, so an expected order reads as one string such as "cabde".
void Fill(FileListModel& m, const QStringList& names)
{
    std::vector<TFileRow> rows;
    for (const QString& name : names) {
        TFileRow r;
        r.colDirectory = QStringLiteral("/m");
        r.colFileName = name;
        r.colNo = static_cast<int>(rows.size()) + 1;
        rows.push_back(r);
    }
    m.AppendRows(rows);
}

QString Names(const FileListModel& m)
{
    QString s;
    for (const TFileRow& r : m.Rows())
        s += r.colFileName;
    return s;
}

} // namespace

TEST(FileListModelMove, MovesTheRowsInTheirOrderBeforeTheTarget)
{
    // Rows move in the order listed and land before the row that was at index before. Traces:
    // {3,1} before 0 gives "bdace"; {0,4} before 2 puts a and e before c, giving "baecd". Moving b
    // before itself or before c changes nothing. Duplicates and out-of-range rows in {4,4,9,-1}
    // are dropped, giving "eabcd". A target of 99 moves the row to the end.
    struct Case
    {
        std::vector<int> rows;
        int before;
        const char* expected;
    };
    const Case cases[] = {
        {{2}, 0, "cabde"},    {{0}, 5, "bcdea"},  {{3, 1}, 0, "bdace"}, {{1, 3}, 5, "acebd"},
        {{0, 4}, 2, "baecd"}, {{1}, 1, "abcde"},  {{1}, 2, "abcde"},    {{4, 4, 9, -1}, 0, "eabcd"},
        {{}, 0, "abcde"},     {{2}, 99, "abdec"},
    };
    for (const Case& c : cases) {
        FileListModel m;
        Fill(m, {"a", "b", "c", "d", "e"});
        m.MoveRows(c.rows, c.before);
        EXPECT_EQ(Names(m), QString::fromLatin1(c.expected)) << c.expected;
        // After every move the duplicate index still knows the listed names and nothing else.
        EXPECT_FALSE(m.IsFileOnList(QStringLiteral("/m/x")));
        EXPECT_TRUE(m.IsFileOnList(QStringLiteral("/m/a")));
    }
}

TEST(FileListModelMove, SelectionsAndTheCurrentRowFollowTheirRows)
{
    FileListModel m;
    Fill(m, {"a", "b", "c", "d"});
    // A persistent index on row c, column 4, shows whether views' selections and current cells
    // follow the row.
    const QPersistentModelIndex c(m.index(2, 4));
    int layouts = 0;
    // A move is reported as a single layoutChanged, which lets persistent indexes be remapped
    // rather than reset.
    QObject::connect(&m, &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
    m.MoveRows({2}, 0);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(c.row(), 0);
    EXPECT_EQ(c.column(), 4);
    // Descending by name gives "dcba", so c moves from row 0 to row 1 and the persistent index
    // follows it.
    m.sort(static_cast<int>(TFileColumn::colFileName), Qt::DescendingOrder);
    EXPECT_EQ(Names(m), QStringLiteral("dcba"));
    EXPECT_EQ(c.row(), 1);
    // Sorting kept c's old number 3; RenumNg numbers rows by position, so row 1 gets 2.
    m.RenumNg();
    EXPECT_EQ(m.Row(1).colNo, 2);
}

TEST(FileListModelOutcome, TheResultKeepsItsOutcomeForTheViews)
{
    FileListModel m;
    Fill(m, {"a", "b"});
    EXPECT_EQ(m.index(0, 0).data(FileListModel::kOutcomeRole).toInt(),
              static_cast<int>(TRowOutcome::NotStarted));
    std::vector<std::pair<QModelIndex, QModelIndex>> changed;
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&changed](const QModelIndex& a, const QModelIndex& b) { changed.emplace_back(a, b); });
    // The status texts are set first so the outcome has words to show, and the signals this raises
    // are cleared before the count.
    m.SetStatusTexts(TAppStrings().Main);
    changed.clear();
    // The last argument is a count shown after the outcome's text, as in "Error (1)".
    m.SetOutcome(1, TRowOutcome::Failed, 1);
    ASSERT_EQ(changed.size(), 1u);
    // The colour is the whole row's, not the status cell's alone.
    EXPECT_EQ(changed[0].first, m.index(1, 0));
    // One dataChanged spans the whole row, columns 0 to kFileColumnCount - 1.
    EXPECT_EQ(changed[0].second, m.index(1, kFileColumnCount - 1));
    for (int column : {0, static_cast<int>(TFileColumn::colStatus)})
        EXPECT_EQ(m.index(1, column).data(FileListModel::kOutcomeRole).toInt(),
                  static_cast<int>(TRowOutcome::Failed));
    EXPECT_EQ(m.Row(1).colStatus, QStringLiteral("Error (1)"));
    EXPECT_EQ(m.index(1, static_cast<int>(TFileColumn::colStatus)).data().toString(),
              QStringLiteral("Error (1)"));
    // The outcome goes with its row when the rows are reordered.
    m.MoveRows({1}, 0);
    EXPECT_EQ(m.index(0, 0).data(FileListModel::kOutcomeRole).toInt(), static_cast<int>(TRowOutcome::Failed));
    EXPECT_EQ(m.index(1, 0).data(FileListModel::kOutcomeRole).toInt(),
              static_cast<int>(TRowOutcome::NotStarted));
}

TEST(FileListModelOutcome, StatusCellsSpeakTheLanguageChosenLast)
{
    FileListModel m;
    Fill(m, {"a", "b", "c", "d"});
    TAppStrings english;
    m.SetStatusTexts(english.Main);
    for (int row = 0; row < 3; ++row)
        m.SetStatus(row, english.Main.Ready);
    m.SetOutcome(1, TRowOutcome::Failed, 3);
    m.SetOutcome(2, TRowOutcome::OkRenamed, 0);

    // Only three texts change. Each cell is rebuilt from the row's stored outcome and count: row 0
    // gets the new Ready text, row 1 the new Error text with "(3)" and row 2 the new renamed text.
    TMainModuleStrings other = english.Main;
    other.Ready = QStringLiteral("Gotowy");
    other.Error = QStringLiteral("B\u0142\u0105d");
    other.OK_Renamed = QStringLiteral("OK (zmieniona nazwa)");
    m.SetStatusTexts(other);
    const int status = static_cast<int>(TFileColumn::colStatus);
    // Row d was listed without a status: it stays empty.
    const QStringList expected{"Gotowy", "B\u0142\u0105d (3)", "OK (zmieniona nazwa)", ""};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m.index(row, status).data().toString(), expected[row]) << row;
        EXPECT_EQ(m.Row(row).colStatus, expected[row]) << row;
    }
}
