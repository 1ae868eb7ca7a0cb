// The file list: rows of named cells for the grid, the conversion and the job builder.
#pragma once

#include "analysis/FileRow.h"
#include "filelist/FileColumns.h"
#include "filelist/Footer.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct TMainModuleStrings;

/// Table model over TFileRow values. Lives on one thread (the window's); the adding code prepares
/// rows elsewhere and hands them over with AppendRows.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    /// Extra data roles for the views (core has no fonts or pictures).
    enum Role {
        kRawValueRole = Qt::UserRole + 1, ///< the cell's own value, for sorting
        kBoldRole,                        ///< bool: draw the text bold
        kIconIndexRole,                   ///< int: image index of colIcon, -1 none
        kChapterRowRole,                  ///< bool: the row is a chapter row
        kOutcomeRole,                     ///< int: the row's TRowOutcome (status colours)
    };

    explicit FileListModel(QObject* parent = nullptr);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    /// Header captions by column number (see ColumnHeaderCaption) and the "Yes" of colMenu.
    void SetDisplayTexts(const QStringList& headerCaptions, const QString& yesText);
    /// The words of the status cells, which follow from each row's outcome when shown.
    void SetStatusTexts(const TMainModuleStrings& texts);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const TFileRow& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const std::vector<TFileRow>& Rows() const { return m_rows; }
    /// Row count, checked count and the footer's sums, kept as rows change (never a walk of the list).
    const TFooterTotals& Totals() const { return m_totals; }

    // Row accessors: an index outside the list gives an empty text / false.
    bool IsValidRowIndex(int row) const { return row >= 0 && row < RowCount(); }
    bool IsChapterRow(int row) const;
    QString GetNgFullFileName(int row) const;
    QString GetNgDirectory(int row) const;
    QString GetNgShortFileName(int row) const;

    /// The duplicate test: fName (already absolute) against every row's input path, with letter case
    /// where the file system tells names apart by it.
    bool IsFileOnList(const QString& fName) const;

    /// Appends the rows in one insertion (a file row and its chapter rows, or a whole batch).
    void AppendRows(const std::vector<TFileRow>& rows);
    /// Replaces one row (the conversion's status, a refreshed analysis).
    void SetRow(int row, const TFileRow& value);
    void SetStatus(int row, const QString& status);
    /// The conversion's result of a row; its status text follows from it.
    void SetOutcome(int row, TRowOutcome outcome, quint32 exitCode);
    void SetChecked(int row, bool checked);
    /// Sets colActive of every row to decide(row index, row); one change notification.
    void SetCheckedWhere(const std::function<bool(int, const TFileRow&)>& decide);
    /// Deletes the rows whose index is listed (any order, repeats ignored). Rows scattered over a
    /// long list go in one pass with a reset of the model (views then lose their selection).
    void RemoveRowsAt(std::vector<int> rows);
    void Clear();
    /// colNo of row i := i + 1.
    void RenumNg();
    /// Moves the listed rows (any order, repeats ignored), kept in their order, to stand before the
    /// row that is now at index before (the row count: to the end). Selections follow the rows.
    void MoveRows(std::vector<int> rows, int before);

  private:
    static QString DuplicateKey(const TFileRow& row);
    void IndexAdd(const TFileRow& row);
    void IndexRemove(const TFileRow& row);
    void EmitRowChanged(int row);
    /// Puts the rows into the new order (order[i] = old index of the row that goes to i), telling
    /// the views where every row went.
    void Reorder(const std::vector<int>& order, LayoutChangeHint hint);
    void RemoveScattered(const std::vector<int>& sortedRows);

    std::vector<TFileRow> m_rows;
    TFooterTotals m_totals;
    // Input paths (PathCompareKey) with their row counts: keeps the duplicate test cheap on long lists.
    QHash<QString, int> m_pathIndex;
    // The file each listed path led to when it was added (device, inode), and how many listed paths
    // lead to each: a link or a second name of a listed file is the same file.
    QHash<QString, QPair<quint64, quint64>> m_identityOfPath;
    QHash<QPair<quint64, quint64>, int> m_identityIndex;
    QStringList m_headerCaptions;
    QString m_yesText = QStringLiteral("Yes");
    std::shared_ptr<const TMainModuleStrings> m_statusTexts;
};
