// The worker thread of requests that replace each other.
#include "gui/LatestRequestThread.h"

LatestRequestThread::LatestRequestThread(const QString& name, QObject* parent)
    : QObject(parent), m_worker(name)
{
    // The request in progress may run a tool: ending ends it rather than waits.
    m_worker.SetInterrupt([this] { m_runner.KillChild(); });
}

LatestRequestThread::~LatestRequestThread()
{
    m_latest = 0;
    m_worker.Stop();
}

void LatestRequestThread::EndToolsGently(const QString& quitInput, int graceMs)
{
    m_quitInput = quitInput;
    m_graceMs = graceMs;
    // The runner calls this every few tens of milliseconds while a tool runs, so the tool is asked
    // to quit on the request's own thread; ending the thread waits for that rather than kills.
    m_runner.SetIdleHook([this] { EndDroppedToolGently(); });
    m_worker.SetInterrupt({});
}

void LatestRequestThread::Drop()
{
    ++m_latest;
    EndDroppedTool();
}

void LatestRequestThread::Began()
{
    if (m_pending++ == 0)
        Q_EMIT BusyChanged(true);
}

void LatestRequestThread::Ended()
{
    if (--m_pending == 0)
        Q_EMIT BusyChanged(false);
}

void LatestRequestThread::EndDroppedTool()
{
    if (m_quitInput.isEmpty())
        m_runner.KillChild();
}

void LatestRequestThread::EndDroppedToolGently()
{
    if (m_running == m_latest)
        return;
    if (!m_quitSent.isValid()) {
        m_runner.WriteToStdIn(m_quitInput);
        m_quitSent.start();
        return;
    }
    if (m_quitSent.elapsed() >= m_graceMs)
        m_runner.KillChild();
}
