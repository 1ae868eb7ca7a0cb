// Analysis of files being added on several threads at once.
#include "filelist/OrderedPreparer.h"

#include "process/ConRun.h"

#include <QThread>
#include <algorithm>

OrderedPreparer::OrderedPreparer(int jobs, const std::atomic_bool& stop)
    : m_stop(stop), m_workers(WorkerCount(jobs))
{
    m_pool.setMaxThreadCount(m_workers);
}

OrderedPreparer::~OrderedPreparer()
{
    m_pool.waitForDone();
}

// A positive jobs value is taken as it is. Zero or less uses the core count, and the max keeps the
// result at 1 or more even when that count is unknown.
int OrderedPreparer::WorkerCount(int jobs)
{
    return jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount());
}

void OrderedPreparer::Submit(const QString& fName, bool checked, const TAddContext& ctx)
{
    auto slot = std::make_shared<TSlot>();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // With 4 workers, a ninth Submit waits while 8 slots are queued and the oldest is
        // unfinished. Once the oldest is done it goes on, because only TakeReady and TakeAll
        // remove slots.
        while (m_slots.size() >= size_t(2 * m_workers) && !m_slots.front()->done)
            m_doneChanged.wait(lock);
        m_slots.push_back(slot);
    }
    // The task keeps its slot through a shared_ptr and holds copies of the name and context, so it
    // never refers to the caller's arguments.
    m_pool.start([this, slot, fName, checked, ctx] { Prepare(slot, fName, checked, ctx); });
}

void OrderedPreparer::Prepare(const std::shared_ptr<TSlot>& slot, const QString& fName, bool checked,
                              const TAddContext& ctx)
{
    std::optional<TPreparedFile> result;
    // A stop before the work starts leaves the result empty. The slot is still marked done, so
    // later results are not held back.
    if (!m_stop.load(std::memory_order_relaxed)) {
        ConRun runner;
        // The runner calls this on its own thread at least every 50 ms while a tool runs.
        runner.SetIdleHook([this, &runner] {
            if (m_stop.load(std::memory_order_relaxed))
                runner.KillChild();
        });
        result = PrepareFile(fName, checked, ctx, runner);
        // A killed tool leaves a half analysis: such a row would show wrong values.
        if (m_stop.load(std::memory_order_relaxed))
            result.reset();
    }
    // The result and done are set under the mutex and every waiter is woken. Both the
    // back-pressure wait in Submit and TakeAll depend on this.
    std::lock_guard<std::mutex> lock(m_mutex);
    slot->result = std::move(result);
    slot->done = true;
    m_doneChanged.notify_all();
}

QList<TPreparedFile> OrderedPreparer::TakeDoneLocked()
{
    QList<TPreparedFile> out;
    // Stops at the first unfinished slot to keep submission order. Done slots without a result are
    // removed and add nothing to the output.
    while (!m_slots.empty() && m_slots.front()->done) {
        if (m_slots.front()->result)
            out.append(std::move(*m_slots.front()->result));
        m_slots.pop_front();
    }
    return out;
}

QList<TPreparedFile> OrderedPreparer::TakeReady()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return TakeDoneLocked();
}

QList<TPreparedFile> OrderedPreparer::TakeAll()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneChanged.wait(lock, [this] {
        return std::all_of(m_slots.begin(), m_slots.end(), [](const auto& s) { return s->done; });
    });
    return TakeDoneLocked();
}
