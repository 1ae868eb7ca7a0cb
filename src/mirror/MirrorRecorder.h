// Keeps the mirror's state in step with a conversion: each output claimed, made or failed is
// recorded as it happens, so a run stopped at any moment leaves a state the next run can trust.
#pragma once

#include "mirror/MirrorRecord.h"
#include "run/ConversionObserver.h"

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

class MirrorDatabase;

/// Passes every report on to the observer it is given, recording what concerns the state first.
class MirrorRecorder : public IConversionObserver
{
  public:
    /// sourceOf: absolute source path -> its record to be (ScanMirror's).
    MirrorRecorder(MirrorDatabase& db, QString target, QHash<QString, TMirrorRecord> sourceOf);

    void SetInner(IConversionObserver* inner) { m_inner = inner; }
    /// Called once when the target's file system is full: the run should stop.
    void SetOnDiskFull(std::function<void()> stop) { m_onDiskFull = std::move(stop); }
    bool DiskFull() const { return m_diskFull; }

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
    /// The record of the row's source; null for a row the mirror did not ask for.
    TMirrorRecord* RecordOf(int row);
    QString Relative(const QString& output) const;
    bool TargetFull() const;

    MirrorDatabase& m_db;
    QString m_target;
    QHash<QString, TMirrorRecord> m_sourceOf;
    QHash<int, QString> m_inputOf; // row -> absolute source path
    IConversionObserver* m_inner = nullptr;
    std::function<void()> m_onDiskFull;
    bool m_diskFull = false;
};
