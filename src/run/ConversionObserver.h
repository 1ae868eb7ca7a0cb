// What the conversion reports to whoever shows it: the desktop windows, the terminal, the tests.
#pragma once

#include "common/Colors.h"
#include "run/ProgressParser.h"

#include <QString>

class TErrorLog;

/// Every call comes on the converting thread, in the order of the conversion's steps. A window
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

    /// The status cell of a row (row index in the list) changed.
    virtual void RowStatus(int row, const QString& status, TColor color)
    {
        (void)row, (void)status, (void)color;
    }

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
