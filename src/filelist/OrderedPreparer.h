// Analysis of files being added on several threads at once, handed back in the order the files came.
#pragma once

#include "filelist/FileAdder.h"
#include "process/ConRun.h"

#include <QList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/// Runs tool work (an analysis per item) on up to N threads, each with a runner of its own. The
/// results come out in submission order; work that yields nothing is left out. Once the stop flag
/// is set, the running tool of every item is killed within the runner's idle period, items not
/// yet started are dropped, and no interrupted result is handed out.
template <typename T> class OrderedToolPool
{
  public:
    using Work = std::function<std::optional<T>(ConRun& runner)>;

    /// jobs: items at once; 0 or less means one per processor core. stop must outlive this.
    OrderedToolPool(int jobs, const std::atomic_bool& stop) : m_stop(stop), m_workers(WorkerCount(jobs))
    {
        m_pool.setMaxThreadCount(m_workers);
    }
    /// Waits for the items under way (prompt once the stop flag is set); their results are lost.
    ~OrderedToolPool() { m_pool.waitForDone(); }
    OrderedToolPool(const OrderedToolPool&) = delete;
    OrderedToolPool& operator=(const OrderedToolPool&) = delete;

    /// The number of items that run at once for a jobs value (0 or less: one per core).
    static int WorkerCount(int jobs) { return jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount()); }
    int Workers() const { return m_workers; }

    /// Queues one item. Blocks while twice the worker count of items wait for the oldest of them, so
    /// a slow item holds back the rest by a bounded number, not the memory.
    void SubmitWork(Work work)
    {
        auto slot = std::make_shared<TSlot>();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (m_slots.size() >= size_t(2 * m_workers) && !m_slots.front()->done)
                m_doneChanged.wait(lock);
            m_slots.push_back(slot);
        }
        m_pool.start([this, slot, work = std::move(work)] { Run(slot, work); });
    }
    /// The results from the oldest item up to the first not yet done; does not wait.
    QList<T> TakeReady()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return TakeDoneLocked();
    }
    /// Waits for every submitted item, then hands out all results.
    QList<T> TakeAll()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_doneChanged.wait(lock, [this] {
            return std::all_of(m_slots.begin(), m_slots.end(), [](const auto& s) { return s->done; });
        });
        return TakeDoneLocked();
    }

  private:
    struct TSlot
    {
        bool done = false;
        std::optional<T> result;
    };

    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    void Run(const std::shared_ptr<TSlot>& slot, const Work& work)
    {
        std::optional<T> result;
        if (!Stopped()) {
            ConRun runner;
            // The runner calls this on its own thread at least every 50 ms while a tool runs.
            runner.SetIdleHook([this, &runner] {
                if (Stopped())
                    runner.KillChild();
            });
            result = work(runner);
            // A killed tool leaves half a result: it would show wrong values.
            if (Stopped())
                result.reset();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        slot->result = std::move(result);
        slot->done = true;
        m_doneChanged.notify_all();
    }

    QList<T> TakeDoneLocked()
    {
        QList<T> out;
        while (!m_slots.empty() && m_slots.front()->done) {
            if (m_slots.front()->result)
                out.append(std::move(*m_slots.front()->result));
            m_slots.pop_front();
        }
        return out;
    }

    const std::atomic_bool& m_stop;
    const int m_workers;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::deque<std::shared_ptr<TSlot>> m_slots; // in submission order
    QThreadPool m_pool;                         // declared last: its threads end before the rest goes
};

/// PrepareFile for submitted files on the pool: files that yield nothing (not accepted, missing,
/// stopped) are left out of the results.
class OrderedPreparer : public OrderedToolPool<TPreparedFile>
{
  public:
    using OrderedToolPool::OrderedToolPool;

    /// Queues one file (blocks as SubmitWork does).
    void Submit(const QString& fName, bool checked, const TAddContext& ctx)
    {
        SubmitWork(
            [fName, checked, ctx](ConRun& runner) { return PrepareFile(fName, checked, ctx, runner); });
    }
};
