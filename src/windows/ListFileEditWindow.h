// The "Directories" window: the user's list of favourite output folders, edited as a grid of rows
// (switched on or off, typed, picked with a folder browser or dropped from a file manager, moved by
// dragging), exported to and imported from ".dirlist" files.
#pragma once

#include "params/Types.h"

#include <QDialog>
#include <QList>

class ListFileGrid;
class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class TAppStrings;

class ListFileEditWindow : public QDialog
{
    Q_OBJECT

  public:
    explicit ListFileEditWindow(QWidget* owner);

    void ApplyTexts(const TAppStrings& strings);
    /// Where the list dialogs start, and the folder the folder browser starts in when it exists.
    void SetFolders(const QString& dataDir, const QString& browseStart);

    /// Replaces the rows with the list; a current value that no row names (trailing separators
    /// added on both sides) becomes one more checked row.
    void LoadGridData(const QList<TListFileRec>& list, const QString& currentValue);
    /// The rows in grid order, rows without text left out.
    QList<TListFileRec> SaveGridData() const;
    /// Adds a checked row for the folder unless a row names it already; true when added.
    bool AddDirectoryToList(const QString& folder);

    /// The actions behind the list dialogs, after the dialog.
    void LoadListFrom(const QString& fileName);
    bool SaveListTo(const QString& fileName) const;

    ListFileGrid* Grid() const { return m_ng; }
    QAction* ActionByName(const QString& name) const;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildUi();
    int AddRow(const QString& number, bool active, const QString& value);
    void AddNewRow();
    void AddNewFolder();
    void RemoveSelected();
    void LoadList();
    void SaveList();
    void DropPaths(const QStringList& paths);
    void UpdateActions();
    void CommitEdit();

    ListFileGrid* m_ng = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lblDragInfo = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QAction* m_actAddNewRow = nullptr;
    QAction* m_actAddNewFolder = nullptr;
    QAction* m_actRemoveSelected = nullptr;
    QAction* m_actLoadList = nullptr;
    QAction* m_actSaveList = nullptr;
    QAction* m_actSelectAll = nullptr;
    QAction* m_actUnselectAll = nullptr;
    QString m_dataDir;
    QString m_browseStart;
    QString m_lastBrowsed;
};
