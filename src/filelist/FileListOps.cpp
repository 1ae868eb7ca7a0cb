// Check, remove, clear and count operations of the file list.
#include "filelist/FileListOps.h"

#include "filelist/FileListModel.h"

#include <algorithm>

namespace {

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
    if (GetNgCheckedCount(model) == count) {
        model.Clear();
        return;
    }
    std::vector<int> checked;
    for (int i = 0; i < count; ++i)
        if (model.Row(i).colActive)
            checked.push_back(i);
    model.RemoveRowsAt(std::move(checked));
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
    const auto& rows = model.Rows();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const TFileRow& r) { return r.colActive; }));
}

TGridInfo GetGridInfo(const FileListModel& model, const std::vector<int>& selectedRows)
{
    const std::vector<char> mask = SelectionMask(model, selectedRows);
    TGridInfo info;
    info.RowCount = model.RowCount();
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
