// Adding files in the background: owns the worker thread, runs one add command at a time (the
// others wait their turn) and appends the prepared files to the list as their batches arrive.
#pragma once

#include "filelist/FileAdder.h"

#include "gui/WorkerThread.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>

struct AppSession;
class FileAddWorker;
class FileListModel;
class TFileIcons;

class FileAddController : public QObject
{
    Q_OBJECT

  public:
    /// The session, the model and the icons must outlive the controller.
    FileAddController(AppSession& session, FileListModel& model, TFileIcons& icons,
                      QObject* parent = nullptr);
    /// Stops an add in progress and waits for the worker thread.
    ~FileAddController() override;

    void AddFiles(const QStringList& names);
    void AddFolder(const QString& dir);
    void LoadFileList(const QString& lstFile);
    void AddDropped(const QStringList& paths);
    /// Files and folders named on the command line (or opened with the program from a file
    /// manager): every type of the media list is taken, whatever AcceptAllMediaFiles says, and the
    /// names that gave nothing (missing, not a media file, a folder without media) make one line
    /// among the errors.
    void AddNamed(const QStringList& names);

    bool IsBusy() const { return m_adder != nullptr; }
    /// The commands started from now on add rows for a conversion that follows with nothing shown
    /// before it (the analysis leaves ffmpeg's view to the encoder runs where it can).
    void SetUnattendedRun(bool on) { m_unattendedRun = on; }
    /// Raises the stop flag: the command in progress ends before its next file, queued ones are dropped.
    void Stop();

  Q_SIGNALS:
    /// Files appended so far by the command in progress.
    void Progress(int filesAdded);
    /// The command and every queued one have ended; errors holds one line per file that failed.
    void Idle(const QStringList& errors);

  private:
    using Command = std::function<void(FileAddWorker*)>;
    struct Queued
    {
        Command run;
        bool everyMediaType = false;
        QStringList named; ///< checked against the list once the command ends
    };
    void Enqueue(Command command);
    void Enqueue(Queued queued);
    void ReportLeftOut(const QStringList& named);
    /// One line for every file left out for its type since the last idle moment: the count and the
    /// first names, first among the errors (it is the line the status bar shows).
    void ReportTypeRefused();
    void StartNext();
    void OnBatch(const QList<TPreparedFile>& batch);
    void OnFinished();

    AppSession& m_session;
    FileListModel& m_model;
    TFileIcons& m_icons;
    std::atomic_bool m_stop{false};
    std::deque<Queued> m_queue;
    QStringList m_named;              // of the command under way
    FileAddWorker* m_adder = nullptr; // of the command under way; lives in m_worker's thread
    int m_added = 0;
    QStringList m_errors;
    QStringList m_typeRefused;
    bool m_unattendedRun = false;
    WorkerThread m_worker{QStringLiteral("FileAdd")}; // last: it ends before what its jobs use
};
