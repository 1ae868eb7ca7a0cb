// The Convert command of the desktop program.
#include "gui/ConversionController.h"

#include "app/AppLifecycle.h"
#include "app/SessionJob.h"
#include "common/SystemActions.h"
#include "filelist/FileListModel.h"
#include "job/BatchScript.h"
#include "run/ErrorLog.h"
#include "run/ProgressParser.h"
#include "run/RowOutcome.h"
#include "windows/ErrorLogWindow.h"
#include "windows/MainWindow.h"
#include "windows/ProgressWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>

namespace {

const QString kBoxTitle = QStringLiteral("Vorcasta");

QString BatchDialogFilter(const QString& batchCaption)
{
    // "Batch files (*.BAT)" names the Windows kind; a .cmd file is one too, and the shell script
    // comes first because it is what runs here.
    const int open = batchCaption.indexOf(QChar('('));
    const QString name = open < 0 ? batchCaption : batchCaption.left(open).trimmed();
    return QStringLiteral("Shell script (*.sh);;") + name + QStringLiteral(" (*.bat *.cmd)");
}

} // namespace

// The driver's reports, copied and queued to the window thread in the order they are made.
class ConversionController::Relay : public IConversionObserver
{
  public:
    explicit Relay(ConversionController& c) : m_c(c) {}

    void DisableAll() override
    {
        Post([](ConversionController& c) { c.m_windows.main.SetConverting(true); });
    }
    void EnableAll() override
    {
        Post([](ConversionController& c) { c.m_windows.main.SetConverting(false); });
    }
    void ShowToolMissing(const QString& text) override { Box(text); }
    void ShowWarning(const QString& text, const QString&) override { Box(text); }
    void ShowStartFailure(const QString& message) override { Box(message); }
    void ShowProgressWindow() override
    {
        Post([](ConversionController& c) {
            ProgressWindow& p = c.m_windows.progress;
            p.StartRun();
            p.show();
            p.raise();
        });
    }
    void HideProgressWindow() override
    {
        Post([](ConversionController& c) {
            if (c.m_windows.progress.CloseAfterConversion())
                c.m_windows.progress.hide();
        });
    }
    void SetAbortCaption(const QString& caption) override
    {
        Post([caption](ConversionController& c) { c.m_windows.progress.SetAbortCaption(caption); });
    }
    void ProgressInput(int, int, const QString& inputPath) override
    {
        Post([inputPath](ConversionController& c) { c.m_windows.progress.ShowInput(inputPath); });
    }
    void ProgressOutput(const QString& outputPath) override
    {
        Post([outputPath](ConversionController& c) { c.m_windows.progress.ShowOutput(outputPath); });
    }
    void ProgressStatus(const QString& text, TColor color) override
    {
        Post([text, color](ConversionController& c) { c.m_windows.progress.ShowStatus(text, color); });
    }
    void ProgressStatusColor(TColor color) override
    {
        Post([color](ConversionController& c) { c.m_windows.progress.ShowStatusColor(color); });
    }
    void ProgressBar(int percent) override
    {
        Post([percent](ConversionController& c) { c.m_windows.progress.ShowBar(percent); });
    }
    void ProgressClearValues() override
    {
        Post([](ConversionController& c) { c.m_windows.progress.ClearValues(); });
    }
    void ProgressUpdate(const TProgressView& view) override
    {
        Post([view](ConversionController& c) {
            c.m_windows.progress.ShowProgress(view);
            if (view.Percentage > 0 && !view.Ignored && c.m_windows.progress.JobLineCount() == 0)
                c.m_windows.main.setWindowTitle(view.AppTitle);
        });
    }
    void SetTitles(const QString& appTitle, const QString& windowTitle) override
    {
        Post([appTitle, windowTitle](ConversionController& c) {
            c.m_windows.main.setWindowTitle(appTitle);
            c.m_windows.progress.setWindowTitle(windowTitle);
        });
    }
    void RowStatus(int row, const QString& status, TColor, TRowOutcome outcome) override
    {
        // The list colours the row from the outcome with the program's colours.
        Post([row, status, outcome](ConversionController& c) {
            c.m_model.SetStatus(row, status, outcome);
            c.m_runFailed = c.m_runFailed || IsFailure(outcome) || outcome == TRowOutcome::Aborted;
        });
    }
    void JobsProgress(const TJobsProgress& progress) override
    {
        Post([progress](ConversionController& c) {
            const TProgressModuleStrings& p = c.m_strings.Progress;
            ProgressWindow& window = c.m_windows.progress;
            window.ShowJobs(progress, p.ConvertingFile, p.Conversion_Complete);
            if (window.JobLineCount() > 0)
                c.m_windows.main.setWindowTitle(QStringLiteral("%1 / %2  ::::  %3% %4")
                                                    .arg(progress.finished)
                                                    .arg(progress.total)
                                                    .arg(progress.percent)
                                                    .arg(ProgramTitle()));
        });
    }
    void ErrorLogChanged(const TErrorLog& log) override
    {
        Post([log](ConversionController& c) { c.m_windows.errors.SetLog(log); });
    }
    void SetErrorWindowTitle(const QString& title) override
    {
        Post([title](ConversionController& c) { c.m_windows.errors.setWindowTitle(title); });
    }
    void ShowErrorWindow(bool modal) override
    {
        Post([modal](ConversionController& c) {
            ErrorLogWindow& errors = c.m_windows.errors;
            if (!modal) {
                errors.show();
                errors.raise();
                return;
            }
            c.RunModal([&errors] { errors.exec(); });
        });
    }
    void RunAfterConversionAction(int action) override
    {
        Post([action](ConversionController& c) {
            if (action == acCloseWindows)
                c.m_system.ShutdownWindows();
            Q_EMIT c.CloseApplicationRequested();
        });
    }
    void CloseProgram() override
    {
        Post([](ConversionController& c) { Q_EMIT c.CloseProgramRequested(); });
    }

