// The command line's files still under analysis when their conversion starts.
#include "AddedRowsFeed.h"

#include "filelist/AddQueue.h"
#include "filelist/FileListModel.h"

AddedRowsFeed::AddedRowsFeed(std::shared_ptr<AddQueue> queue, FileListModel& model,
                             std::function<void(QList<TFileRow>&)> adjust)
    : m_queue(std::move(queue)), m_model(model), m_adjust(std::move(adjust))
{
}

QStringList AddedRowsFeed::PendingInputs() const
{
    return m_queue->UnderWay();
}

// Notes the model's row count first, so the rows that AppendPreparedFile adds for this batch are
// exactly those from that index to the end. Those rows are copied out, and adjust changes the
// copies, not the rows in the model.
QList<TFileRow> AddedRowsFeed::Take(int waitMs)
{
    const int before = m_model.RowCount();
    for (const TPreparedFile& file : m_queue->TakeNext(waitMs))
        AppendPreparedFile(m_model, nullptr, file);
    QList<TFileRow> rows(m_model.Rows().begin() + before, m_model.Rows().end());
    if (m_adjust)
        m_adjust(rows);
    return rows;
}

// The feed has ended once the queue reports nothing pending. Rows that were already taken stay in
// the model.
bool AddedRowsFeed::Ended() const
{
    return !m_queue->Pending();
}
