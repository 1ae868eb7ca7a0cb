// The one way a window controller keeps slow work off the window thread: a thread of its own whose
// jobs run one after another in the order they were posted. Stopping it does not wait for a tool a
// job runs: the owner's interrupt ends the tool, so the window never hangs on a slow file.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class WorkerThread
{
  public:
    explicit WorkerThread(const QString& name);
    /// Stops the thread (see Stop).
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Called again and again while Stop waits for the job in progress, e.g. to end its tool.
    void SetInterrupt(std::function<void()> interrupt) { m_interrupt = std::move(interrupt); }
    /// Runs the job on the thread after the jobs posted before it; a stopped thread starts again.
    template <typename Job> void Post(Job job)
    {
        Start();
        QMetaObject::invokeMethod(m_context.get(), std::move(job), Qt::QueuedConnection);
    }
    /// The thread objects that work on it are moved to.
    QThread* Thread() { return &m_thread; }
    /// Ends the thread once the job in progress has returned; jobs not begun yet are dropped.
    void Stop();

  private:
    void Start();

    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives in m_thread; the jobs run as its queued calls
    std::function<void()> m_interrupt;
};
