// Worker side of adding files.
#include "filelist/FileAddWorker.h"

#include "common/PathCompare.h"
#include "process/ConRun.h"

FileAddWorker::FileAddWorker(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                             const QStringList& knownFiles)
    : m_ctx(ctx), m_stop(stopAdding), m_runner(std::make_unique<ConRun>())
{
    qRegisterMetaType<TPreparedFile>();
    qRegisterMetaType<QList<TPreparedFile>>();
    for (const QString& f : knownFiles)
        m_known.insert(PathCompareKey(f));
}

FileAddWorker::~FileAddWorker() = default;

FileAddProcedure FileAddWorker::MakeProcedure()
{
    TAddHooks hooks;
    hooks.addOne = [this](const QString& fName, bool checked) { PrepareOne(fName, checked); };
    hooks.progressStep = [this] { Flush(); };
    hooks.lastUsedFolder = [this](const QString& dir) { Q_EMIT LastUsedFolder(dir); };
    hooks.fileError = [this](const QString& path, const QString& reason) { Q_EMIT FileError(path, reason); };
    return FileAddProcedure(m_ctx, m_stop, std::move(hooks));
}

void FileAddWorker::PrepareOne(const QString& fName, bool checked)
{
    if (!IsAcceptedForAdding(fName, m_ctx))
        return;
    const QString key = PathCompareKey(AbsoluteFileName(fName));
    if (m_known.contains(key))
        return;
    std::optional<TPreparedFile> prepared = PrepareFile(fName, checked, m_ctx, *m_runner);
    if (!prepared)
        return;
    m_known.insert(key);
    m_batch.append(std::move(*prepared));
    if (m_batch.size() >= kAddBatchSize)
        Flush();
}

void FileAddWorker::Flush()
{
    if (m_batch.isEmpty())
        return;
    Q_EMIT BatchReady(m_batch);
    m_batch.clear();
}

void FileAddWorker::RunAddFiles(const QStringList& names)
{
    MakeProcedure().AddFiles(names);
    Flush();
    Q_EMIT Finished();
}

void FileAddWorker::RunAddFolder(const QString& dir)
{
    MakeProcedure().AddFolder(dir);
    Flush();
    Q_EMIT Finished();
}

void FileAddWorker::RunLoadFileList(const QString& lstFile)
{
    MakeProcedure().LoadFileList(lstFile);
    Flush();
    Q_EMIT Finished();
}

void FileAddWorker::RunAddDropped(const QStringList& paths)
{
    MakeProcedure().AddDropped(paths);
    Flush();
    Q_EMIT Finished();
}
