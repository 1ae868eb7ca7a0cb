// Adding files straight into a list, the analyses on several threads.
#include "filelist/ParallelListAdder.h"

#include "common/PathCompare.h"
#include "filelist/FileListModel.h"

#include <QFileInfo>

ParallelListAdder::ParallelListAdder(FileListModel& model, int jobs, const std::atomic_bool& stop,
                                     TFileIcons* icons)
    : m_model(model), m_icons(icons), m_stop(stop), m_preparer(jobs, stop)
{
}

void ParallelListAdder::Add(const QString& fName, bool checked, const TAddContext& ctx)
{
    if (m_stop.load(std::memory_order_relaxed) || !IsAcceptedForAdding(fName, ctx))
        return;
    const QString fullName = AbsoluteFileName(fName);
    const QString key = PathCompareKey(fullName);
    if (m_underWay.contains(key) || m_model.IsFileOnList(fullName) || !QFileInfo(fullName).isFile())
        return;
    m_underWay.insert(key);
    m_preparer.Submit(fName, checked, ctx);
    Append(m_preparer.TakeReady());
}

void ParallelListAdder::Finish()
{
    Append(m_preparer.TakeAll());
    // Files dropped by a stop are no longer under way: adding them again later must work.
    m_underWay.clear();
}

void ParallelListAdder::Append(const QList<TPreparedFile>& prepared)
{
    for (const TPreparedFile& file : prepared) {
        AppendPreparedFile(m_model, m_icons, file);
        m_underWay.remove(PathCompareKey(file.fullName));
    }
}
