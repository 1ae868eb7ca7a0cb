// Check, remove, clear and count operations of the file list.
#include "filelist/FileListOps.h"

#include "filelist/FileListModel.h"

#include <algorithm>

namespace {

// Builds one flag per current row, set for each listed index inside the list; indexes outside it
// are skipped and repeats set the same flag again. So callers can read mask[i] for any row i
// without bounds checks. Example: 5 rows, selected {1, 1, 7} gives 0 1 0 0 0.
std::vector<char> SelectionMask(const FileListModel& model, const std::vector<int>& selectedRows)
{
    std::vector<char> mask(static_cast<size_t>(model.RowCount()), 0);
    for (int r : selectedRows)
        if (model.IsValidRowIndex(r))
            mask[static_cast<size_t>(r)] = 1;
    return mask;
}

void SetSelectedChecked(FileListModel& model, const std::vector<int>& selectedRows, bool checked)
{
    const std::vector<char> mask = SelectionMask(model, selectedRows);
    // Unselected rows return their own mark, so only the selected rows change. The whole pass goes
    // through SetCheckedWhere, which sends one change notification.
    model.SetCheckedWhere([&](int i, const TFileRow& row) { return mask[i] ? checked : row.colActive; });
}

} // namespace

void CheckAll(FileListModel& model)
{
    model.SetCheckedWhere([](int, const TFileRow&) { return true; });
}

void UncheckAll(FileListModel& model)
{
    model.SetCheckedWhere([](int, const TFileRow&) { return false; });
}

void InvertSelection(FileListModel& model)
{
    model.SetCheckedWhere([](int, const TFileRow& row) { return !row.colActive; });
}

void CheckSelected(FileListModel& model, const std::vector<int>& selectedRows)
{
    SetSelectedChecked(model, selectedRows, true);
}

void UncheckSelected(FileListModel& model, const std::vector<int>& selectedRows)
{
    SetSelectedChecked(model, selectedRows, false);
}

void RemoveChecked(FileListModel& model)
{
    const int count = model.RowCount();
    if (count == 0)
        return;
    // The checked count comes from the model's running totals, so no walk of the rows is needed.
    // When every row is checked, Clear empties the list at once instead of deleting each index.
    if (GetNgCheckedCount(model) == count) {
        model.Clear();
        return;
    }
    std::vector<int> checked;
    // The indexes are gathered in ascending order and include chapter rows as rows of their own.
    for (int i = 0; i < count; ++i)
        if (model.Row(i).colActive)
            checked.push_back(i);
    model.RemoveRowsAt(std::move(checked));
    // Renumbering after the removal makes colNo run 1..n again without gaps.
    model.RenumNg();
}

void ClearFileList(FileListModel& model)
{
    model.Clear();
}

void RenumNg(FileListModel& model)
{
    model.RenumNg();
}

int GetNgCheckedCount(const FileListModel& model)
{
    return static_cast<int>(model.Totals().checked);
}

TGridInfo GetGridInfo(const FileListModel& model, const std::vector<int>& selectedRows)
{
    const std::vector<char> mask = SelectionMask(model, selectedRows);
    TGridInfo info;
    info.RowCount = model.RowCount();
    // This overload walks every row, so it counts the checked and unchecked rows itself rather
    // than using the model's totals.
    for (int i = 0; i < info.RowCount; ++i) {
        const bool checked = model.Row(i).colActive;
        const bool selected = mask[static_cast<size_t>(i)] != 0;
        (checked ? info.CheckedCount : info.UncheckedCount)++;
        if (!selected)
            continue;
        info.SelectedCount++;
        (checked ? info.SelectedCheckedCount : info.SelectedUncheckedCount)++;
    }
    return info;
}

std::vector<TRowRange> MergeRowRanges(std::vector<TRowRange> ranges)
{
    // Empty ranges such as the default {0, -1} are dropped before sorting.
    std::erase_if(ranges, [](const TRowRange& r) { return r.last < r.first; });
    std::sort(ranges.begin(), ranges.end(),
              [](const TRowRange& a, const TRowRange& b) { return a.first < b.first; });
    std::vector<TRowRange> merged;
    for (const TRowRange& r : ranges) {
        // Ranges that touch merge as well as ranges that overlap: {0,3} and {4,6} become {0,6},
        // while {0,3} and {5,6} stay apart.
        if (!merged.empty() && r.first <= merged.back().last + 1) {
            // The max keeps a range that lies inside an earlier one from shrinking it: {0,9}
            // followed by {2,5} stays {0,9}.
            merged.back().last = std::max(merged.back().last, r.last);
            continue;
        }
        merged.push_back(r);
    }
    return merged;
}

TGridInfo GetGridInfo(const FileListModel& model, const std::vector<TRowRange>& selectedRanges)
{
    TGridInfo info;
    info.RowCount = model.RowCount();
    // These counts come from the totals the model keeps. Only the selected rows are visited below.
    info.CheckedCount = GetNgCheckedCount(model);
    info.UncheckedCount = info.RowCount - info.CheckedCount;
    // Merging first means a row listed in two ranges is counted once.
    for (const TRowRange& range : MergeRowRanges(selectedRanges)) {
        // Each range is clipped to the list. On 10 rows, {-2, 20} visits rows 0..9.
        const int last = std::min(range.last, info.RowCount - 1);
        for (int i = std::max(range.first, 0); i <= last; ++i) {
            info.SelectedCount++;
            (model.Row(i).colActive ? info.SelectedCheckedCount : info.SelectedUncheckedCount)++;
        }
    }
    return info;
}
