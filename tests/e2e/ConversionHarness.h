// Shared pieces of the end-to-end conversion tests: a recording observer, rows from real files,
// and an independent look at the outputs with ffprobe.
#pragma once

#include "app/ConversionDisplay.h"
#include "filelist/FileAdder.h"
#include "filelist/RowStatus.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "run/ConversionDriver.h"
#include "run/ConversionObserver.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <functional>

#include "QtPrinters.h"

/// Records the conversion's reports, and what the desktop program would make of them (status
/// words, message boxes, the error window, the after-conversion action).
struct RecordingObserver : IConversionObserver
{
    QStringList events;
    QList<QPair<int, QString>> rowStatuses;
    QStringList warnings;
    QStringList startFailures;
    QString toolMissing;
    int errorWindowShown = 0;
    bool errorWindowModal = false;
    int afterAction = 0;
    bool closed = false;
    std::atomic<int> progressUpdates{0};
    QMap<int, QPair<QString, TRowOutcome>> lastStatus; // the latest report of each row
    QList<int> logChangedRows;
    int maxRunning = 0;
    TJobsProgress lastProgress;
    std::function<void(int fileNo)> onInput;
    std::function<void(const TJobsProgress&)> onJobs;
    /// What the end of a run is judged by: how the program was started, the job's own action.
    const TRunParams* runParams = nullptr;
    int afterConversion = 0;

    void RunProblem(const TRunProblem& problem) override
    {
        switch (problem.kind) {
        case TRunProblemKind::ToolMissing:
            toolMissing = problem.message;
            return;
        case TRunProblemKind::StartFailure:
            startFailures << problem.message;
            return;
        case TRunProblemKind::OutputFolder:
            closed = true;
            if (runParams && runParams->Silent >= 2)
                return;
            break;
        default:
            break;
        }
        warnings << problem.message;
    }
    void RowStarted(const TRowStarted& row) override
    {
        events << QStringLiteral("input %1").arg(row.fileNo);
        if (onInput)
            onInput(row.fileNo);
    }
    void RowProgress(const TRowProgress&) override { ++progressUpdates; }
    void RowFinished(const TRowFinished& row) override
    {
        if (row.batchOnly)
            return;
        static const TAppStrings english;
        const QString status = RowStatusText(row.outcome, row.exitCode, english.Main);
        rowStatuses.append({row.row, status});
        lastStatus.insert(row.row, {status, row.outcome});
    }
    void JobsProgress(const TJobsProgress& progress) override
    {
        maxRunning = std::max(maxRunning, int(progress.running.size()));
        lastProgress = progress;
        if (onJobs)
            onJobs(progress);
    }
    void RunFinished(const TConversionResult& result) override
    {
        const TRunEnd end{result.checkedCount, result.errorCount,   result.aborted,
                          result.abortForced,  result.stoppedEarly, result.batchOnly};
        const TRunEndActions actions =
            DecideRunEnd(end, runParams ? *runParams : TRunParams{}, afterConversion);
        errorWindowShown += actions.showErrorWindow ? 1 : 0;
        errorWindowModal = actions.modal;
        afterAction = actions.afterAction;
        closed = closed || actions.closeProgram;
    }
    /// The latest status text reported for the row; "(not reported)" when none was.
    QString Status(int row) const
    {
        return lastStatus.contains(row) ? lastStatus[row].first : QStringLiteral("(not reported)");
    }
    TRowOutcome Outcome(int row) const
    {
        return lastStatus.contains(row) ? lastStatus[row].second : TRowOutcome::NotStarted;
    }
};

/// A program state as the CLI has it: parameters of the build's program folder, English texts.
struct ConversionRig
{
    TAppParams params;
    TAppStrings strings;
    RecordingObserver observer;
    ConversionDriver driver{params, strings, observer};
    ConRun addRunner;

    ConversionRig();
    /// The rows of one file as adding makes them (full analysis, chapters split), all checked.
    QList<TFileRow> RowsFor(const QStringList& files);
    /// A job for MP3 output into the given folder, no pauses.
    static TConversionJob Mp3JobInto(const QString& folder);
};

/// What ffprobe says of the first audio stream: codec_name, sample_rate, channels, bit_rate,
/// duration (format), and the format's tags.
QMap<QString, QString> ProbeAudio(const QString& file);

/// A stand-in for ffmpeg in dir that logs every run (arguments joined by a unit separator) into log and
/// runs the real program; `analysis` is the shell text run in place of a run that is not an encoder run.
QString WriteLoggingFFmpeg(const QString& dir, const QString& log, const QString& analysis = {});
/// The runs WriteLoggingFFmpeg logged, each as its arguments.
QList<QStringList> LoggedRuns(const QString& log);
