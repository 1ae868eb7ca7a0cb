// The "Directories" window.
#include "windows/ListFileEditWindow.h"

#include "app/ListFile.h"
#include "common/Files.h"
#include "common/PathCompare.h"
#include "lang/AppStrings.h"
#include "windows/DroppedPaths.h"
#include "windows/ListFileGrid.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Column indexes of the grid: row number, active check, folder text.
enum Column { colNo, colActive, colItemValue };

// The same filter serves both the open and the save dialog of .dirlist files.
const char* const kDirListFilter = "DIRLIST files (*.dirlist)";

// Appends the platform separator unless the path already ends with it. For example, "C:\Data"
// gives "C:\Data\" and "C:\Data\" is returned as is, so the two compare equal.
QString WithSeparator(const QString& path)
{
    const QString sep = QDir::separator();
    return path.endsWith(sep) ? path : path + sep;
}

} // namespace

// The whole window accepts drops, not just the grid. UpdateActions sets the buttons for the empty
// grid.
ListFileEditWindow::ListFileEditWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormListFileEdit"));
    setModal(true);
    setAcceptDrops(true);
    resize(554, 310);
    BuildUi();
    UpdateActions();
}

void ListFileEditWindow::BuildUi()
{
    m_ng = new ListFileGrid(this);
    m_ng->setObjectName(QStringLiteral("ng"));
    m_ng->setColumnCount(3);
    m_ng->setShowGrid(true);
    m_ng->setWordWrap(false);
    // Editing starts only on a click into an already selected cell or the edit key, not on a
    // double-click.
    m_ng->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_ng->verticalHeader()->hide();
    m_ng->verticalHeader()->setDefaultSectionSize(20);
    m_ng->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = m_ng->horizontalHeader();
    header->setSectionsMovable(false);
    header->setFixedHeight(22);
    // The number column keeps its width, while the last (folder) column stretches to fill the
    // grid.
    header->setSectionResizeMode(colNo, QHeaderView::Fixed);
    header->setStretchLastSection(true);
    m_ng->setColumnWidth(colNo, 34);
    m_ng->setColumnWidth(colActive, 56);
    m_ng->setColumnWidth(colItemValue, 440);
    // The grid's own actions form its right-click menu, so adding actions to m_ng below builds
    // that menu.
    m_ng->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_ng, &ListFileGrid::PathsDropped, this, &ListFileEditWindow::DropPaths);
    // Selection changes and edits refresh which actions are enabled.
    connect(m_ng->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListFileEditWindow::UpdateActions);
    connect(m_ng, &QTableWidget::itemChanged, this, &ListFileEditWindow::UpdateActions);

    // Each action gets a style icon now and its text later in ApplyTexts. The object name is what
    // ActionByName searches for.
    const auto make = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* action = new QAction(style()->standardIcon(icon), QString(), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_actAddNewRow = make("actAddNewRow", QStyle::SP_FileIcon);
    m_actAddNewFolder = make("actAddNewFolder", QStyle::SP_FileDialogNewFolder);
    m_actRemoveSelected = make("actRemoveSelected", QStyle::SP_TrashIcon);
    m_actLoadList = make("actLoadList", QStyle::SP_DialogOpenButton);
    m_actSaveList = make("actSaveList", QStyle::SP_DialogSaveButton);
    m_actSelectAll = make("actSelectAll", QStyle::SP_DialogYesButton);
    m_actUnselectAll = make("actUnselectAll", QStyle::SP_DialogNoButton);
    connect(m_actAddNewRow, &QAction::triggered, this, &ListFileEditWindow::AddNewRow);
    connect(m_actAddNewFolder, &QAction::triggered, this, &ListFileEditWindow::AddNewFolder);
    connect(m_actRemoveSelected, &QAction::triggered, this, &ListFileEditWindow::RemoveSelected);
    connect(m_actLoadList, &QAction::triggered, this, &ListFileEditWindow::LoadList);
    connect(m_actSaveList, &QAction::triggered, this, &ListFileEditWindow::SaveList);
    connect(m_actSelectAll, &QAction::triggered, m_ng, &QTableWidget::selectAll);
    connect(m_actUnselectAll, &QAction::triggered, m_ng, &QTableWidget::clearSelection);
    m_actRemoveSelected->setShortcut(QKeySequence::Delete);
    // Delete works only while a widget the action was added to has focus, so the key in other
    // parts of the dialog removes no rows.
    m_actRemoveSelected->setShortcutContext(Qt::WidgetShortcut);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tb"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A nullptr marks a separator. One list drives both the toolbar and the grid's menu, so the
    // two stay in the same order.
    QList<QAction*> order{m_actAddNewRow, m_actAddNewFolder, m_actRemoveSelected,
                          nullptr,        m_actLoadList,     m_actSaveList,
                          nullptr,        m_actSelectAll,    m_actUnselectAll};
    for (QAction* action : order) {
        if (!action) {
            m_toolBar->addSeparator();
            // The toolbar makes its own separator, while the grid's menu needs a separate
            // separator action.
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            m_ng->addAction(separator);
            continue;
        }
        m_toolBar->addAction(action);
        m_ng->addAction(action);
    }

    m_lblDragInfo = new QLabel(this);
    m_lblDragInfo->setObjectName(QStringLiteral("lblDragInfo"));
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, [this] {
        // An open cell editor is committed first, so text still being typed is in the grid when
        // the dialog is accepted.
        CommitEdit();
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lblDragInfo, 1);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOk);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_ng, 1);
    bottom->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(bottom);
}