    void Post(std::function<void(ConversionController&)> step)
    {
        ConversionController* c = &m_c;
        QMetaObject::invokeMethod(
            c, [c, step = std::move(step)] { c->Deliver([c, step] { step(*c); }); }, Qt::QueuedConnection);
    }

  private:
    void Box(const QString& text)
    {
        Post([text](ConversionController& c) {
            c.RunModal([&c, text] { QMessageBox::warning(&c.m_windows.main, kBoxTitle, text); });
        });
    }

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
    connect(a.actShowProgressWindow, &QAction::triggered, this, [this] {
        m_windows.progress.show();
        m_windows.progress.raise();
    });
    connect(a.actShowHideFormErrors, &QAction::triggered, &m_windows.errors, &ErrorLogWindow::ShowHide);
    connect(&m_windows.progress, &ProgressWindow::AbortRequested, this, &ConversionController::Abort);
}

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
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.sh")) ? QStringLiteral("sh")
                                                                        : QStringLiteral("bat"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveBat(dialog.selectedFiles().first());
}

bool ConversionController::Start(TConversionJob job)
{
    if (IsConverting())
        return false;
    // The commands go off before the worker's own report does: no click slips in between.
    m_windows.main.SetConverting(true);
    if (m_closePreview)
        m_closePreview();
    m_params = m_session.params;
    m_strings = m_session.strings;
    m_runFailed = false;
    m_driver = std::make_unique<ConversionDriver>(m_params, m_strings, *m_relay);
    m_driver->SetAbortTimings(m_escalateMs, m_quitWaitMs);
    const QList<TFileRow> rows(m_model.Rows().begin(), m_model.Rows().end());
    m_converting = true;
    m_worker.Post([this, rows, job = std::move(job)] {
        const TConversionResult result = m_driver->actConvertExecute(rows, job);
        m_relay->Post([result](ConversionController& c) { c.OnDriverReturned(result); });
    });
    return true;
}

void ConversionController::OnDriverReturned(TConversionResult result)
{
    // The worker posted this as its last step: the driver has returned.
    m_converting = false;
    m_windows.main.SetConverting(false);
    Q_EMIT Finished(result.checkedCount, result.errorCount, result.aborted);
}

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
    m_dropReports = true;
    m_driver->RequestAbort();
    m_worker.Stop();
    m_converting = false;
}

void ConversionController::SetAbortTimings(int escalateMs, int quitWaitMs)
{
    m_escalateMs = escalateMs;
    m_quitWaitMs = quitWaitMs;
}

void ConversionController::Deliver(std::function<void()> step)
{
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
    ++m_modalDepth;
    show();
    --m_modalDepth;
    while (m_modalDepth == 0 && !m_held.empty()) {
        std::function<void()> step = std::move(m_held.front());
        m_held.pop_front();
        step();
    }
}
