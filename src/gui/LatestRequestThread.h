// A worker thread for requests that replace each other: the window wants the answer to its latest
// question only, so a newer request ends the tool the older one runs and drops the older result.
#pragma once

#include "gui/WorkerThread.h"
#include "process/ConRun.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <utility>

class LatestRequestThread : public QObject
{
    Q_OBJECT

  public:
    explicit LatestRequestThread(const QString& name, QObject* parent = nullptr);
    /// Ends the request in progress and waits for the thread.
    ~LatestRequestThread() override;

    /// A tool of a dropped request gets quitInput on its standard input first and is killed only if
    /// it still runs graceMs later, so a player closes its window itself; otherwise it is killed at
    /// once. The window still never waits: the tool is ended from the request's own thread. Call
    /// before the first request.
    void EndToolsGently(const QString& quitInput, int graceMs);

    /// Runs work(runner, isCurrent) on the thread, then done(result) on this object's thread when
    /// no newer request came meanwhile (nor a Drop). work may ask isCurrent() to stop early.
    template <typename Work, typename Done> void Post(Work work, Done done)
    {
        const quint64 generation = ++m_latest;
        // The request in progress is dropped: its running tool ends now.
        EndDroppedTool();
        Began();
        m_worker.Post([this, generation, work = std::move(work), done = std::move(done)]() mutable {
            const std::function<bool()> current = [this, generation] { return m_latest == generation; };
            if (!current()) {
                QMetaObject::invokeMethod(this, [this] { Ended(); });
                return;
            }
            m_running = generation;
            m_quitSent.invalidate();
            auto result = work(m_runner, current);
            QMetaObject::invokeMethod(
                this, [this, generation, done = std::move(done), result = std::move(result)]() mutable {
                    const bool latest = m_latest == generation;
                    --m_pending;
                    if (latest)
                        done(std::move(result));
                    if (m_pending == 0)
                        Q_EMIT BusyChanged(false);
                });
        });
    }

    /// Drops the request in progress and those not begun: its tool ends, no answer comes.
    void Drop();

    /// A request has not delivered (or dropped) its result yet.
    bool IsBusy() const { return m_pending > 0; }

  Q_SIGNALS:
    /// A first request came in, or the last one delivered (or dropped) its result.
    void BusyChanged(bool busy);

  private:
    void Began();
    void Ended();
    void EndDroppedTool();
    void EndDroppedToolGently();

    ConRun m_runner;
    std::atomic<quint64> m_latest{0};
    int m_pending = 0;
    QString m_quitInput; // empty: a dropped request's tool is killed at once
    int m_graceMs = 0;
    quint64 m_running = 0;    // worker thread: the request in progress
    QElapsedTimer m_quitSent; // worker thread: since the quit input went to its tool
    WorkerThread m_worker;    // last: it ends before what its jobs use
};
