// Adding files off the window's thread: analysis on a worker, rows handed over in batches of ten.
#pragma once

#include "filelist/FileAdder.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(TPreparedFile)

/// Lives on a worker thread (moveToThread). Each Run* slot runs one add command: the folder search,
/// list reading and analyses happen here; every kAddBatchSize files the prepared files go out through
/// BatchReady (queued to the window's thread, which appends them with AppendPreparedFile and shows
/// the progress). Finished follows the last batch.
class FileAddWorker : public QObject
{
    Q_OBJECT

  public:
    /// knownFiles: GetNgFullFileName of the rows already listed, so duplicates are not analysed again
    /// (the final duplicate test stays with AppendPreparedFile). stopAdding must outlive the worker.
    FileAddWorker(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                  const QStringList& knownFiles = {});
    ~FileAddWorker() override;

  public Q_SLOTS:
    void RunAddFiles(const QStringList& names);
    void RunAddFolder(const QString& dir);
    void RunLoadFileList(const QString& lstFile);
    void RunAddDropped(const QStringList& paths);

  Q_SIGNALS:
    void BatchReady(const QList<TPreparedFile>& batch);
    void LastUsedFolder(const QString& dir);
    void FileError(const QString& path, const QString& reason);
    void Finished();

  private:
    FileAddProcedure MakeProcedure();
    void PrepareOne(const QString& fName, bool checked);
    void Flush();

    TAddContext m_ctx;
    const std::atomic_bool& m_stop;
    std::unique_ptr<ConRun> m_runner;
    QSet<QString> m_known; // PathCompareKey of the paths listed or prepared
    QList<TPreparedFile> m_batch;
};
