// The one pool for analyses that run beside other work: bounded, stoppable, results in order or by file.
#pragma once

#include "process/ConRun.h"

#include <QList>
#include <QString>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/// The number of analyses or encoders that run at once for a jobs value: the value itself, or one per
/// processor core for 0 or less.
int JobCount(int jobs);

/// Runs tasks on up to N threads, each with a runner of its own. Once stopped (Stop, or the caller's
/// flag), the running tool of every task is killed within the runner's idle period, tasks not yet
/// started do nothing, and no interrupted result is handed out: a killed tool leaves a half analysis.
/// Results come out in submission order (TakeReady, TakeAll) or by key (Take); tasks that yield
/// nothing are left out.
template <typename T> class AnalysisPool
{
  public:
    using Task = std::function<std::optional<T>(ConRun& runner)>;

    /// jobs: tasks at once (JobCount). stop, when given, must outlive the pool. window: tasks that may
    /// wait to be taken before Submit blocks (0: twice the workers).
    explicit AnalysisPool(int jobs, const std::atomic_bool* stop = nullptr, int window = 0)
        : m_external(stop), m_workers(JobCount(jobs)), m_window(window > 0 ? window : 2 * m_workers)
    {
        m_pool.setMaxThreadCount(m_workers);
    }
    /// Stops and waits for the tasks under way (prompt: their tools are killed).
    ~AnalysisPool()
    {
        Stop();
        m_pool.waitForDone();
    }
    AnalysisPool(const AnalysisPool&) = delete;
    AnalysisPool& operator=(const AnalysisPool&) = delete;

    int Workers() const { return m_workers; }
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped || (m_external && m_external->load(std::memory_order_relaxed)); }

    /// True while a task of the key waits to be taken.
    bool Contains(const QString& key) const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_slots.begin(), m_slots.end(), [&key](const auto& s) { return s->key == key; });
    }

    /// Queues a task. Blocks while the window's count of tasks wait for the oldest of them, so a slow
    /// file holds back the ordered results by a bounded number of files, not the memory.
    void Submit(const QString& key, Task task)
    {
        auto slot = std::make_shared<TSlot>();
        slot->key = key;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock,
                           [this] { return m_slots.size() < size_t(m_window) || m_slots.front()->done; });
            m_slots.push_back(slot);
        }
        m_pool.start([this, slot, task = std::move(task)] { Run(*slot, task); });
    }

    /// The result of the key's oldest task (waits for it); none when there is no such task.
    std::optional<T> Take(const QString& key)
    {
        std::unique_lock lock(m_mutex);
        const auto it =
            std::find_if(m_slots.begin(), m_slots.end(), [&key](const auto& s) { return s->key == key; });
        if (it == m_slots.end())
            return std::nullopt;
        const std::shared_ptr<TSlot> slot = *it;
        m_changed.wait(lock, [&slot] { return slot->done; });
        m_slots.erase(std::find(m_slots.begin(), m_slots.end(), slot));
        m_changed.notify_all();
        return std::move(slot->result);
    }

    /// The results from the oldest task up to the first not yet done; does not wait.
    QList<T> TakeReady()
    {
        std::lock_guard lock(m_mutex);
        return TakeDoneLocked();
    }

    /// Like TakeReady, but waits up to waitMs for the oldest task when it is not done yet.
    QList<T> TakeNext(int waitMs)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                           [this] { return m_slots.empty() || m_slots.front()->done; });
        return TakeDoneLocked();
    }

    /// True while a task has not been taken (done or not).
    bool Pending() const
    {
        std::lock_guard lock(m_mutex);
        return !m_slots.empty();
    }

    /// Waits for every task, then hands out all results.
    QList<T> TakeAll()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] {
            return std::all_of(m_slots.begin(), m_slots.end(), [](const auto& s) { return s->done; });
        });
        return TakeDoneLocked();
    }

  private:
    struct TSlot
    {
        QString key;
        bool done = false;
        std::optional<T> result;
    };

    void Run(TSlot& slot, const Task& task)
    {
        std::optional<T> result;
        if (!Stopped()) {
            ConRun runner;
            // The runner calls this on its own thread at least every 50 ms while a tool runs.
            runner.SetIdleHook([this, &runner] {
                if (Stopped())
                    runner.KillTree();
            });
            result = task(runner);
            if (Stopped())
                result.reset();
        }
        std::lock_guard lock(m_mutex);
        slot.result = std::move(result);
        slot.done = true;
        m_changed.notify_all();
    }

    QList<T> TakeDoneLocked()
    {
        QList<T> out;
        while (!m_slots.empty() && m_slots.front()->done) {
            if (m_slots.front()->result)
                out.append(std::move(*m_slots.front()->result));
            m_slots.pop_front();
        }
        m_changed.notify_all();
        return out;
    }

    const std::atomic_bool* m_external;
    std::atomic_bool m_stopped{false};
    const int m_workers;
    const int m_window;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<TSlot>> m_slots; // in submission order
    QThreadPool m_pool;                         // declared last: its threads end before the rest goes
};
