// The Convert command of the desktop program.
#include "gui/ConversionController.h"

#include "app/AppLifecycle.h"
#include "app/ConversionDisplay.h"
#include "app/JobExport.h"
#include "app/SessionJob.h"
#include "common/SystemActions.h"
#include "filelist/FileListModel.h"
#include "filelist/RowStatus.h"
#include "job/BatchScript.h"
#include "lang/FormatMsg.h"
#include "run/ErrorLog.h"
#include "run/ProgressParser.h"
#include "windows/ErrorLogWindow.h"
#include "windows/MainWindow.h"
#include "windows/ProgressWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>

namespace {

const QString kBoxTitle = QStringLiteral("Vorcasta");

// For "Batch files (*.BAT)" this gives "Shell script (*.sh);;Batch files (*.bat *.cmd)". A caption
// without "(" is used whole as the name.
QString BatchDialogFilter(const QString& batchCaption)
{
    // "Batch files (*.BAT)" names the Windows kind; a .cmd file is one too, and the shell script
    // comes first because it is what runs here.
    const int open = batchCaption.indexOf(QChar('('));
    const QString name = open < 0 ? batchCaption : batchCaption.left(open).trimmed();
    return QStringLiteral("Shell script (*.sh);;") + name + QStringLiteral(" (*.bat *.cmd)");
}

} // namespace

// The driver's reports, copied and queued to the window thread in the order they are made; what
// each means on screen is decided here.
class ConversionController::Relay : public IConversionObserver
{
  public:
    explicit Relay(ConversionController& c) : m_c(c) {}

    // Each report is copied by value into the posted step, because the driver makes it on the
    // worker thread and the window thread runs the step later.
    void RunStarted(const TRunStarted& run) override
    {
        Post([run](ConversionController& c) { c.OnRunStarted(run); });
    }
    void RunProblem(const TRunProblem& problem) override
    {
        Post([problem](ConversionController& c) { c.OnRunProblem(problem); });
    }
    void RowStarted(const TRowStarted& row) override
    {
        Post([row](ConversionController& c) {
            // A script-only run leaves the progress window as it was.
            if (c.m_scriptOnly)
                return;
            c.m_windows.progress.ShowInput(row.inputPath);
            c.m_windows.progress.ShowStatusColor(kWindowTextColor);
        });
    }
    void RowWriting(int, const QString& outputPath) override
    {
        Post([outputPath](ConversionController& c) {
            if (c.m_scriptOnly)
                return;
            ProgressWindow& p = c.m_windows.progress;
            p.ShowBar(0);
            p.ShowOutput(outputPath);
            p.ShowStatus(c.Texts().Main.PleaseWait, kWindowTextColor);
            p.ClearValues();
        });
    }
    void RowProgress(const TRowProgress& progress) override
    {
        Post([progress](ConversionController& c) { c.OnRowProgress(progress); });
    }
    void JobsProgress(const TJobsProgress& progress) override
    {
        Post([progress](ConversionController& c) {
            if (c.m_scriptOnly)
                return;
            const TProgressModuleStrings& p = c.Texts().Progress;
            ProgressWindow& window = c.m_windows.progress;
            window.ShowJobs(progress, p.ConvertingFile, p.Conversion_Complete);
            // The title counts jobs only while the window shows job lines; otherwise OnRowProgress
            // sets it. With 3 of 10 done at 30%, the title begins "3 / 10  ::::  30% ".
            if (window.JobLineCount() > 0)
                c.m_windows.main.setWindowTitle(QStringLiteral("%1 / %2  ::::  %3% %4")
                                                    .arg(progress.finished)
                                                    .arg(progress.total)
                                                    .arg(progress.percent)
                                                    .arg(ProgramTitle()));
        });
    }
    void RowFinished(const TRowFinished& row) override
    {
        Post([row](ConversionController& c) { c.OnRowFinished(row); });
    }
    void ErrorLogChanged(const TErrorLog& log) override
    {
        Post([log](ConversionController& c) { c.m_windows.errors.SetLog(log); });
    }
    void RunFinished(const TConversionResult& result) override
    {
        Post([result](ConversionController& c) { c.OnRunFinished(result); });
    }

