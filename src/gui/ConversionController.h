// Converting from the window: the Convert and Save BAT file commands run the conversion driver on a
// worker thread; its reports come back to the window thread, in their order, as queued calls that
// fill the list's status cells, the progress window and the error log window.
#pragma once

#include "gui/WorkerThread.h"
#include "lang/AppStrings.h"
#include "params/Types.h"
#include "run/ConversionDriver.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>

struct AppSession;
class ErrorLogWindow;
class FileListModel;
class ISystemActions;
class MainWindow;
class ProgressWindow;

class ConversionController : public QObject
{
    Q_OBJECT

  public:
    struct Windows
    {
        MainWindow& main;
        ProgressWindow& progress;
        ErrorLogWindow& errors;
    };
    /// Everything given must outlive the controller. Wires actConvert, actSaveBAT,
    /// actShowProgressWindow, actShowHideFormErrors and the progress window's Abort.
    ConversionController(AppSession& session, FileListModel& model, Windows windows, ISystemActions& system,
                         QObject* parent = nullptr);
    /// A running conversion is aborted and waited for.
    ~ConversionController() override;

    /// actConvert with the window's current settings; false when a conversion already runs.
    bool Convert();
    /// Save BAT file: the checked rows' commands written as a script instead of run.
    bool SaveBat(const QString& fileName);
    /// Save job for several machines: the checked rows as a job file for GNU parallel (shared
    /// storage). False when a conversion runs or the settings cannot go into a job file (it says why).
    bool SaveJobs(const QString& fileName);
    bool IsConverting() const { return m_converting; }
    /// A row of the latest conversion failed or was aborted (known as its status arrives).
    bool RunHadFailures() const { return m_runFailed; }
    /// The progress window's Abort/Close command.
    void Abort();
    /// Aborts a running conversion and waits until the driver has returned and cleaned up; the
    /// reports it leaves behind are dropped.
    void AbortAndWait();
    /// Abort escalation periods for the conversions started from now on (tests shorten them).
    void SetAbortTimings(int escalateMs, int quitWaitMs);
    /// Stops a playing preview when a conversion starts.
    void SetClosePreview(std::function<void()> closePreview) { m_closePreview = std::move(closePreview); }

  Q_SIGNALS:
    /// The driver has returned: the conversion is over and a new one may start.
    void Finished(int checkedCount, int errorCount, bool aborted);
    /// The unattended run has ended: the program closes.
    void CloseProgramRequested();
    /// The after-conversion action closes the program (after powering off when it says so).
    void CloseApplicationRequested();

  private:
    class Relay;
    friend class Relay;

    bool Start(TConversionJob job);
    void AskSaveBat();
    void AskSaveJobs();
    /// Runs a report on the window thread, unless a modal box is up: then it waits its turn.
    void Deliver(std::function<void()> step);
    /// A modal box or window: reports that arrive meanwhile are held until it is closed.
    void RunModal(const std::function<void()>& show);
    void OnDriverReturned(TConversionResult result);
    void Box(const QString& text);
    void OnRunStarted(const TRunStarted& run);
    void OnRunProblem(const TRunProblem& problem);
    void OnRowProgress(const TRowProgress& progress);
    void OnRowFinished(const TRowFinished& row);
    void OnRunFinished(const TConversionResult& result);
    /// The texts the windows show now: a language chosen during the run takes effect at once.
    const TAppStrings& Texts() const;

    AppSession& m_session;
    FileListModel& m_model;
    Windows m_windows;
    ISystemActions& m_system;
    std::function<void()> m_closePreview;
    std::unique_ptr<Relay> m_relay;
    // The conversion's own copies: the window may change the session while the worker reads them;
    // what the windows show takes the session's texts (Texts()).
    TAppParams m_params;
    TAppStrings m_strings;
    std::unique_ptr<ConversionDriver> m_driver;
    bool m_converting = false; // the driver runs on the worker or its last report is on its way
    int m_escalateMs = 1000;
    int m_quitWaitMs = 500;
    int m_modalDepth = 0;
    bool m_dropReports = false; // the program ends: what the driver still reports is not shown
    bool m_runFailed = false;
    bool m_scriptOnly = false; // the run writes a script: the progress window is left as it is
    int m_lastJobAfter = 0;    // the after-conversion action of the running job
    std::deque<std::function<void()>> m_held;
    WorkerThread m_worker{QStringLiteral("Convert")}; // last: it ends before what its jobs use
};
