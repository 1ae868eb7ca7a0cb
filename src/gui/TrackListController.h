// The audio track list of the Audio panel follows the selected row: its file is analysed on a thread
// of its own and the list is refilled with the file's audio streams, so a second track can be chosen.
#pragma once

#include "gui/WorkerThread.h"
#include "process/ConRun.h"

#include <QObject>
#include <QStringList>
#include <atomic>

struct AppSession;

class TrackListController : public QObject
{
    Q_OBJECT

  public:
    /// The session must outlive the controller; its tools and texts are copied at each request.
    explicit TrackListController(const AppSession& session, QObject* parent = nullptr);
    /// Ends the analysis in progress and waits for the thread.
    ~TrackListController() override;

    /// Analyses the file; a newer request drops the older one's result.
    void Request(const QString& fileName);

  Q_SIGNALS:
    /// The list's items for the latest request: Auto, then one per audio stream.
    void Ready(const QStringList& items);

  private:
    const AppSession& m_session;
    ConRun m_runner;
    std::atomic<quint64> m_latest{0};
    WorkerThread m_worker{QStringLiteral("TrackList")}; // last: it ends before what its jobs use
};