void ListFileEditWindow::ApplyTexts(const TAppStrings& strings)
{
    // Each action's text is also its tooltip, which is what the icon-only toolbar shows on hover.
    const TDirectoryListModuleStrings& t = strings.DirectoryList;
    setWindowTitle(t.Caption);
    const QList<std::pair<QAction*, QString>> actions{{m_actAddNewRow, t.actAddNewRow},
                                                      {m_actAddNewFolder, t.actAddNewFolder},
                                                      {m_actRemoveSelected, t.actRemoveSelected},
                                                      {m_actLoadList, t.actLoadList},
                                                      {m_actSaveList, t.actSaveList},
                                                      {m_actSelectAll, t.actSelectAll},
                                                      {m_actUnselectAll, t.actUnselectAll}};
    for (const auto& [action, text] : actions) {
        action->setText(text);
        action->setToolTip(text);
    }
    m_ng->setHorizontalHeaderLabels({t.colNo, t.colActive, t.colDirectory});
    // The check column's header shows a picture, whatever its (usually empty) text.
    if (QTableWidgetItem* active = m_ng->horizontalHeaderItem(colActive))
        active->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_lblDragInfo->setText(t.lblDragInfo);
    m_btnOk->setText(t.actOk);
    m_btnCancel->setText(t.actCancel);
}

void ListFileEditWindow::SetFolders(const QString& dataDir, const QString& browseStart)
{
    m_dataDir = dataDir;
    m_browseStart = browseStart;
}

QAction* ListFileEditWindow::ActionByName(const QString& name) const
{
    // Finds an action by the object name given in BuildUi, such as "actSaveList". It returns null
    // for an unknown name.
    return findChild<QAction*>(name);
}

int ListFileEditWindow::AddRow(const QString& number, bool active, const QString& value)
{
    // Signals are blocked so that filling the new row's three items does not run UpdateActions
    // three times; callers update once afterwards. Only the folder cell is editable, the check
    // cell is only checkable, and the number is display text.
    const QSignalBlocker block(m_ng);
    const int row = m_ng->rowCount();
    m_ng->insertRow(row);
    auto* no = new QTableWidgetItem(number);
    no->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    no->setTextAlignment(Qt::AlignCenter);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                    Qt::ItemIsDragEnabled);
    check->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    auto* text = new QTableWidgetItem(value);
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    m_ng->setItem(row, colNo, no);
    m_ng->setItem(row, colActive, check);
    m_ng->setItem(row, colItemValue, text);
    return row;
}

void ListFileEditWindow::LoadGridData(const QList<TListFileRec>& list, const QString& currentValue)
{
    // Painting is off while the grid is rebuilt. Rows are numbered 1 to n in list order.
    m_ng->setUpdatesEnabled(false);
    m_ng->clearContents();
    m_ng->setRowCount(0);
    for (const TListFileRec& rec : list)
        AddRow(QString::number(m_ng->rowCount() + 1), rec.Active, rec.ItemValue);
    // The current folder is added as an extra active row unless already listed. Texts are compared
    // exactly after a trailing separator is added: a listed "D:\Video\" matches a current
    // "D:\Video", so no row is added.
    if (!currentValue.isEmpty()) {
        const QString current = WithSeparator(currentValue);
        bool listed = false;
        for (int row = 0; row < m_ng->rowCount() && !listed; ++row)
            listed = WithSeparator(m_ng->item(row, colItemValue)->text()) == current;
        if (!listed)
            AddRow(QString::number(m_ng->rowCount() + 1), true, current);
    }
    m_ng->setUpdatesEnabled(true);
    UpdateActions();
}

