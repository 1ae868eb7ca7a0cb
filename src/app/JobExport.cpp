// A conversion job made into a job file for GNU parallel.
#include "app/JobExport.h"

#include "app/SettingArgs.h"

#include <QDateTime>

TJobExportProblem PrepareJobExport(TConversionJob& job, const TJobExport& how, QString* option)
{
    QString unused;
    QString& concerned = option ? *option : unused;
    // Album gains need every file measured before any is converted: not something hosts can share.
    if (job.encoder.albumGain && job.encoder.loudness != kLoudnessOff) {
        concerned = QStringLiteral("-albumgain");
        return TJobExportProblem::AlbumMode;
    }
    const RunSettings run{job.encoder, job.output, job.tags, how.splitChapters};
    QStringList settings = SettingArgs(run, job.encoder.autoText);
    settings << (job.verifyOutputs ? QStringLiteral("-verify=on") : QStringLiteral("-verify=off"));
    for (const QString& arg : std::as_const(settings)) {
        if (arg.contains(QChar('\n')) || arg.contains(QChar('\r'))) {
            concerned = arg.section(QChar('='), 0, 0);
            return TJobExportProblem::LineBreak;
        }
    }
    job.batchOnly = true;
    job.jobFile.fileName = how.fileName;
    job.jobFile.program = how.program;
    job.jobFile.settings = settings;
    job.jobFile.exportTime = QDateTime::currentSecsSinceEpoch();
    job.jobFile.relative = how.relative;
    job.jobFile.baseDir = how.baseDir;
    return TJobExportProblem::None;
}
