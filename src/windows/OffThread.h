// Work a window starts on a thread of its own, with the result handed back on the window's thread.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

/// Runs work on a new thread and calls done with its result on the owner's thread; done is not
/// called once the owner is gone. The thread is the owner's child: the owner's destructor must call
/// WaitForOffThreadWork first, so that no thread outlives it.
template <typename T>
void RunOffThread(QObject* owner, std::function<T()> work, std::function<void(const T&)> done)
{
    auto result = std::make_shared<T>();
    QThread* thread = QThread::create([work = std::move(work), result] { *result = work(); });
    thread->setParent(owner);
    QObject::connect(thread, &QThread::finished, owner, [thread, result, done = std::move(done)] {
        thread->deleteLater();
        done(*result);
    });
    thread->start();
}

/// Waits for every thread RunOffThread started for the owner.
inline void WaitForOffThreadWork(QObject* owner)
{
    for (QThread* thread : owner->findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly))
        thread->wait();
}
