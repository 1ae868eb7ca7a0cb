// Worker side of adding files.
#include "filelist/FileAddWorker.h"

#include <QFileInfo>

// The queue shares the worker's stop flag and known files and uses the default window. Both types
// are registered so that BatchReady can carry them over a queued, cross-thread connection.
FileAddWorker::FileAddWorker(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                             const QStringList& knownFiles, int jobs)
    : m_ctx(ctx), m_stop(stopAdding), m_queue(jobs, stopAdding, knownFiles)
{
    qRegisterMetaType<TPreparedFile>();
    qRegisterMetaType<QList<TPreparedFile>>();
}

FileAddWorker::~FileAddWorker() = default;

// addOne queues the file, takes whatever is finished without waiting, and sends only full batches.
// progressStep also sends a partial batch, so the window sees progress between steps. The hooks
// capture this, so the procedure must not outlive the worker.
FileAddProcedure FileAddWorker::MakeProcedure()
{
    TAddHooks hooks;
    hooks.addOne = [this](const QString& fName, bool checked, const QString& addedFrom) {
        m_queue.Add(fName, checked, m_ctx, addedFrom);
        Collect(m_queue.TakeReady());
        EmitFullBatches();
    };
    hooks.progressStep = [this] { Flush(); };
    hooks.lastUsedFolder = [this](const QString& dir) { Q_EMIT LastUsedFolder(dir); };
    hooks.fileError = [this](const QString& path, const QString& reason) { Q_EMIT FileError(path, reason); };
    hooks.typeRefused = [this](const QString& path) { Q_EMIT TypeRefused(path); };
    return FileAddProcedure(m_ctx, m_stop, std::move(hooks));
}

void FileAddWorker::Collect(const QList<TPreparedFile>& prepared)
{
    m_batch.append(prepared);
}

void FileAddWorker::EmitFullBatches()
{
    // For example, with kAddBatchSize 10, 23 collected files give two batches of 10 and leave 3 in
    // m_batch.
    while (m_batch.size() >= kAddBatchSize) {
        Q_EMIT BatchReady(m_batch.first(kAddBatchSize));
        m_batch.remove(0, kAddBatchSize);
    }
}

// Sends the full batches first and then the remainder as one shorter batch. With nothing left,
// nothing is sent.
void FileAddWorker::Flush()
{
    Collect(m_queue.TakeReady());
    EmitFullBatches();
    if (m_batch.isEmpty())
        return;
    Q_EMIT BatchReady(m_batch);
    m_batch.clear();
}

void FileAddWorker::Finish()
{
    // TakeAll waits for the analyses still running, so every prepared file is in a batch before
    // Finished is sent.
    Collect(m_queue.TakeAll());
    Flush();
    Q_EMIT Finished();
}

void FileAddWorker::RunAddFiles(const QStringList& names)
{
    MakeProcedure().AddFiles(names);
    Finish();
}

// Each name is checked at run time, so a list can mix folders and files in any order.
void FileAddWorker::RunAddNamed(const QStringList& names)
{
    FileAddProcedure procedure = MakeProcedure();
    for (const QString& name : names) {
        if (QFileInfo(name).isDir())
            procedure.AddFolder(name);
        else
            procedure.AddFiles({name});
    }
    Finish();
}

void FileAddWorker::RunAddFolder(const QString& dir)
{
    MakeProcedure().AddFolder(dir);
    Finish();
}

void FileAddWorker::RunLoadFileList(const QString& lstFile)
{
    MakeProcedure().LoadFileList(lstFile);
    Finish();
}

void FileAddWorker::RunAddDropped(const QStringList& paths)
{
    MakeProcedure().AddDropped(paths);
    Finish();
}
