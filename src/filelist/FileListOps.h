// What the user does with the rows: checking, removing, clearing, renumbering and the counts.
#pragma once

#include <QtGlobal>
#include <vector>

class FileListModel;

/// Counts of the list.
struct TGridInfo
{
    qint32 RowCount = 0;
    qint32 CheckedCount = 0;
    qint32 UncheckedCount = 0;
    qint32 SelectedCount = 0;
    qint32 SelectedCheckedCount = 0;
    qint32 SelectedUncheckedCount = 0;
};

void CheckAll(FileListModel& model);
void UncheckAll(FileListModel& model);
/// Inverts every row's check mark (the selection itself is not touched).
void InvertSelection(FileListModel& model);
void CheckSelected(FileListModel& model, const std::vector<int>& selectedRows);
void UncheckSelected(FileListModel& model, const std::vector<int>& selectedRows);
/// Deletes the checked rows (all at once when every row is checked), then renumbers.
/// A file row and its chapter rows are independent rows.
void RemoveChecked(FileListModel& model);
void ClearFileList(FileListModel& model);
void RenumNg(FileListModel& model);

int GetNgCheckedCount(const FileListModel& model);
/// selectedRows: the view's selected row indexes (repeats and indexes outside the list ignored).
TGridInfo GetGridInfo(const FileListModel& model, const std::vector<int>& selectedRows);

/// Neighbouring selected rows, first to last: a selection of a whole long list is one range.
struct TRowRange
{
    int first = 0;
    int last = -1;
    bool operator==(const TRowRange&) const = default;
};
/// The ranges sorted and merged where they touch or overlap; empty ranges left out.
std::vector<TRowRange> MergeRowRanges(std::vector<TRowRange> ranges);
/// As above from the selection's ranges (MergeRowRanges form): the counts come from the list's
/// totals, only the selected rows are looked at.
TGridInfo GetGridInfo(const FileListModel& model, const std::vector<TRowRange>& selectedRanges);
