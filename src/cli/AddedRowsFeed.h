// The command line's files still under analysis when their conversion starts.
#pragma once

#include "run/RowFeed.h"

#include <functional>
#include <memory>

class AddQueue;
class FileListModel;

/// Hands the conversion the rows of the files the queue prepares, as they are ready and in the order
/// the files came; each is appended to the list first, so it is numbered and tested for duplicates
/// as an added row is. adjust: what the caller does to rows taken from the list (the folders they
/// were found in).
class AddedRowsFeed : public RowFeed
{
  public:
    AddedRowsFeed(std::shared_ptr<AddQueue> queue, FileListModel& model,
                  std::function<void(QList<TFileRow>&)> adjust);

    QStringList PendingInputs() const override;
    QList<TFileRow> Take(int waitMs) override;
    bool Ended() const override;

  private:
    std::shared_ptr<AddQueue> m_queue;
    FileListModel& m_model;
    std::function<void(QList<TFileRow>&)> m_adjust;
};
