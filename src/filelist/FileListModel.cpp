// The file list model: rows, duplicate index, check states and the grid's roles.
#include "filelist/FileListModel.h"

#include "filelist/RowStatus.h"
#include "lang/AppStrings.h"

#include "common/PathCompare.h"
#include "filelist/CellDisplay.h"
#include "job/OutputFileOps.h"

#include <QCollator>
#include <algorithm>

namespace {

// Runs of neighbouring rows that are removed one by one, keeping the views' selection.
constexpr size_t kRunsRemovedInPlace = 64;

} // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent, which would be a child level, has no rows or
    // columns.
    return parent.isValid() ? 0 : RowCount();
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFileColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    // An index left over from before rows were removed can point past the end, so it yields no
    // data.
    if (!index.isValid() || !IsValidRowIndex(index.row()) || index.column() >= kFileColumnCount)
        return {};
    const TFileRow& row = Row(index.row());
    const auto column = static_cast<TFileColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Derived when shown, so a newly chosen language reaches every row at once.
        if (column == TFileColumn::colStatus && m_statusTexts)
            return StatusCellText(row, *m_statusTexts);
        // Other columns, and the status column before any status texts are set, show the text
        // derived from the row.
        return CellDisplayText(row, column, m_yesText);
    case Qt::EditRole:
    case kRawValueRole:
        // Both roles give the typed value. sort compares these same values.
        return CellValue(row, column);
    case Qt::CheckStateRole:
        if (column == TFileColumn::colActive)
            return row.colActive ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (FileColumnDef(column).align == TColumnAlign::Center)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // Left-aligned cells are also centred vertically, matching the centred ones.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case kBoldRole:
        return CellIsBold(row, column);
    case kIconIndexRole:
        return row.colIcon;
    case kChapterRowRole:
        return ::IsChapterRow(row);
    case kOutcomeRole:
        return static_cast<int>(row.outcome);
    default:
        return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check box is edited in the grid.
    if (!index.isValid() || !IsValidRowIndex(index.row()) ||
        index.column() != static_cast<int>(TFileColumn::colActive))
        return false;
    // Check-state values are compared with Qt::Checked, so Qt::PartiallyChecked counts as
    // unchecked. EditRole takes the value as a bool.
    if (role != Qt::CheckStateRole && role != Qt::EditRole)
        return false;
    const bool checked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
    // This returns true even when the state was already the same; SetChecked then emits nothing.
    SetChecked(index.row(), checked);
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the grid's empty area. Marking it drop-enabled lets items be
    // dropped below the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == static_cast<int>(TFileColumn::colActive))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kFileColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // When fewer captions than columns are set, the remaining headers are empty.
    if (role == Qt::DisplayRole)
        return section < m_headerCaptions.size() ? m_headerCaptions[section] : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kFileColumnCount || m_rows.size() < 2)
        return;
    const auto col = static_cast<TFileColumn>(column);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](const TFileRow& a, const TFileRow& b) {
        const QVariant va = CellValue(a, col);
        const QVariant vb = CellValue(b, col);
        // The value type is taken from a's value alone. Strings are compared case-insensitively
        // with the user's collation; everything else is compared as a double.
        if (va.typeId() == QMetaType::QString)
            return collator.compare(va.toString(), vb.toString()) < 0;
        return va.toDouble() < vb.toDouble(); // bool, int and double alike
    };
    std::vector<int> sorted(m_rows.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = static_cast<int>(i);
    // Row indexes are sorted instead of the rows, and stable_sort keeps rows with equal keys in
    // their current order. Descending order swaps the arguments rather than reversing the result,
    // so ties keep their order there too.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(m_rows[a], m_rows[b]) : less(m_rows[b], m_rows[a]);
    });
    Reorder(sorted, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::Reorder(const std::vector<int>& order, LayoutChangeHint hint)
{
    // The signal comes before persistentIndexList, as the layout-change protocol requires, so
    // views can store their state first.
    Q_EMIT layoutAboutToBeChanged({}, hint);
    const QModelIndexList before = persistentIndexList();
    std::vector<TFileRow> reordered;
    reordered.reserve(m_rows.size());
    // order maps a new position to an old row, and newPlace is its inverse. With order {2,0,1}:
    // newPlace[2]=0, newPlace[0]=1, newPlace[1]=2.
    std::vector<int> newPlace(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        reordered.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
        newPlace[static_cast<size_t>(order[i])] = static_cast<int>(i);
    }
    m_rows = std::move(reordered);
    QModelIndexList after;
    after.reserve(before.size());
    // Persistent indexes, such as the selection and the current cell, move with their rows to the
    // new positions.
    for (const QModelIndex& idx : before)
        after << index(newPlace[static_cast<size_t>(idx.row())], idx.column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, hint);
}

void FileListModel::SetDisplayTexts(const QStringList& headerCaptions, const QString& yesText)
{
    m_headerCaptions = headerCaptions;
    m_yesText = yesText;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kFileColumnCount - 1);
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, kFileColumnCount - 1), {Qt::DisplayRole});
}