    // The queued invocation runs the step on the controller's thread in posting order. Deliver
    // then runs it now, holds it behind a modal box, or drops it.
    void Post(std::function<void(ConversionController&)> step)
    {
        ConversionController* c = &m_c;
        QMetaObject::invokeMethod(
            c, [c, step = std::move(step)] { c->Deliver([c, step] { step(*c); }); }, Qt::QueuedConnection);
    }

  private:
    ConversionController& m_c;
};

ConversionController::ConversionController(AppSession& session, FileListModel& model, Windows windows,
                                           ISystemActions& system, QObject* parent)
    : QObject(parent), m_session(session), m_model(model), m_windows(windows), m_system(system),
      m_relay(std::make_unique<Relay>(*this))
{
    const MainActions& a = m_windows.main.Actions();
    connect(a.actConvert, &QAction::triggered, this, &ConversionController::Convert);
    connect(a.actSaveBAT, &QAction::triggered, this, &ConversionController::AskSaveBat);
    connect(a.actSaveJobs, &QAction::triggered, this, &ConversionController::AskSaveJobs);
    connect(a.actShowProgressWindow, &QAction::triggered, this, [this] {
        m_windows.progress.show();
        m_windows.progress.raise();
    });
    connect(a.actShowHideFormErrors, &QAction::triggered, &m_windows.errors, &ErrorLogWindow::ShowHide);
    connect(&m_windows.progress, &ProgressWindow::AbortRequested, this, &ConversionController::Abort);
}

// Abort is requested before the worker is stopped, so the driver's run, which uses this object, is
// told to end first. Without a conversion there is nothing to stop.
ConversionController::~ConversionController()
{
    if (!m_converting)
        return;
    m_driver->RequestAbort();
    m_worker.Stop();
}

bool ConversionController::Convert()
{
    return Start(SessionJob(m_session, {}));
}

bool ConversionController::SaveBat(const QString& fileName)
{
    // A script-only job takes the same Start path as a conversion. The driver writes the script,
    // and m_scriptOnly keeps progress reports off the progress window.
    TConversionJob job = SessionJob(m_session, {});
    job.batchOnly = true;
    job.batchFileName = fileName;
    return Start(job);
}

