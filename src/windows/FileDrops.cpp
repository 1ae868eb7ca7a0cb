// Files and folders dropped on the main window or its file list.
#include "windows/FileDrops.h"

#include "windows/DroppedPaths.h"

#include <QDropEvent>
#include <QMimeData>

FileDrops::FileDrops(QObject* parent) : QObject(parent) {}

void FileDrops::Enter(QDragMoveEvent* event) const
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileDrops::Drop(QDropEvent* event)
{
    // The files would join the list the running conversion works through.
    if (m_refused)
        return;
    const QStringList paths = DroppedPaths(*event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT PathsDropped(paths);
}
