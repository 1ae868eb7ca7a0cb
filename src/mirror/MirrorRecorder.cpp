// Keeps the mirror's state in step with a conversion: each output claimed, made or failed is
// recorded as it happens, so a run stopped at any moment leaves a state the next run can trust.
#include "mirror/MirrorRecorder.h"

#include "mirror/MirrorDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Below this the encoders cannot finish a file: the rest of the run would only fail one by one.
constexpr qint64 kFullBelowBytes = 1024 * 1024;

} // namespace

MirrorRecorder::MirrorRecorder(MirrorDatabase& db, QString target, QHash<QString, TMirrorRecord> sourceOf)
    : m_db(db), m_target(std::move(target)), m_sourceOf(std::move(sourceOf))
{
}

TMirrorRecord* MirrorRecorder::RecordOf(int row)
{
    const auto input = m_inputOf.constFind(row);
    if (input == m_inputOf.cend())
        return nullptr;
    const auto found = m_sourceOf.find(*input);
    return found == m_sourceOf.end() ? nullptr : &*found;
}

QString MirrorRecorder::Relative(const QString& output) const
{
    const QString clean = QDir::cleanPath(output);
    return clean.startsWith(m_target + QChar('/')) ? clean.mid(m_target.size() + 1) : QString();
}

bool MirrorRecorder::TargetFull() const
{
    QStorageInfo storage(m_target);
    storage.refresh();
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kFullBelowBytes;
}

void MirrorRecorder::RunStarted(const TRunStarted& run)
{
    if (m_inner)
        m_inner->RunStarted(run);
}

void MirrorRecorder::RunProblem(const TRunProblem& problem)
{
    // No output could even be claimed: the run stops by itself; the reason is told once.
    if (problem.kind == TRunProblemKind::OutputNotWritable && !m_diskFull && TargetFull())
        m_diskFull = true;
    if (m_inner)
        m_inner->RunProblem(problem);
}

void MirrorRecorder::RowsAdded(const QList<TFileRow>& rows)
{
    if (m_inner)
        m_inner->RowsAdded(rows);
}

void MirrorRecorder::RowStarted(const TRowStarted& row)
{
    m_inputOf.insert(row.row, QDir::cleanPath(QFileInfo(row.inputPath).absoluteFilePath()));
    if (m_inner)
        m_inner->RowStarted(row);
}

void MirrorRecorder::RowWriting(int row, const QString& outputPath)
{
    if (TMirrorRecord* record = RecordOf(row)) {
        // Recorded before the encoder writes: a stop from here on leaves either nothing under this
        // name, the empty claim, or the whole file, and the next run tells them apart.
        record->output = Relative(outputPath);
        record->outcome = TMirrorOutcome::Pending;
        record->started = QDateTime::currentMSecsSinceEpoch();
        m_db.Put(*record);
    }
    if (m_inner)
        m_inner->RowWriting(row, outputPath);
}

void MirrorRecorder::RowProgress(const TRowProgress& progress)
{
    if (m_inner)
        m_inner->RowProgress(progress);
}

void MirrorRecorder::JobsProgress(const TJobsProgress& progress)
{
    if (m_inner)
        m_inner->JobsProgress(progress);
}

void MirrorRecorder::RowFinished(const TRowFinished& row)
{
    if (TMirrorRecord* record = RecordOf(row.row)) {
        switch (row.outcome) {
        case TRowOutcome::Ok:
        case TRowOutcome::OkRenamed:
        case TRowOutcome::OkOverwritten:
        case TRowOutcome::OkWarnings:
            record->output = Relative(row.outputPath);
            record->outcome = TMirrorOutcome::Done;
            m_db.Put(*record);
            break;
        case TRowOutcome::Failed:
        case TRowOutcome::Skipped:
            record->output.clear();
            record->outcome = TMirrorOutcome::Failed;
            m_db.Put(*record);
            break;
        case TRowOutcome::NotStarted:
        case TRowOutcome::Aborted:
            break; // the record stays as it was: the next run looks again
        }
        if (row.outcome == TRowOutcome::Failed && !m_diskFull && TargetFull()) {
            m_diskFull = true;
            if (m_onDiskFull)
                m_onDiskFull();
        }
    }
    if (m_inner)
        m_inner->RowFinished(row);
}

void MirrorRecorder::ErrorLogChanged(const TErrorLog& log)
{
    if (m_inner)
        m_inner->ErrorLogChanged(log);
}

void MirrorRecorder::RunFinished(const TConversionResult& result)
{
    if (m_inner)
        m_inner->RunFinished(result);
}
