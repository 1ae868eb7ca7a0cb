// The file list on screen: a table view straight over the core model, with the column menu and the
// pop-up menu, sorting by a header click, rows moved by dragging, the row indicator, the footer and
// the column layout that the settings file keeps.
#pragma once

#include "filelist/FileListOps.h"

#include "app/Settings.h"
#include "common/StyleColors.h"
#include "windows/FileDrops.h"
#include "windows/UrlOpener.h"

#include <QPointer>
#include <QTableView>
#include <array>
#include <vector>

class FileIconList;
class FileListDelegate;
class FileListFooter;
class FileListModel;
class QMenu;
class RowIndicatorHeader;
struct TAppParams;
struct TMainModuleStrings;

class FileListView : public QTableView
{
    Q_OBJECT

  public:
    /// The model, the icons and the program's parameters (result colours, opening a file from its
    /// icon) must outlive the view; the parameters are read when they are needed, so changes apply.
    /// The footer is made with the same parent: put it under the view.
    FileListView(FileListModel& model, const FileIconList& icons, const TAppParams& params,
                 QWidget* parent = nullptr);
    ~FileListView() override;

    /// Header captions and the column menu's names.
    void ApplyTexts(const TMainModuleStrings& texts);
    /// Positions, widths and visibility of the columns, as stored; internal columns stay hidden and
    /// the check column stays shown. Also the list's font, row and header height, grid lines, row
    /// indicator, footer and whether rows and columns may be moved.
    void ApplyLayout(const FileListLayout& layout);
    /// The columns' current positions, widths and visibility written into the layout, with the
    /// list's font, row height and the grid flags as they are now.
    void ReadLayout(FileListLayout& layout) const;

    /// The list's font family (kept as chosen even when this system lacks it, which then shows the
    /// desktop's own) and size; the header takes the size and keeps the desktop's family, and is
    /// 22 pixels high below 14 points, 34 from there.
    void SetListFont(const QString& name, int size);
    /// Every row, the existing ones included, takes the height.
    void SetRowHeight(int height);
    void SetGridLines(bool on);
    void SetRowIndicator(bool on);
    void SetFooterShown(bool on);
    void SetAllowRowMoving(bool on);
    void SetAllowColumnMoving(bool on);

    /// The menu with one check item per column the user may show or hide.
    QMenu* ColumnMenu() const { return m_columnMenu; }
    /// The pop-up menu of the rows (filled by the window with its commands).
    QMenu* PopupMenu() const { return m_popupMenu; }
    /// The totals under the columns.
    FileListFooter* Footer() const;
    /// Selected row indexes, ascending.
    std::vector<int> SelectedRows() const;
    /// The selected rows as merged ranges, read from the selection's own ranges: cheap whatever
    /// the number of rows selected.
    std::vector<TRowRange> SelectedRowRanges() const;

    /// Files and folders dropped on the list go to this handler (the window's); without one the
    /// list takes only its own rows.
    void SetFileDrops(FileDrops* drops) { m_fileDrops = drops; }
    /// How a file is opened from its icon (the desktop's opener unless replaced).
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    /// The drag data of the selected rows, as a drag started in this list carries it.
    QMimeData* RowDragData() const;
    /// The grid, header, footer and row indicator in a style's colours (the platform's set: the
    /// look the list had at start).
    void SetStyleColors(const TStyleColorSet& colors);
    FileListDelegate& Delegate() const { return *m_delegate; }

  Q_SIGNALS:
    void SelectionChanged();
    /// Rows were sorted or moved by the user.
    void RowsReordered();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    /// fontChanged: the columns still at the width they were fitted to are fitted again.
    void FitDefaultWidthsToCaptions(bool fontChanged = false);
    void FitDefaultWidthToCaption(int column, bool fontChanged = false);
    /// Widens the number column to the widest row number (it never narrows it).
    void FitNumberColumn();
    void BuildColumnMenu();
    void RefreshColumnMenu();
    void OpenFromIcon(const QModelIndex& index);
    bool IsOwnRowDrag(const QMimeData& data) const;
    void SortByColumn(int column, Qt::SortOrder order);
    void FollowCurrentRow();
    /// The row a drop at pos goes before (the row count: after the last row).
    int DropRow(const QPoint& pos) const;

    FileListModel& m_model;
    const TAppParams& m_params;
    FileListDelegate* m_delegate;
    RowIndicatorHeader* m_indicator;
    QPointer<FileListFooter> m_footer;
    QMenu* m_columnMenu;
    QMenu* m_popupMenu;
    UrlOpener m_openUrl;
    QPointer<FileDrops> m_fileDrops;
    QStringList m_statusWords;
    bool m_allowRowMoving = true;
    QString m_fontName;
    int m_fontSize = 0;
    // The width each column was last fitted to: a column still at it is ours to refit, one the
    // user dragged is not.
    std::array<int, kFileColumnCount> m_fittedWidths{};
    // The list font the built-in column widths were chosen for.
    static constexpr int kDefaultListFontSize = 8;
};
