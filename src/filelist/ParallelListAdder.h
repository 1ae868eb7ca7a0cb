// Adding files straight into a list on its own thread, with the analyses on several threads.
#pragma once

#include "filelist/FileAdder.h"
#include "filelist/OrderedPreparer.h"

#include <QSet>
#include <atomic>

class FileListModel;
class TFileIcons;

/// AddToList for many files at once: the cheap tests run at once, the analyses on up to N threads,
/// and the rows are appended (on the calling thread) in the order the files came, as soon as every
/// file before them is done. The list, the icons and the stop flag must outlive the adder.
class ParallelListAdder
{
  public:
    /// jobs: analyses at once, 0 (or less) for one per processor core. icons may be null.
    ParallelListAdder(FileListModel& model, int jobs, const std::atomic_bool& stop,
                      TFileIcons* icons = nullptr);

    /// Accepted test, duplicate test (against the list and the files under way) and existence test now;
    /// the analysis is queued. Appends the rows of the files done so far.
    void Add(const QString& fName, bool checked, const TAddContext& ctx);
    /// Waits for every queued file and appends its rows; after a stop, only what was done before it.
    void Finish();

  private:
    void Append(const QList<TPreparedFile>& prepared);

    FileListModel& m_model;
    TFileIcons* m_icons;
    const std::atomic_bool& m_stop;
    OrderedPreparer m_preparer;
    QSet<QString> m_underWay; // PathCompareKey of the files queued and not yet appended
};
