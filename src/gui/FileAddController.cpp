// The background add commands of the desktop program.
#include "gui/FileAddController.h"

#include "app/AppLifecycle.h"
#include "filelist/FileAddWorker.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>
#include <algorithm>

FileAddController::FileAddController(AppSession& session, FileListModel& model, TFileIcons& icons,
                                     QObject* parent)
    : QObject(parent), m_session(session), m_model(model), m_icons(icons)
{
}

// Stop comes first so the command under way ends before its next file and the queued ones are
// dropped; m_worker.Stop then waits for the thread, and only after that can the adder still set by
// an unfinished command be deleted here.
FileAddController::~FileAddController()
{
    Stop();
    m_worker.Stop();
    delete m_adder; // its thread has ended: nothing runs in it any more
}

void FileAddController::AddFiles(const QStringList& names)
{
    // Each public add wraps its command in a lambda holding a copy of the names; the worker calls
    // it on its own thread once the commands queued before it have ended.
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

// Unlike the other adds, the command also carries its names, so that ReportLeftOut can check them
// against the list once it ends, and it takes every media type.
void FileAddController::AddNamed(const QStringList& names)
{
    Queued queued;
    queued.run = [names](FileAddWorker* w) { w->RunAddNamed(names); };
    queued.everyMediaType = true;
    queued.named = names;
    Enqueue(std::move(queued));
}

// The listed set holds every row of the list, not only those this command added, so a named file
// that was already listed counts as taken.
void FileAddController::ReportLeftOut(const QStringList& named)
{
    QSet<QString> listed;
    for (int row = 0; row < m_model.RowCount(); ++row)
        listed.insert(m_model.GetNgFullFileName(row));
    QStringList leftOut;
    for (const QString& name : named) {
        const QFileInfo info(name);
        if (info.isDir()) {
            // The slash keeps a sibling from matching: the folder /a/clips gives the prefix
            // /a/clips/, which matches /a/clips/x.mkv but not /a/clips2/y.mkv.
            const QString folder = info.absoluteFilePath() + QChar('/');
            const bool any = std::any_of(listed.begin(), listed.end(),
                                         [&folder](const QString& file) { return file.startsWith(folder); });
            if (!any)
                leftOut << name + QStringLiteral(" (no media file in the folder)");
        } else if (!info.exists()) {
            // Qt turned bytes that are not UTF-8 into U+FFFD: the tools could not take the name.
            leftOut << name + (name.contains(QChar::ReplacementCharacter)
                                   ? QStringLiteral(" (the name is not valid UTF-8: rename it)")
                                   : QStringLiteral(" (no such file)"));
        } else if (!listed.contains(QDir::cleanPath(info.absoluteFilePath()))) {
            leftOut << name + QStringLiteral(" (not a media file, or not readable)");
        }
    }
    if (!leftOut.isEmpty())
        m_errors << QStringLiteral("Left out: ") + leftOut.join(QStringLiteral(", "));
}

void FileAddController::ReportTypeRefused()
{
    if (m_typeRefused.isEmpty())
        return;
    // With five files refused, the line gets the count 5 and the names of the first three followed
    // by "...".
    constexpr int kNamesShown = 3;
    QStringList shown;
    for (const QString& path : m_typeRefused.first(std::min<qsizetype>(kNamesShown, m_typeRefused.size())))
        shown << QFileInfo(path).fileName();
    if (m_typeRefused.size() > kNamesShown)
        shown << QStringLiteral("...");
    m_errors.prepend(FormatMsg(m_session.strings.Main.FilesLeftOutForType,
                               QString::number(m_typeRefused.size()), shown.join(QStringLiteral(", "))));
    m_typeRefused.clear();
}

void FileAddController::Stop()
{
    // m_stop is shared with the adder of the command under way; Idle still comes, from StartNext
    // once that command's Finished arrives.
    m_stop = true;
    m_queue.clear();
}

void FileAddController::Enqueue(Command command)
{
    Queued queued;
    queued.run = std::move(command);
    Enqueue(std::move(queued));
}

void FileAddController::Enqueue(Queued queued)
{
    // The flag is lowered only when nothing runs, so a command enqueued after Stop while the
    // stopped one still runs is dropped with it.
    if (!IsBusy())
        m_stop = false;
    m_queue.push_back(std::move(queued));
    if (!IsBusy())
        StartNext();
}

void FileAddController::StartNext()
{
    if (m_queue.empty() || m_stop) {
        m_queue.clear();
        ReportTypeRefused();
        // The errors are handed over and emptied in one step, so each Idle reports only what
        // happened since the one before.
        Q_EMIT Idle(std::exchange(m_errors, {}));
        return;
    }
    Queued queued = std::move(m_queue.front());
    m_queue.pop_front();
    const Command command = std::move(queued.run);
    m_named = std::move(queued.named);
    QStringList known;
    for (int row = 0; row < m_model.RowCount(); ++row)
        known << m_model.GetNgFullFileName(row);
    // The context is taken now, so settings changed while adding apply to the next command.
    TAddContext ctx =
        MakeAddContext(m_session.params, m_session.strings, m_unattendedRun ? &m_session.encoder : nullptr);
    // A command can widen the accepted types but never narrow them: the saved setting still holds
    // when the command's flag is off.
    ctx.acceptAllMediaFiles = ctx.acceptAllMediaFiles || queued.everyMediaType;
    m_adder = new FileAddWorker(ctx, m_stop, known);
    // The adder works on the worker thread, so its signals reach this object's handlers as queued
    // calls on the window thread.
    m_adder->moveToThread(m_worker.Thread());
    m_added = 0;
    connect(m_adder, &FileAddWorker::BatchReady, this, &FileAddController::OnBatch);
    connect(m_adder, &FileAddWorker::LastUsedFolder, this,
            [this](const QString& dir) { m_session.settings.lastDir = dir; });
    connect(m_adder, &FileAddWorker::FileError, this, [this](const QString& path, const QString& reason) {
        m_errors << path + QStringLiteral(": ") + reason;
    });
    // Named files that are no media files get their own line from ReportLeftOut.
    if (!queued.everyMediaType)
        connect(m_adder, &FileAddWorker::TypeRefused, this,
                [this](const QString& path) { m_typeRefused << path; });
    connect(m_adder, &FileAddWorker::Finished, this, &FileAddController::OnFinished);
    m_worker.Post([worker = m_adder, command] { command(worker); });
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
    // Clearing m_adder makes IsBusy false before StartNext runs, so the next command can start
    // from here.
    m_adder->deleteLater();
    m_adder = nullptr;
    m_model.RenumNg();
    // A stopped command's named files were not all tried, so they are not reported as left out.
    if (!m_stop)
        ReportLeftOut(std::exchange(m_named, {}));
    StartNext();
}