QList<TListFileRec> ListFileEditWindow::SaveGridData() const
{
    QList<TListFileRec> list;
    // Rows with empty folder text are dropped, so a row added by AddNewRow and left blank is not
    // saved.
    for (int row = 0; row < m_ng->rowCount(); ++row) {
        const QString text = m_ng->item(row, colItemValue)->text();
        if (!text.isEmpty())
            list.append({m_ng->item(row, colActive)->checkState() == Qt::Checked, text});
    }
    return list;
}

bool ListFileEditWindow::AddDirectoryToList(const QString& folder)
{
    // Both the new folder and every row are normalized before comparing. A duplicate returns false
    // and adds nothing, and a new folder is stored in its normalized form as an active row.
    const QString normalized = NormalizeDir(folder);
    for (int row = 0; row < m_ng->rowCount(); ++row)
        if (SamePathText(NormalizeDir(m_ng->item(row, colItemValue)->text()), normalized))
            return false;
    AddRow(QString::number(m_ng->rowCount() + 1), true, normalized);
    UpdateActions();
    return true;
}

void ListFileEditWindow::CommitEdit()
{
    m_ng->CommitEdit();
}

void ListFileEditWindow::AddNewRow()
{
    // The open editor is committed before the new row takes focus, so its text is not lost. The
    // new row is numbered "0" and opens straight into editing its folder cell.
    CommitEdit();
    const int row = AddRow(QStringLiteral("0"), true, QString());
    m_ng->scrollToItem(m_ng->item(row, colItemValue));
    m_ng->setCurrentCell(row, colItemValue);
    m_ng->editItem(m_ng->item(row, colItemValue));
    UpdateActions();
}

void ListFileEditWindow::AddNewFolder()
{
    // The dialog starts in browseStart when that folder exists. Otherwise it starts in the last
    // folder picked, which is empty before the first pick.
    const QString start = QFileInfo(m_browseStart).isDir() ? m_browseStart : m_lastBrowsed;
    const QString folder = QFileDialog::getExistingDirectory(this, m_actAddNewFolder->text(), start);
    if (folder.isEmpty())
        return;
    m_lastBrowsed = folder;
    // Native separators are used so that the stored text and the duplicate check match typed and
    // dropped paths.
    AddDirectoryToList(QDir::toNativeSeparators(folder));
}

void ListFileEditWindow::RemoveSelected()
{
    CommitEdit();
    QList<int> rows;
    for (const QModelIndex& index : m_ng->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the bottom up so that earlier removals do not shift later ones. With
    // rows 2 and 5 selected, removing 2 first would move the old row 5 to 4.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows)
        m_ng->removeRow(row);
    UpdateActions();
}

void ListFileEditWindow::LoadListFrom(const QString& fileName)
{
    QList<TListFileRec> list;
    LoadListFile(fileName, list, true);
    // The loaded records replace the whole grid, with no current folder added.
    LoadGridData(list, QString());
}

bool ListFileEditWindow::SaveListTo(const QString& fileName) const
{
    return SaveListFile(fileName, SaveGridData(), true, QString(), true);
}

void ListFileEditWindow::LoadList()
{
    const QString name = QFileDialog::getOpenFileName(this, m_actLoadList->text(), m_dataDir,
                                                      QString::fromLatin1(kDirListFilter));
    if (!name.isEmpty())
        LoadListFrom(name);
}

void ListFileEditWindow::SaveList()
{
    CommitEdit();
    QFileDialog dialog(this, m_actSaveList->text(), m_dataDir, QString::fromLatin1(kDirListFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "mydirs" is saved as "mydirs.dirlist".
    dialog.setDefaultSuffix(QStringLiteral("dirlist"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A failure is not reported: the file simply is not there.
    SaveListTo(dialog.selectedFiles().first());
}

void ListFileEditWindow::DropPaths(const QStringList& paths)
{
    // Only the first dropped item counts, and only when it is a folder.
    if (!paths.isEmpty() && QFileInfo(paths.first()).isDir())
        AddDirectoryToList(QDir::toNativeSeparators(paths.first()));
}

void ListFileEditWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here, and the folder check happens only at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ListFileEditWindow::dropEvent(QDropEvent* event)
{
    // The drop is accepted even when it adds nothing, since DropPaths decides whether a folder is
    // taken.
    event->acceptProposedAction();
    DropPaths(DroppedPaths(*event->mimeData()));
}

void ListFileEditWindow::UpdateActions()
{
    // Remove needs a selection, Select all needs an unselected row, and Unselect needs a
    // selection. With 3 rows all selected, only Remove and Unselect are enabled.
    const int rows = m_ng->rowCount();
    const int selected = int(m_ng->selectionModel()->selectedRows().size());
    m_actRemoveSelected->setEnabled(selected > 0);
    m_actSelectAll->setEnabled(selected < rows);
    m_actUnselectAll->setEnabled(rows > 0 && selected > 0);
}
