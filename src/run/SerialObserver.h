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

    void RunStarted(const TRunStarted& run) override;
    void RunProblem(const TRunProblem& problem) override;
    void RowsAdded(const QList<TFileRow>& rows) override;
    void RowStarted(const TRowStarted& row) override;
    void RowWriting(int row, const QString& outputPath) override;
    void RowProgress(const TRowProgress& progress) override;
    void JobsProgress(const TJobsProgress& progress) override;
    void RowFinished(const TRowFinished& row) override;
    void ErrorLogChanged(const TErrorLog& log) override;
    void RunFinished(const TConversionResult& result) override;

  private:
    IConversionObserver& m_target;
    // Recursive: an observer may call back into the driver, which reports again.
    std::recursive_mutex m_mutex;
};