void ConversionController::AskSaveBat()
{
    QFileDialog dialog(&m_windows.main, m_windows.main.Actions().actSaveBAT->text(),
                       m_session.settings.lastDir,
                       BatchDialogFilter(m_session.strings.Main.dlgSaveBAT_Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sh"));
    // Picking the batch filter gives a name typed without an extension ".bat"; picking the shell
    // filter brings back ".sh".
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.sh")) ? QStringLiteral("sh")
                                                                        : QStringLiteral("bat"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveBat(dialog.selectedFiles().first());
}

bool ConversionController::SaveJobs(const QString& fileName)
{
    // The export is refused during a run before any preparation, so no message box appears for a
    // job that could not start anyway.
    if (IsConverting())
        return false;
    TConversionJob job = SessionJob(m_session, {});
    TJobExport how;
    how.fileName = fileName;
    // The exported jobs name the command-line program that sits beside this executable.
    how.program = QCoreApplication::applicationDirPath() + QStringLiteral("/vorcasta-cli");
    how.splitChapters = m_session.params.SplitChapters;
    QString option;
    switch (PrepareJobExport(job, how, &option)) {
    case TJobExportProblem::None:
        return Start(job);
    case TJobExportProblem::AlbumMode:
        Box(m_session.strings.Main.JobAlbumRefused);
        return false;
    case TJobExportProblem::LineBreak:
        Box(FormatMsg(m_session.strings.Main.JobLineBreak, option.mid(1)));
        return false;
    }
    // Reached only for a value outside the listed problems.
    return false;
}

void ConversionController::AskSaveJobs()
{
    const QString fileName =
        QFileDialog::getSaveFileName(&m_windows.main, m_windows.main.Actions().actSaveJobs->text(),
                                     m_session.settings.lastDir, m_session.strings.Main.dlgSaveJobs_Filter);
    if (!fileName.isEmpty())
        SaveJobs(fileName);
}

bool ConversionController::Start(TConversionJob job)
{
    // One run at a time: a second Convert, script save or job export during a run returns false.
    if (IsConverting())
        return false;
    m_windows.errors.setWindowTitle(m_session.strings.Errors.Caption);
    // The commands go off before the worker's own report does: no click slips in between.
    m_windows.main.SetConverting(true);
    if (m_closePreview)
        m_closePreview();
    // The driver gets these member copies instead of the session, so settings changed during the
    // run do not reach it. m_lastJobAfter keeps the job's after-conversion choice for the end of
    // the run.
    m_params = m_session.params;
    m_strings = m_session.strings;
    m_scriptOnly = job.batchOnly;
    m_runFailed = false;
    m_lastJobAfter = job.encoder.afterConversion;
    m_driver = std::make_unique<ConversionDriver>(m_params, m_strings, *m_relay);
    m_driver->SetAbortTimings(m_escalateMs, m_quitWaitMs);
    // The rows are copied here, on the window thread, so the worker never reads the model.
    const QList<TFileRow> rows(m_model.Rows().begin(), m_model.Rows().end());
    // This is set before posting, so IsConverting already holds when the worker starts.
    m_converting = true;
    m_worker.Post([this, rows, job = std::move(job)] {
        const TConversionResult result = m_driver->actConvertExecute(rows, job);
        // Posted after every report the driver made, so OnDriverReturned arrives after
        // RunFinished.
        m_relay->Post([result](ConversionController& c) { c.OnDriverReturned(result); });
    });
    return true;
}

const TAppStrings& ConversionController::Texts() const
{
    return m_session.strings;
}

// Only here, once the driver has returned, is m_converting cleared and a new run allowed;
// OnRunFinished does not clear it.
void ConversionController::OnDriverReturned(TConversionResult result)
{
    // The worker posted this as its last step: the driver has returned.
    m_converting = false;
    m_windows.main.SetConverting(false);
    Q_EMIT Finished(result.checkedCount, result.errorCount, result.aborted);
}

// When no conversion runs, or RequestAbort returns false, the button hides the progress window
// instead.
void ConversionController::Abort()
{
    // Without a conversion the command is Close.
    if (!IsConverting() || !m_driver->RequestAbort())
        m_windows.progress.hide();
}

void ConversionController::AbortAndWait()
{
    if (!m_converting)
        return;
    // From here every queued report is dropped, OnDriverReturned included. That is why
    // m_converting is cleared directly below and Finished is never emitted.
    m_dropReports = true;
    m_driver->RequestAbort();
    m_worker.Stop();
    m_converting = false;
}

void ConversionController::SetAbortTimings(int escalateMs, int quitWaitMs)
{
    // These reach the driver only when Start creates the next one; a run already under way keeps
    // its timings.
    m_escalateMs = escalateMs;
    m_quitWaitMs = quitWaitMs;
}

void ConversionController::Deliver(std::function<void()> step)
{
    // After AbortAndWait the step is dropped. While a modal box is up it is held, and otherwise it
    // runs at once.
    if (m_dropReports)
        return;
    if (m_modalDepth > 0) {
        m_held.push_back(std::move(step));
        return;
    }
    step();
}

void ConversionController::RunModal(const std::function<void()>& show)
{
    // Reports that arrive in the event loop of a box shown here are held. When nested boxes close,
    // the inner return leaves the depth at 1 and only the outermost call runs the held steps, in
    // order. A held step that opens a box runs the rest itself when that box closes.
    ++m_modalDepth;
    show();
    --m_modalDepth;
    while (m_modalDepth == 0 && !m_held.empty()) {
        std::function<void()> step = std::move(m_held.front());
        m_held.pop_front();
        step();
    }
}

void ConversionController::Box(const QString& text)
{
    RunModal([this, text] { QMessageBox::warning(&m_windows.main, kBoxTitle, text); });
}

void ConversionController::OnRunStarted(const TRunStarted& run)
{
    // A run that only writes a script leaves the progress window showing the last real run.
    if (run.batchOnly)
        return;
    // The bar is reset and the aborting state set even when the window stays hidden.
    ProgressWindow& p = m_windows.progress;
    p.ShowBar(0);
    p.SetAborting(true);
    // ShowsProgressWindow decides from the run parameters whether the window appears at all.
    if (!ShowsProgressWindow(run.batchOnly, m_params.RunParams))
        return;
    p.StartRun();
    p.show();
    p.raise();
}

void ConversionController::OnRunProblem(const TRunProblem& problem)
{
    // Other problems only show a box. An unusable output folder always asks to close the program,
    // and shows the box only while Silent is below 2.
    if (problem.kind != TRunProblemKind::OutputFolder) {
        Box(problem.message);
        return;
    }
    // The output folder of an unattended run cannot be used: it ends, saying why unless silenced.
    if (m_params.RunParams.Silent < 2)
        Box(problem.message);
    Q_EMIT CloseProgramRequested();
}

void ConversionController::OnRowProgress(const TRowProgress& progress)
{
    if (m_scriptOnly)
        return;
    const TProgressModuleStrings& texts = Texts().Progress;
    TProgressView view = progress.view;
    // While loudness is being measured, the label is the measuring text followed by a colon.
    ComposeProgressTexts(view, progress.counters,
                         {progress.measuring() ? texts.MeasuringLoudness + QChar(':') : texts.ConvertingFile,
                          texts.Conversion_Complete, texts.lblProgress});
    m_windows.progress.ShowProgress(view);
    // The title follows row progress only above 0% and when no job lines are shown, so it never
    // overwrites the jobs title.
    if (view.Percentage > 0 && m_windows.progress.JobLineCount() == 0)
        m_windows.main.setWindowTitle(view.AppTitle);
}

void ConversionController::OnRowFinished(const TRowFinished& row)
{
    if (!row.batchOnly) {
        m_model.SetOutcome(row.row, row.outcome, row.exitCode);
        // The flag stays set, so one failed row marks the whole run failed.
        m_runFailed = m_runFailed || IsFailure(row.outcome);
    }
    // A skipped row changes only its own cell.
    if (row.outcome == TRowOutcome::Skipped || row.batchOnly)
        return;
    ProgressWindow& p = m_windows.progress;
    // An aborted row keeps its bar where it stopped.
    if (row.outcome != TRowOutcome::Aborted)
        p.ShowBar(100);
    // OutcomeColor gives no colour only for NotStarted; in that case the OK colour is used.
    p.ShowStatus(RowStatusText(row.outcome, row.exitCode, Texts().Main),
                 OutcomeColor(row.outcome, m_params).value_or(m_params.ColorOK));
}

void ConversionController::OnRunFinished(const TConversionResult& result)
{
    ProgressWindow& p = m_windows.progress;
    m_windows.main.SetConverting(false);
    m_windows.main.setWindowTitle(ProgramTitle());
    // A script-only run leaves the progress window untouched.
    if (!result.batchOnly) {
        p.SetAborting(false);
        p.setWindowTitle(Texts().Progress.Caption);
        if (p.CloseAfterConversion())
            p.hide();
    }
    const TRunEnd end{result.checkedCount, result.errorCount,   result.aborted,
                      result.abortForced,  result.stoppedEarly, result.batchOnly};
    // This uses the after-conversion choice saved at Start, not the session's current one.
    const TRunEndActions actions = DecideRunEnd(end, m_params.RunParams, m_lastJobAfter);
    ErrorLogWindow& errors = m_windows.errors;
    if (actions.errorTitle)
        errors.setWindowTitle(Texts().Main.Errors + QStringLiteral(" (%1)").arg(result.errorCount));
    // A modal error window goes through RunModal, so reports such as OnDriverReturned wait until
    // it closes.
    if (actions.showErrorWindow && actions.modal)
        RunModal([&errors] { errors.exec(); });
    else if (actions.showErrorWindow) {
        errors.show();
        errors.raise();
    }
    // Closing the program takes precedence over any after-conversion action.
    if (actions.closeProgram) {
        Q_EMIT CloseProgramRequested();
        return;
    }
    // When the action is acCloseWindows, the system shutdown is requested first. Any positive
    // action then asks the application to close.
    if (actions.afterAction == acCloseWindows)
        m_system.ShutdownWindows();
    if (actions.afterAction > 0)
        Q_EMIT CloseApplicationRequested();
}
