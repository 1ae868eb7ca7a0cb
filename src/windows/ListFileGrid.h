// The grid of the folder list editor: whole rows are selected and moved by dragging them; paths
// dragged in from a file manager are handed on instead.
#pragma once

#include <QList>
#include <QStringList>
#include <QTableWidget>

/// The grid: rows move by dragging them inside it; a folder dragged in from elsewhere is handed on.
class ListFileGrid : public QTableWidget
{
    Q_OBJECT

  public:
    explicit ListFileGrid(QWidget* parent = nullptr);
    /// Moves the rows (any order) so they stand together before the row `before` (rowCount(): to the end).
    void MoveRows(QList<int> rows, int before);
    /// Hands the text being typed in a cell over to the grid and ends the typing.
    void CommitEdit();

  Q_SIGNALS:
    /// Local paths dropped from outside the grid.
    void PathsDropped(const QStringList& paths);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
