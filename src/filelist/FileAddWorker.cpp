// Worker side of adding files.
#include "filelist/FileAddWorker.h"

#include "common/PathCompare.h"

#include <QFileInfo>

FileAddWorker::FileAddWorker(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                             const QStringList& knownFiles, int jobs)
    : m_ctx(ctx), m_stop(stopAdding), m_preparer(std::make_unique<OrderedPreparer>(jobs, stopAdding))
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
    const QString fullName = AbsoluteFileName(fName);
    const QString key = PathCompareKey(fullName);
    // A missing file is not remembered: it may be there by the next command.
    if (m_known.contains(key) || !QFileInfo(fullName).isFile())
        return;
    m_known.insert(key);
    m_preparer->Submit(fName, checked, m_ctx);
    Collect(m_preparer->TakeReady());
    EmitFullBatches();
}

void FileAddWorker::Collect(const QList<TPreparedFile>& prepared)
{
    m_batch.append(prepared);
}

void FileAddWorker::EmitFullBatches()
{
    while (m_batch.size() >= kAddBatchSize) {
        Q_EMIT BatchReady(m_batch.first(kAddBatchSize));
        m_batch.remove(0, kAddBatchSize);
    }
}

void FileAddWorker::Flush()
{
    Collect(m_preparer->TakeReady());
    EmitFullBatches();
    if (m_batch.isEmpty())
        return;
    Q_EMIT BatchReady(m_batch);
    m_batch.clear();
}

void FileAddWorker::Finish()
{
    Collect(m_preparer->TakeAll());
    Flush();
    Q_EMIT Finished();
}

void FileAddWorker::RunAddFiles(const QStringList& names)
{
    MakeProcedure().AddFiles(names);
    Finish();
}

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
