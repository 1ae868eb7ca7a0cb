// Shared pieces of the end-to-end conversion tests: a recording observer, rows from real files,
// and an independent look at the outputs with ffprobe.
#pragma once

#include "filelist/FileAdder.h"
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

    void ShowToolMissing(const QString& text) override { toolMissing = text; }
    void ShowWarning(const QString& text, const QString&) override { warnings << text; }
    void ShowStartFailure(const QString& message) override { startFailures << message; }
    void ProgressInput(int fileNo, int, const QString&) override
    {
        events << QStringLiteral("input %1").arg(fileNo);
        if (onInput)
            onInput(fileNo);
    }
    void ProgressUpdate(const TProgressView&) override { ++progressUpdates; }
    void RowStatus(int row, const QString& status, TColor, TRowOutcome outcome) override
    {
        rowStatuses.append({row, status});
        lastStatus.insert(row, {status, outcome});
    }
    std::function<void(const TJobsProgress&)> onJobs;

    void JobsProgress(const TJobsProgress& progress) override
    {
        maxRunning = std::max(maxRunning, int(progress.running.size()));
        lastProgress = progress;
        if (onJobs)
            onJobs(progress);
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
    void ShowErrorWindow(bool modal) override
    {
        ++errorWindowShown;
        errorWindowModal = modal;
    }
    void RunAfterConversionAction(int action) override { afterAction = action; }
    void CloseProgram() override { closed = true; }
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
