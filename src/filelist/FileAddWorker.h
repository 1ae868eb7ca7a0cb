// Adding files off the window's thread: analyses on several threads, rows handed over in the order
// the files came, in batches of ten.
#pragma once

#include "filelist/AddQueue.h"
#include "filelist/FileAdder.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <atomic>

Q_DECLARE_METATYPE(TPreparedFile)

/// Lives on a worker thread (moveToThread). Each Run* slot runs one add command: the folder search and
/// list reading happen here, the analyses on up to N threads of its own; the prepared files go out in
/// the order the files came, kAddBatchSize at a time, through BatchReady (queued to the window's
/// thread, which appends them with AppendPreparedFile and shows the progress). Finished follows the
/// last batch. Once stopAdding is set, every running analysis tool is killed and no file is added.
class FileAddWorker : public QObject
{
    Q_OBJECT

  public:
    /// knownFiles: GetNgFullFileName of the rows already listed, so duplicates are not analysed again
    /// (the final duplicate test stays with AppendPreparedFile). stopAdding must outlive the worker.
    /// jobs: analyses at once, 0 (or less) for one per processor core.
    FileAddWorker(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                  const QStringList& knownFiles = {}, int jobs = 0);
    ~FileAddWorker() override;

  public Q_SLOTS:
    void RunAddFiles(const QStringList& names);
    void RunAddFolder(const QString& dir);
    /// Named files and folders, in their order (a folder searched as by Add folder).
    void RunAddNamed(const QStringList& names);
    void RunLoadFileList(const QString& lstFile);
    void RunAddDropped(const QStringList& paths);

  Q_SIGNALS:
    void BatchReady(const QList<TPreparedFile>& batch);
    void LastUsedFolder(const QString& dir);
    void FileError(const QString& path, const QString& reason);
    void TypeRefused(const QString& path);
    void Finished();

  private:
    FileAddProcedure MakeProcedure();
    void Collect(const QList<TPreparedFile>& prepared);
    void EmitFullBatches();
    void Flush();
    void Finish();

    TAddContext m_ctx;
    const std::atomic_bool& m_stop;
    AddQueue m_queue;
    QList<TPreparedFile> m_batch;
};
