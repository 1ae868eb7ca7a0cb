// Files on their way into a list: the cheap tests at once, the analyses on the pool, the prepared
// files handed back in the order the files came.
#pragma once

#include "analysis/AnalysisPool.h"
#include "filelist/FileAdder.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <atomic>

/// The one way adding runs its analyses, for the desktop's add commands and the command line's files.
/// Files that yield nothing (not accepted, missing, stopped) are left out. Once the stop flag is set,
/// every running analysis tool is killed and the files not yet analysed are dropped.
class AddQueue
{
  public:
    /// jobs: analyses at once (JobCount). known: GetNgFullFileName of the rows already listed, so
    /// duplicates are not analysed again (the final duplicate test stays with AppendPreparedFile).
    /// stop must outlive the queue. window: files analysed ahead of the oldest one not yet taken
    /// before Add blocks (0: eight per worker).
    AddQueue(int jobs, const std::atomic_bool& stop, const QStringList& known = {}, int window = 0);

    /// The accepted, duplicate (against the known files and those under way) and existence tests
    /// now; the analysis is queued. Blocks while the pool's window of files is full.
    /// addedFrom: the added folder the file was found in (PrepareFile).
    void Add(const QString& fName, bool checked, const TAddContext& ctx, const QString& addedFrom = {});
    /// The files done so far, from the oldest up to the first still under analysis; does not wait.
    QList<TPreparedFile> TakeReady();
    /// Like TakeReady, but waits up to waitMs for the oldest file when it is not done yet.
    QList<TPreparedFile> TakeNext(int waitMs);
    /// True while a file queued has not been handed out (nor dropped by a stop).
    bool Pending() const { return m_pool.Pending(); }
    /// The full names of the files queued and not yet handed out.
    QStringList UnderWay() const;
    /// Waits for every queued file; after a stop, only what was done before it. Files dropped by a
    /// stop are forgotten: adding them again later works.
    QList<TPreparedFile> TakeAll();

  private:
    QList<TPreparedFile> Handed(QList<TPreparedFile> prepared);

    const std::atomic_bool& m_stop;
    QSet<QString> m_known;              // PathCompareKey of the files listed or handed out
    QHash<QString, QString> m_underWay; // PathCompareKey -> full name of the files queued, not yet handed out
    AnalysisPool<TPreparedFile> m_pool;
};
