// The file list on screen: a table view straight over the core model, with the column menu and the
// pop-up menu, and the column layout that the settings file keeps.
#pragma once

#include "filelist/FileListOps.h"

#include "app/Settings.h"

#include <QTableView>
#include <vector>

class FileIconList;
class FileListDelegate;
class FileListModel;
class QMenu;
struct TMainModuleStrings;

class FileListView : public QTableView
{
    Q_OBJECT

  public:
    FileListView(FileListModel& model, const FileIconList& icons, QWidget* parent = nullptr);

    /// Header captions, the column menu's names and the status colours' words.
    void ApplyTexts(const TMainModuleStrings& texts);
    /// Positions, widths and visibility of the columns, as stored; internal columns stay hidden.
    void ApplyLayout(const FileListLayout& layout);
    /// The columns' current positions, widths and visibility written into the layout.
    void ReadLayout(FileListLayout& layout) const;

    /// The menu with one check item per column the user may show or hide.
    QMenu* ColumnMenu() const { return m_columnMenu; }
    /// The pop-up menu of the rows (filled by the window with its commands).
    QMenu* PopupMenu() const { return m_popupMenu; }
    /// Selected row indexes, ascending.
    std::vector<int> SelectedRows() const;
    /// The selected rows as merged ranges, read from the selection's own ranges: cheap whatever
    /// the number of rows selected.
    std::vector<TRowRange> SelectedRowRanges() const;

  Q_SIGNALS:
    /// Local files and folders dropped on the list, in the order given.
    void PathsDropped(const QStringList& paths);
    void SelectionChanged();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void FitDefaultWidthsToCaptions();
    void BuildColumnMenu();
    void RefreshColumnMenu();

    FileListModel& m_model;
    FileListDelegate* m_delegate;
    QMenu* m_columnMenu;
    QMenu* m_popupMenu;
};
