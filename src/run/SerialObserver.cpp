// Every report passes the one lock on its way to the observer.
#include "run/SerialObserver.h"

void SerialObserver::RunStarted(const TRunStarted& run)
{
    // The lock is held for the whole call into the target, so the target sees one report at a time
    // from any thread, and a slow target holds up every other reporting thread.
    const std::lock_guard lock(m_mutex);
    m_target.RunStarted(run);
}

void SerialObserver::RunProblem(const TRunProblem& problem)
{
    const std::lock_guard lock(m_mutex);
    m_target.RunProblem(problem);
}

void SerialObserver::RowsAdded(const QList<TFileRow>& rows)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowsAdded(rows);
}

void SerialObserver::RowStarted(const TRowStarted& row)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowStarted(row);
}

void SerialObserver::RowWriting(int row, const QString& outputPath)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowWriting(row, outputPath);
}

void SerialObserver::RowProgress(const TRowProgress& progress)
{
    // Progress from many row threads queues on the same lock as every other report.
    const std::lock_guard lock(m_mutex);
    m_target.RowProgress(progress);
}

void SerialObserver::JobsProgress(const TJobsProgress& progress)
{
    const std::lock_guard lock(m_mutex);
    m_target.JobsProgress(progress);
}

void SerialObserver::RowFinished(const TRowFinished& row)
{
    const std::lock_guard lock(m_mutex);
    m_target.RowFinished(row);
}

void SerialObserver::ErrorLogChanged(const TErrorLog& log)
{
    const std::lock_guard lock(m_mutex);
    m_target.ErrorLogChanged(log);
}

void SerialObserver::RunFinished(const TConversionResult& result)
{
    // The final report waits for any report still being forwarded.
    const std::lock_guard lock(m_mutex);
    m_target.RunFinished(result);
}