bool FileListModel::IsChapterRow(int row) const
{
    return IsValidRowIndex(row) && ::IsChapterRow(Row(row));
}

QString FileListModel::GetNgFullFileName(int row) const
{
    return IsValidRowIndex(row) ? ::GetNgFullFileName(Row(row)) : QString();
}

QString FileListModel::GetNgDirectory(int row) const
{
    return IsValidRowIndex(row) ? Row(row).colDirectory : QString();
}

QString FileListModel::GetNgShortFileName(int row) const
{
    return IsValidRowIndex(row) ? Row(row).colFileName : QString();
}

bool FileListModel::IsFileOnList(const QString& fName) const
{
    // The path key is checked first. Then the device and inode are compared, so another path to a
    // file already listed also counts as a duplicate. When the file's identity cannot be read,
    // only the path is tested.
    if (m_pathIndex.contains(PathCompareKey(fName)))
        return true;
    const auto id = FileIdentityOf(fName);
    return id && m_identityIndex.contains({id->device, id->inode});
}

void FileListModel::AppendRows(const std::vector<TFileRow>& rows)
{
    if (rows.empty())
        return;
    const int first = RowCount();
    // All the rows are announced as one inserted range, which the views take in a single step.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    for (const TFileRow& r : rows) {
        IndexAdd(r);
        m_totals.Count(r, +1);
    }
    endInsertRows();
}

void FileListModel::SetRow(int row, const TFileRow& value)
{
    if (!IsValidRowIndex(row))
        return;
    // The old row leaves the indexes and totals before it is overwritten, and the new row enters
    // them afterwards, so the counts stay balanced.
    IndexRemove(Row(row));
    m_totals.Count(Row(row), -1);
    m_rows[static_cast<size_t>(row)] = value;
    IndexAdd(value);
    m_totals.Count(value, +1);
    EmitRowChanged(row);
}

void FileListModel::SetStatus(int row, const QString& status)
{
    if (!IsValidRowIndex(row))
        return;
    m_rows[static_cast<size_t>(row)].colStatus = status;
    const QModelIndex cell = index(row, static_cast<int>(TFileColumn::colStatus));
    Q_EMIT dataChanged(cell, cell);
}

void FileListModel::SetStatusTexts(const TMainModuleStrings& texts)
{
    // The texts are copied into a shared const object that data() reads for each status cell.
    m_statusTexts = std::make_shared<const TMainModuleStrings>(texts);
    // The kept text follows too: sorting by the column and a saved list read it.
    for (TFileRow& row : m_rows)
        row.colStatus = StatusCellText(row, texts);
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, kFileColumnCount - 1), {Qt::DisplayRole});
}

void FileListModel::SetOutcome(int row, TRowOutcome outcome, quint32 exitCode)
{
    if (!IsValidRowIndex(row))
        return;
    TFileRow& r = m_rows[static_cast<size_t>(row)];
    r.outcome = outcome;
    // exitCode is stored with the outcome; RowStatusText takes both to build the status text.
    r.exitCode = exitCode;
    // What adding found served this conversion; another one analyses the file again, as it may
    // have changed meanwhile.
    if (IsConverted(outcome))
        r.analysis = {};
    // Kept as text too: sorting by the column and a saved list read it.
    if (m_statusTexts)
        r.colStatus = RowStatusText(outcome, exitCode, *m_statusTexts);
    // The outcome colours the whole row.
    EmitRowChanged(row);
}

void FileListModel::SetChecked(int row, bool checked)
{
    // When the state is unchanged nothing is done and no signal is emitted.
    if (!IsValidRowIndex(row) || Row(row).colActive == checked)
        return;
    // The totals depend on colActive, so the row is taken out of them with its old state and
    // counted again with the new one.
    m_totals.Count(Row(row), -1);
    m_rows[static_cast<size_t>(row)].colActive = checked;
    m_totals.Count(Row(row), +1);
    const QModelIndex cell = index(row, static_cast<int>(TFileColumn::colActive));
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole, Qt::DisplayRole, Qt::EditRole});
}

void FileListModel::SetCheckedWhere(const std::function<bool(int, const TFileRow&)>& decide)
{
    if (m_rows.empty())
        return;
    // The totals are rebuilt from zero while every row is decided.
    m_totals = {};
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].colActive = decide(static_cast<int>(i), m_rows[i]);
        m_totals.Count(m_rows[i], +1);
    }
    // Row colours follow the check state, so the whole rows change.
    Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, kFileColumnCount - 1));
}

