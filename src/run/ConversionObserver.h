// What a conversion reports as it happens: the run, its rows and their outcomes. Whoever shows it (the
// desktop windows, the terminal, the tests) decides what that means on screen.
#pragma once

#include "analysis/FileRow.h"
#include "run/ProgressParser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TErrorLog;

/// One row being converted right now.
struct TRunningRow
{
    int row = -1;   ///< row index in the list
    int fileNo = 0; ///< its place among the checked rows, from 1
    QString inputPath;
    int percent = 0;
    QString speed;                     ///< as ffmpeg shows it ("2.5x"); empty before its first reading
    std::optional<double> secondsLeft; ///< its time left; none until it is known
};

/// The whole conversion at one moment: overall progress by duration, and every running row.
struct TJobsProgress
{
    int percent = 0; ///< 0..100 over the summed durations of the checked rows
    int finished = 0;
    int total = 0;
    QList<TRunningRow> running;        ///< in row order
    std::optional<double> secondsLeft; ///< time left of the whole run; none until it is known
};

/// The rows are there and the conversion goes ahead.
struct TRunStarted
{
    int checkedCount = 0;
    int pendingFiles = 0; ///< files still being analysed, whose rows come later
    bool batchOnly = false;
};

/// Why a run stops before its end, or could not begin.
enum class TRunProblemKind {
    ToolMissing,       ///< no encoder was found
    InvalidSettings,   ///< the settings give no command (a number out of range, an unusable cover)
    OutputFolder,      ///< the output folder cannot be used: the unattended program ends
    OutputNotWritable, ///< an output's folder cannot be made, or no free name is left
    StartFailure,      ///< a tool could not be started at all
    ScriptNotWritten,  ///< the script file could not be saved
};

struct TRunProblem
{
    TRunProblemKind kind = TRunProblemKind::StartFailure;
    QString message; ///< what happened, for the user (already expanded)
};

/// A row's work begins: its file is analysed, then measured or converted.
struct TRowStarted
{
    int row = -1;
    int fileNo = 0; ///< among the checked rows, from 1
    int fileCount = 0;
    QString inputPath;
    bool measuring = false; ///< album normalising's first round only reads the file
};

/// One reading of a row's encoder progress: the values read, and what they count against.
struct TRowProgress
{
    int row = -1;
    TProgressCounters counters;
    TProgressView view; ///< values only; the texts are the front end's (ComposeProgressTexts)
    bool measuring() const { return counters.Pass < counters.Passes; }
};

/// How a row ended.
struct TRowFinished
{
    int row = -1;
    TRowOutcome outcome = TRowOutcome::NotStarted;
    quint32 exitCode = 0; ///< the encoder's, when it failed with one
    QString outputPath;   ///< the file written (a numbered name when the first choice was taken)
    QStringList warnings; ///< doubts about a kept result, one log text each
    bool batchOnly = false;
};

/// How a conversion ended.
struct TConversionResult
{
    int checkedCount = 0;
    int errorCount = 0;
    bool aborted = false;
    bool abortForced = false;  ///< the encoders were ended by force
    bool stoppedEarly = false; // missing encoder, naming/folder error, invalid settings, start failure
    bool scriptWritten = false;
    bool batchOnly = false;
};

/// Calls come one at a time (the driver serialises them, also while several rows run at once),
/// and for each row in the order of its steps. The calling thread is the converting thread or one
/// of its encoder threads, so a window front end queues them to its own thread; the default bodies
/// ignore a report.
class IConversionObserver
{
  public:
    virtual ~IConversionObserver() = default;

    virtual void RunStarted(const TRunStarted& run) { (void)run; }
    /// The run stops (or cannot begin); RunFinished follows.
    virtual void RunProblem(const TRunProblem& problem) { (void)problem; }
    /// Rows that came while the conversion ran (a feed's), numbered on from the rows it began with.
    virtual void RowsAdded(const QList<TFileRow>& rows) { (void)rows; }
    virtual void RowStarted(const TRowStarted& row) { (void)row; }
    /// The row's output is named and its encoder is about to run.
    virtual void RowWriting(int row, const QString& outputPath) { (void)row, (void)outputPath; }
    virtual void RowProgress(const TRowProgress& progress) { (void)progress; }
    /// Progress of the whole conversion and of each running row (at every progress reading and
    /// whenever a row starts or ends).
    virtual void JobsProgress(const TJobsProgress& progress) { (void)progress; }
    virtual void RowFinished(const TRowFinished& row) { (void)row; }
    /// The error log changed (cleared or an entry added).
    virtual void ErrorLogChanged(const TErrorLog& log) { (void)log; }
    /// The conversion has ended, the way the result says; nothing more is reported.
    virtual void RunFinished(const TConversionResult& result) { (void)result; }
};
