// A controller's worker thread.
#include "gui/WorkerThread.h"

#include <QCoreApplication>
#include <QMetaObject>

WorkerThread::WorkerThread(const QString& name) : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    Start();
}

WorkerThread::~WorkerThread()
{
    Stop();
}

void WorkerThread::Start()
{
    if (!m_thread.isRunning())
        m_thread.start();
}

void WorkerThread::Stop()
{
    if (!m_thread.isRunning())
        return;
    // The job in progress finishes (its tool ended by the interrupt); the queued ones are dropped.
    m_thread.quit();
    while (!m_thread.wait(50))
        if (m_interrupt)
            m_interrupt();
    QCoreApplication::removePostedEvents(m_context.get());
}
