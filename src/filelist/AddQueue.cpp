// Files on their way into a list.
#include "filelist/AddQueue.h"

#include "common/PathCompare.h"

#include <QFileInfo>

namespace {

// Files analysed ahead of the oldest one still under way, per worker: one slow file (a chapter
// probe starts a tool of its own) must not leave the other workers idle, and a few dozen prepared
// files take little memory.
constexpr int kWindowPerWorker = 8;

} // namespace

AddQueue::AddQueue(int jobs, const std::atomic_bool& stop, const QStringList& known, int window)
    : m_stop(stop), m_pool(jobs, &stop, window > 0 ? window : kWindowPerWorker * JobCount(jobs))
{
    for (const QString& f : known)
        m_known.insert(PathCompareKey(f));
}

void AddQueue::Add(const QString& fName, bool checked, const TAddContext& ctx, const QString& addedFrom)
{
    if (m_stop.load(std::memory_order_relaxed) || !IsAcceptedForAdding(fName, ctx))
        return;
    const QString fullName = AbsoluteFileName(fName);
    const QString key = PathCompareKey(fullName);
    // A missing file is not remembered: it may be there by the next command.
    if (m_known.contains(key) || m_underWay.contains(key) || !QFileInfo(fullName).isFile())
        return;
    m_underWay.insert(key, fullName);
    m_pool.Submit(key, [fName, checked, ctx, addedFrom](ConRun& runner) {
        return PrepareFile(fName, checked, ctx, runner, addedFrom);
    });
}

QList<TPreparedFile> AddQueue::Handed(QList<TPreparedFile> prepared)
{
    for (const TPreparedFile& file : prepared) {
        const QString key = PathCompareKey(file.fullName);
        m_underWay.remove(key);
        m_known.insert(key);
    }
    return prepared;
}

QList<TPreparedFile> AddQueue::TakeReady()
{
    return Handed(m_pool.TakeReady());
}

QList<TPreparedFile> AddQueue::TakeNext(int waitMs)
{
    QList<TPreparedFile> prepared = Handed(m_pool.TakeNext(waitMs));
    // Files a stop dropped are no longer on their way.
    if (!m_pool.Pending())
        m_underWay.clear();
    return prepared;
}

QStringList AddQueue::UnderWay() const
{
    return m_underWay.values();
}

QList<TPreparedFile> AddQueue::TakeAll()
{
    QList<TPreparedFile> prepared = Handed(m_pool.TakeAll());
    m_underWay.clear();
    return prepared;
}