void FileListModel::RemoveRowsAt(std::vector<int> rows)
{
    // The list is sorted, then duplicates and out-of-range rows are dropped. With 10 rows,
    // {5,3,3,99} becomes {3,5}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return !IsValidRowIndex(r); }),
               rows.end());
    size_t runs = 0;
    // A run is a stretch of neighbouring rows: {2,3,4,8,9} makes 2 runs.
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1)
            ++runs;
    // Each run taken out moves every row after it: many runs in a long list would take
    // quadratic time, so they go in one pass.
    if (runs > kRunsRemovedInPlace) {
        // Above the threshold the views are reset, so their selection is not kept.
        RemoveScattered(rows);
        return;
    }
    // From the last to the first, so the indexes still to come stay valid; runs of neighbouring
    // rows go in one step.
    auto it = rows.rbegin();
    // Example: {2,3,4,8,9} removes rows 8–9 first, then rows 2–4.
    while (it != rows.rend()) {
        const int last = *it;
        int first = last;
        // The walk goes downward for as long as each next index is one less than the current
        // first.
        while (++it != rows.rend() && *it == first - 1)
            first = *it;
        beginRemoveRows({}, first, last);
        for (int r = first; r <= last; ++r) {
            IndexRemove(Row(r));
            m_totals.Count(Row(r), -1);
        }
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}

void FileListModel::RemoveScattered(const std::vector<int>& sortedRows)
{
    beginResetModel();
    std::vector<char> gone(m_rows.size(), 0);
    for (int r : sortedRows)
        gone[static_cast<size_t>(r)] = 1;
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (gone[i]) {
            IndexRemove(m_rows[i]);
            continue;
        }
        // Kept rows are moved forward in place, so their relative order stays the same.
        if (kept != i)
            m_rows[kept] = std::move(m_rows[i]);
        ++kept;
    }
    m_rows.resize(kept);
    // The totals are recounted from the rows that remain, rather than subtracted row by row.
    m_totals = FooterTotals(m_rows);
    endResetModel();
}

void FileListModel::Clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    m_pathIndex.clear();
    m_identityOfPath.clear();
    m_identityIndex.clear();
    m_totals = {};
    endResetModel();
}

void FileListModel::RenumNg()
{
    // colNo becomes the 1-based position of each row.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].colNo = static_cast<int>(i) + 1;
    if (!m_rows.empty()) {
        const int col = static_cast<int>(TFileColumn::colNo);
        Q_EMIT dataChanged(index(0, col), index(RowCount() - 1, col));
    }
}

void FileListModel::MoveRows(std::vector<int> rows, int before)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return !IsValidRowIndex(r); }),
               rows.end());
    if (rows.empty())
        return;
    // before is a position in the current list. Values outside 0..RowCount() are clamped into that
    // range.
    before = std::clamp(before, 0, RowCount());
    std::vector<bool> moving(m_rows.size(), false);
    for (const int r : rows)
        moving[static_cast<size_t>(r)] = true;
    std::vector<int> order;
    order.reserve(m_rows.size());
    // The moving rows go, in ascending order, in front of row before; this works even when row
    // before is itself moving. With 5 rows, moving {1,3} before 0 gives the order {1,3,0,2,4}.
    for (int r = 0; r < RowCount(); ++r) {
        if (r == before)
            order.insert(order.end(), rows.begin(), rows.end());
        if (!moving[static_cast<size_t>(r)])
            order.push_back(r);
    }
    // When before is one past the last row, the moving rows go at the end.
    if (before == RowCount())
        order.insert(order.end(), rows.begin(), rows.end());
    std::vector<int> same(order.size());
    for (size_t i = 0; i < same.size(); ++i)
        same[i] = static_cast<int>(i);
    // A move that changes nothing, such as {2} before 2 or before 3, emits no layout change.
    if (order != same)
        Reorder(order, QAbstractItemModel::NoLayoutChangeHint);
}

QString FileListModel::DuplicateKey(const TFileRow& row)
{
    return PathCompareKey(::GetNgFullFileName(row));
}

void FileListModel::IndexAdd(const TFileRow& row)
{
    const QString key = DuplicateKey(row);
    // m_pathIndex counts the rows per key. The identity is read only for the first row with a key
    // and forgotten only with the last one.
    if (m_pathIndex[key]++ > 0)
        return;
    // When the file's identity cannot be read, only its path takes part in the duplicate test.
    if (const auto id = FileIdentityOf(::GetNgFullFileName(row))) {
        const QPair<quint64, quint64> identity{id->device, id->inode};
        m_identityOfPath.insert(key, identity);
        ++m_identityIndex[identity];
    }
}

void FileListModel::IndexRemove(const TFileRow& row)
{
    const QString key = DuplicateKey(row);
    const auto it = m_pathIndex.find(key);
    if (it == m_pathIndex.end())
        return;
    if (--it.value() > 0)
        return;
    m_pathIndex.erase(it);
    // The identity stored at adding: the file may be gone by now.
    const auto identity = m_identityOfPath.find(key);
    if (identity == m_identityOfPath.end())
        return;
    const auto count = m_identityIndex.find(identity.value());
    // Several path keys can name the same file, so the identity is counted and erased only when
    // its count reaches zero.
    if (count != m_identityIndex.end() && --count.value() <= 0)
        m_identityIndex.erase(count);
    m_identityOfPath.erase(identity);
}

void FileListModel::EmitRowChanged(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, kFileColumnCount - 1));
}
