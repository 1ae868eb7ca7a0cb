// What the conversion reports to whoever shows it: the desktop windows, the terminal, the tests.
#pragma once

#include "analysis/FileRow.h"
#include "common/Colors.h"
#include "run/ProgressParser.h"
#include "run/RowOutcome.h"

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

/// Calls come one at a time (the driver serialises them, also while several rows run at once),
/// and for each row in the order of its steps; with one job in the order of the conversion's
/// steps. The calling thread is the converting thread or one of its encoder threads, so a window
/// front end queues them to its own thread; the default bodies ignore a report.
class IConversionObserver
{
  public:
    virtual ~IConversionObserver() = default;

    /// The window's controls are disabled for the conversion / enabled again afterwards.
    virtual void DisableAll() {}
    virtual void EnableAll() {}

    /// The encoder cannot be found: the tool-missing message (already expanded).
    virtual void ShowToolMissing(const QString& text) { (void)text; }
    /// A warning box with the title "Vorcasta" (naming or folder errors).
    virtual void ShowWarning(const QString& text, const QString& title) { (void)text, (void)title; }
    /// The encoder could not be started at all; the system's message.
    virtual void ShowStartFailure(const QString& message) { (void)message; }

    /// The progress window appears / the conversion has ended: the window hides itself when its
    /// "Close after conversion" box is checked.
    virtual void ShowProgressWindow() {}
    virtual void HideProgressWindow() {}
    /// Caption of the progress window's Abort/Close command.
    virtual void SetAbortCaption(const QString& caption) { (void)caption; }
    /// Rows that came while the conversion ran (a feed's), numbered on from the rows it began with.
    virtual void RowsAdded(const QList<TFileRow>& rows) { (void)rows; }
    /// A row's work begins: file counter, input path.
    virtual void ProgressInput(int fileNo, int fileCount, const QString& inputPath)
    {
        (void)fileNo, (void)fileCount, (void)inputPath;
    }
    virtual void ProgressOutput(const QString& outputPath) { (void)outputPath; }
    /// Status label text and colour (colour 0xFFFFFFFF: the normal window text colour).
    virtual void ProgressStatus(const QString& text, TColor color) { (void)text, (void)color; }
    /// Only the colour of the status label changes (its text stays).
    virtual void ProgressStatusColor(TColor color) { (void)color; }
    virtual void ProgressBar(int percent) { (void)percent; }
    /// The time, size, bitrate and speed labels are emptied before a run.
    virtual void ProgressClearValues() {}
    /// One reading of the encoder's progress line (only fields with a value change).
    virtual void ProgressUpdate(const TProgressView& view) { (void)view; }
    /// Application and progress window titles (after the conversion: their plain captions).
    virtual void SetTitles(const QString& appTitle, const QString& windowTitle)
    {
        (void)appTitle, (void)windowTitle;
    }

    /// The status cell of a row (row index in the list) changed; the outcome is what the text
    /// says, for decisions (the text is translated).
    virtual void RowStatus(int row, const QString& status, TColor color, TRowOutcome outcome)
    {
        (void)row, (void)status, (void)color, (void)outcome;
    }
    /// A converted row's doubts about its result (decode errors in the source, a short output),
    /// one log text each; reported just before its status.
    virtual void RowWarnings(int row, const QStringList& warnings) { (void)row, (void)warnings; }
    /// Progress of the whole conversion and of each running row (at every progress reading and
    /// whenever a row starts or ends).
    virtual void JobsProgress(const TJobsProgress& progress) { (void)progress; }

    /// The file a row was converted into, once its run has ended (a numbered name when the first
    /// choice was taken); not reported for skipped rows or in batch-only mode.
    virtual void RowOutput(int row, const QString& outputPath) { (void)row, (void)outputPath; }

    /// The error log changed (cleared or an entry added).
    virtual void ErrorLogChanged(const TErrorLog& log) { (void)log; }
    /// The error window's title changed.
    virtual void SetErrorWindowTitle(const QString& title) { (void)title; }
    /// The error window is shown after the conversion; modal: the unattended run waits for it.
    virtual void ShowErrorWindow(bool modal) { (void)modal; }

    /// After a clean conversion: 1 "Close application", 2 "Close Windows" (power off, then close).
    virtual void RunAfterConversionAction(int action) { (void)action; }
    /// The unattended run ends: the program closes.
    virtual void CloseProgram() {}
};

/// The colour that stands for "the normal window text colour" in ProgressStatus.
inline constexpr TColor kWindowTextColor = 0xFFFFFFFF;
