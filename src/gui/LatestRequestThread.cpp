// The worker thread of requests that replace each other.
#include "gui/LatestRequestThread.h"

LatestRequestThread::LatestRequestThread(const QString& name, QObject* parent) : QObject(parent)
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

LatestRequestThread::~LatestRequestThread()
{
    m_latest = 0;
    m_thread.quit();
    // The request in progress may run a tool: end it rather than wait.
    while (!m_thread.wait(50))
        m_runner.KillChild();
}
