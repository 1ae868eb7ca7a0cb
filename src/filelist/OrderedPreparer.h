// Analysis of files being added on several threads at once, handed back in the order the files came.
#pragma once

#include "filelist/FileAdder.h"

#include <QList>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

/// Runs PrepareFile for submitted files on up to N threads, each analysis with a runner of its own.
/// The results come out in submission order; files that yield nothing (not accepted, missing,
/// stopped) are left out. Once the stop flag is set, the running tool of every analysis is killed
/// within the runner's idle period, files not yet started are dropped, and no interrupted analysis
/// is handed out.
class OrderedPreparer
{
  public:
    /// jobs: analyses at once; 0 or less means one per processor core. stop must outlive this.
    OrderedPreparer(int jobs, const std::atomic_bool& stop);
    /// Waits for the analyses under way (prompt once the stop flag is set); their results are lost.
    ~OrderedPreparer();
    OrderedPreparer(const OrderedPreparer&) = delete;
    OrderedPreparer& operator=(const OrderedPreparer&) = delete;

    /// The number of analyses that run at once for a jobs value (0 or less: one per core).
    static int WorkerCount(int jobs);
    int Workers() const { return m_workers; }

    /// Queues one file. Blocks while twice the worker count of files wait for the oldest of them, so
    /// a slow file holds back the list by a bounded number of files, not the memory.
    void Submit(const QString& fName, bool checked, const TAddContext& ctx);
    /// The results from the oldest file up to the first not yet done; does not wait.
    QList<TPreparedFile> TakeReady();
    /// Waits for every submitted file, then hands out all results.
    QList<TPreparedFile> TakeAll();

  private:
    struct TSlot
    {
        bool done = false;
        std::optional<TPreparedFile> result;
    };

    void Prepare(const std::shared_ptr<TSlot>& slot, const QString& fName, bool checked,
                 const TAddContext& ctx);
    QList<TPreparedFile> TakeDoneLocked();

    const std::atomic_bool& m_stop;
    const int m_workers;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::deque<std::shared_ptr<TSlot>> m_slots; // in submission order
    QThreadPool m_pool;                         // declared last: its threads end before the rest goes
};
