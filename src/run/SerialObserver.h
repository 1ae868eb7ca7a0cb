// Hands the conversion's reports to an observer one at a time, from whichever thread they come.
#pragma once

#include "run/ConversionObserver.h"

#include <mutex>

/// Several rows convert at once, each on its own thread: the observer still sees one call at a
/// time. Hold() keeps other threads out across several calls (a report built from shared state).
class SerialObserver : public IConversionObserver
{
  public:
    explicit SerialObserver(IConversionObserver& target) : m_target(target) {}

    [[nodiscard]] std::unique_lock<std::recursive_mutex> Hold() { return std::unique_lock(m_mutex); }

    void DisableAll() override;
    void EnableAll() override;
    void ShowToolMissing(const QString& text) override;
    void ShowWarning(const QString& text, const QString& title) override;
    void ShowStartFailure(const QString& message) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void SetAbortCaption(const QString& caption) override;
    void RowsAdded(const QList<TFileRow>& rows) override;
    void ProgressInput(int fileNo, int fileCount, const QString& inputPath) override;
    void ProgressOutput(const QString& outputPath) override;
    void ProgressStatus(const QString& text, TColor color) override;
    void ProgressStatusColor(TColor color) override;
    void ProgressBar(int percent) override;
    void ProgressClearValues() override;
    void ProgressUpdate(const TProgressView& view) override;
    void SetTitles(const QString& appTitle, const QString& windowTitle) override;
    void RowStatus(int row, const QString& status, TColor color, TRowOutcome outcome) override;
    void RowWarnings(int row, const QStringList& warnings) override;
    void JobsProgress(const TJobsProgress& progress) override;
    void RowOutput(int row, const QString& outputPath) override;
    void ErrorLogChanged(const TErrorLog& log) override;
    void SetErrorWindowTitle(const QString& title) override;
    void ShowErrorWindow(bool modal) override;
    void RunAfterConversionAction(int action) override;
    void CloseProgram() override;

  private:
    IConversionObserver& m_target;
    // Recursive: an observer may call back into the driver, which reports again.
    std::recursive_mutex m_mutex;
};
