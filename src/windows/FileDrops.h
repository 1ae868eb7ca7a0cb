// Files and folders dropped from a file manager on the main window or on its file list: one handler
// for both places, so both refuse a drop while a conversion runs.
#pragma once

#include <QObject>
#include <QStringList>

class QDragMoveEvent;
class QDropEvent;

class FileDrops : public QObject
{
    Q_OBJECT

  public:
    explicit FileDrops(QObject* parent = nullptr);

    /// While refused (a conversion runs), a drop adds nothing.
    void SetRefused(bool refused) { m_refused = refused; }

    /// A drag that carries addresses is let in (entering or moving over the place).
    void Enter(QDragMoveEvent* event) const;
    /// The local files and folders of a drop go on through PathsDropped, unless refused.
    void Drop(QDropEvent* event);

  Q_SIGNALS:
    /// Local files and folders dropped, in the order given.
    void PathsDropped(const QStringList& paths);

  private:
    bool m_refused = false;
};
