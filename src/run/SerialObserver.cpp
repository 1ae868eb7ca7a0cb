// Every report passes the one lock on its way to the observer.
#include "run/SerialObserver.h"

void SerialObserver::DisableAll()
{
    const std::lock_guard lock(m_mutex);
    m_target.DisableAll();
}

void SerialObserver::EnableAll()
{
    const std::lock_guard lock(m_mutex);
    m_target.EnableAll();
}

void SerialObserver::ShowToolMissing(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    m_target.ShowToolMissing(text);
}

void SerialObserver::ShowWarning(const QString& text, const QString& title)
{
    const std::lock_guard lock(m_mutex);
    m_target.ShowWarning(text, title);
}

void SerialObserver::ShowStartFailure(const QString& message)
{
    const std::lock_guard lock(m_mutex);
    m_target.ShowStartFailure(message);
}

void SerialObserver::ShowProgressWindow()
{
    const std::lock_guard lock(m_mutex);
    m_target.ShowProgressWindow();
}

void SerialObserver::HideProgressWindow()
{
    const std::lock_guard lock(m_mutex);
    m_target.HideProgressWindow();
}

void SerialObserver::SetAbortCaption(const QString& caption)
{
    const std::lock_guard lock(m_mutex);
    m_target.SetAbortCaption(caption);
}

void SerialObserver::RowsAdded(const QList<TFileRow>& rows)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowsAdded(rows);
}

void SerialObserver::ProgressInput(int fileNo, int fileCount, const QString& inputPath)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressInput(fileNo, fileCount, inputPath);
}

void SerialObserver::ProgressOutput(const QString& outputPath)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressOutput(outputPath);
}

void SerialObserver::ProgressStatus(const QString& text, TColor color)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressStatus(text, color);
}

void SerialObserver::ProgressStatusColor(TColor color)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressStatusColor(color);
}

void SerialObserver::ProgressBar(int percent)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressBar(percent);
}

void SerialObserver::ProgressClearValues()
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressClearValues();
}

void SerialObserver::ProgressUpdate(const TProgressView& view)
{
    const std::lock_guard lock(m_mutex);
    m_target.ProgressUpdate(view);
}

void SerialObserver::SetTitles(const QString& appTitle, const QString& windowTitle)
{
    const std::lock_guard lock(m_mutex);
    m_target.SetTitles(appTitle, windowTitle);
}

void SerialObserver::RowStatus(int row, const QString& status, TColor color, TRowOutcome outcome)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowStatus(row, status, color, outcome);
}

void SerialObserver::RowWarnings(int row, const QStringList& warnings)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowWarnings(row, warnings);
}

void SerialObserver::JobsProgress(const TJobsProgress& progress)
{
    const std::lock_guard lock(m_mutex);
    m_target.JobsProgress(progress);
}

void SerialObserver::RowOutput(int row, const QString& outputPath)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowOutput(row, outputPath);
}

void SerialObserver::ErrorLogChanged(const TErrorLog& log)
{
    const std::lock_guard lock(m_mutex);
    m_target.ErrorLogChanged(log);
}

void SerialObserver::SetErrorWindowTitle(const QString& title)
{
    const std::lock_guard lock(m_mutex);
    m_target.SetErrorWindowTitle(title);
}

void SerialObserver::ShowErrorWindow(bool modal)
{
    const std::lock_guard lock(m_mutex);
    m_target.ShowErrorWindow(modal);
}

void SerialObserver::RunAfterConversionAction(int action)
{
    const std::lock_guard lock(m_mutex);
    m_target.RunAfterConversionAction(action);
}

void SerialObserver::CloseProgram()
{
    const std::lock_guard lock(m_mutex);
    m_target.CloseProgram();
}
