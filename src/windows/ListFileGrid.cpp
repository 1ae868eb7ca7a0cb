// The folder list editor's grid.
#include "windows/ListFileGrid.h"

#include "windows/DroppedPaths.h"

#include <QDropEvent>
#include <QMimeData>
#include <algorithm>

ListFileGrid::ListFileGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
}

void ListFileGrid::MoveRows(QList<int> rows, int before)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<QList<QTableWidgetItem*>> taken;
    for (const int row : rows) {
        QList<QTableWidgetItem*> items;
        for (int column = 0; column < columnCount(); ++column)
            items << takeItem(row, column);
        taken << items;
    }
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        removeRow(*it);
        if (*it < before)
            --before;
    }
    clearSelection();
    for (int i = 0; i < taken.size(); ++i) {
        insertRow(before + i);
        for (int column = 0; column < columnCount(); ++column)
            setItem(before + i, column, taken[i][column]);
        selectRow(before + i);
    }
    if (!taken.isEmpty())
        setCurrentCell(before, currentColumn() < 0 ? 0 : currentColumn(), QItemSelectionModel::NoUpdate);
}

void ListFileGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // A cell's editor is a child of the viewport for as long as the typing lasts.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible())
            continue;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ListFileGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QTableWidget::dragEnterEvent(event);
}

void ListFileGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QTableWidget::dragMoveEvent(event);
    // Between rows or on one: either way the dragged rows are inserted there (see dropEvent).
    if (event->source() == this || event->mimeData()->hasFormat(model()->mimeTypes().value(0)))
        event->accept();
}

void ListFileGrid::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        event->acceptProposedAction();
        Q_EMIT PathsDropped(DroppedPaths(*data));
        return;
    }
    // Rows of this grid: they move, rather than being copied over the rows they land on.
    if (!data->hasFormat(model()->mimeTypes().value(0))) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    int before = rowAt(at.y());
    if (before < 0)
        before = rowCount();
    else if (at.y() > visualRect(model()->index(before, 0)).center().y())
        ++before;
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    MoveRows(rows, before);
    // Copy, not move: the rows are already where they belong, so the drag's source must not remove them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
