// A worker thread for requests that replace each other: the window wants the answer to its latest
// question only, so a newer request ends the tool the older one runs and drops the older result.
#pragma once

#include "gui/WorkerThread.h"
#include "process/ConRun.h"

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

    /// Runs work(runner, isCurrent) on the thread, then done(result) on this object's thread when
    /// no newer request came meanwhile. work may ask isCurrent() to stop early.
    template <typename Work, typename Done> void Post(Work work, Done done)
    {
        const quint64 generation = ++m_latest;
        // The request in progress is dropped: its running tool ends now.
        m_runner.KillChild();
        ++m_pending;
        m_worker.Post([this, generation, work = std::move(work), done = std::move(done)]() mutable {
            const std::function<bool()> current = [this, generation] { return m_latest == generation; };
            if (!current()) {
                QMetaObject::invokeMethod(this, [this] { --m_pending; });
                return;
            }
            auto result = work(m_runner, current);
            QMetaObject::invokeMethod(
                this, [this, generation, done = std::move(done), result = std::move(result)]() mutable {
                    --m_pending;
                    if (m_latest == generation)
                        done(std::move(result));
                });
        });
    }

    /// A request has not delivered (or dropped) its result yet.
    bool IsBusy() const { return m_pending > 0; }

  private:
    ConRun m_runner;
    std::atomic<quint64> m_latest{0};
    int m_pending = 0;
    WorkerThread m_worker; // last: it ends before what its jobs use
};
