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
