// The background add commands of the desktop program.
#include "gui/FileAddController.h"

#include "app/AppLifecycle.h"
#include "filelist/FileAddWorker.h"
#include "filelist/FileListModel.h"

#include <QMetaObject>

FileAddController::FileAddController(AppSession& session, FileListModel& model, TFileIcons& icons, QObject* parent)
    : QObject(parent), m_session(session), m_model(model), m_icons(icons)
{
    m_thread.setObjectName(QStringLiteral("FileAdd"));
    m_thread.start();
}

FileAddController::~FileAddController()
{
    Stop();
    m_thread.quit();
    m_thread.wait();
    delete m_worker; // its thread has ended: nothing runs in it any more
}

void FileAddController::AddFiles(const QStringList& names)
{
    Enqueue([names](FileAddWorker* w) { w->RunAddFiles(names); });
}

void FileAddController::AddFolder(const QString& dir)
{
    Enqueue([dir](FileAddWorker* w) { w->RunAddFolder(dir); });
}

void FileAddController::LoadFileList(const QString& lstFile)
{
    Enqueue([lstFile](FileAddWorker* w) { w->RunLoadFileList(lstFile); });
}

void FileAddController::AddDropped(const QStringList& paths)
{
    Enqueue([paths](FileAddWorker* w) { w->RunAddDropped(paths); });
}

void FileAddController::Stop()
{
    m_stop = true;
    m_queue.clear();
}

void FileAddController::Enqueue(Command command)
{
    if (!IsBusy())
        m_stop = false;
    m_queue.push_back(std::move(command));
    if (!IsBusy())
        StartNext();
}

void FileAddController::StartNext()
{
    if (m_queue.empty() || m_stop) {
        m_queue.clear();
        Q_EMIT Idle(std::exchange(m_errors, {}));
        return;
    }
    Command command = std::move(m_queue.front());
    m_queue.pop_front();
    QStringList known;
    for (int row = 0; row < m_model.RowCount(); ++row)
        known << m_model.GetNgFullFileName(row);
    // The context is taken now, so settings changed while adding apply to the next command.
    const TAddContext ctx =
        MakeAddContext(m_session.params, m_session.strings, m_unattendedRun ? &m_session.encoder : nullptr);
    m_worker = new FileAddWorker(ctx, m_stop, known);
    m_worker->moveToThread(&m_thread);
    m_added = 0;
    connect(m_worker, &FileAddWorker::BatchReady, this, &FileAddController::OnBatch);
    connect(m_worker, &FileAddWorker::LastUsedFolder, this,
            [this](const QString& dir) { m_session.settings.lastDir = dir; });
    connect(m_worker, &FileAddWorker::FileError, this, [this](const QString& path, const QString& reason) {
        m_errors << path + QStringLiteral(": ") + reason;
    });
    connect(m_worker, &FileAddWorker::Finished, this, &FileAddController::OnFinished);
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, command] { command(worker); }, Qt::QueuedConnection);
}

void FileAddController::OnBatch(const QList<TPreparedFile>& batch)
{
    for (const TPreparedFile& file : batch)
        if (AppendPreparedFile(m_model, &m_icons, file))
            ++m_added;
    m_model.RenumNg();
    Q_EMIT Progress(m_added);
}

void FileAddController::OnFinished()
{
    m_worker->deleteLater();
    m_worker = nullptr;
    m_model.RenumNg();
    StartNext();
}
