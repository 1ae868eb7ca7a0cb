// The conversion window: the current file's status, paths, time, size, bitrate, speed, time left and
// bar, one line per running file when several convert at once, and the Abort/Close command.
#pragma once

#include "app/Settings.h"
#include "common/Colors.h"
#include "common/StyleColors.h"
#include "run/ConversionObserver.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class TAppStrings;

/// The colour that stands for "the normal window text colour" in ShowStatus.
inline constexpr TColor kWindowTextColor = 0xFFFFFFFF;

class ProgressWindow : public QWidget
{
    Q_OBJECT

  public:
    /// parent: the main window, which the progress window stays above.
    explicit ProgressWindow(QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// The progress bars in a style's colours (the platform's set: the look at start).
    void SetStyleColors(const TStyleColorSet& colors);
    /// The stored width and "Close after conversion".
    void SetValues(const ProgressWindowSettings& settings);
    /// The window's position, width and check box written back.
    void StoreState(ProgressWindowSettings& settings) const;

    /// A new conversion: the display starts empty, one file at a time until several run.
    void StartRun();
    void SetAbortCaption(const QString& caption);
    /// The button's role: Abort while a run goes on, Close after it, in the language of the texts.
    void SetAborting(bool aborting);
    void ShowInput(const QString& inputPath);
    void ShowOutput(const QString& outputPath);
    /// colour kWindowTextColor: the normal window text colour.
    void ShowStatus(const QString& text, TColor color);
    void ShowStatusColor(TColor color);
    void ShowBar(int percent);
    void ClearValues();
    /// One reading of a file's progress line; ignored for the labels while several files run.
    void ShowProgress(const TProgressView& view);
    /// The whole run: the time left; the bar, status and title follow it once more than one file
    /// runs at once, with a line per running file.
    void ShowJobs(const TJobsProgress& progress, const QString& convertingText, const QString& completeText);
    bool CloseAfterConversion() const;
    /// Lines shown for the running files (several at once only).
    int JobLineCount() const;

  Q_SIGNALS:
    /// The Abort/Close command, also a close of the window: the conversion stops, or the window hides.
    void AbortRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* AddRow(QGridLayout* grid, int row, const char* descName, const char* valueName, QLabel*& desc);
    void ClearJobLines();
    void ShowTimeLeft(const TJobsProgress& progress);
    void ShowRunStatus(const TJobsProgress& progress);
    /// The rows of one file's readings, shown while one file converts at a time.
    void ShowSingleFileRows(bool shown);

    QLabel* m_lblStatusDesc = nullptr;
    QLabel* m_lblStatus = nullptr;
    QLabel* m_lblInputFileDesc = nullptr;
    QLabel* m_lblInputFile = nullptr;
    QLabel* m_lblOutputFileDesc = nullptr;
    QLabel* m_lblOutputFile = nullptr;
    QLabel* m_lblTimeDesc = nullptr;
    QLabel* m_lblTime = nullptr;
    QLabel* m_lblSizeDesc = nullptr;
    QLabel* m_lblSize = nullptr;
    QLabel* m_lblBitrateDesc = nullptr;
    QLabel* m_lblBitrate = nullptr;
    QLabel* m_lblSpeedDesc = nullptr;
    QLabel* m_lblSpeed = nullptr;
    QLabel* m_lblTimeLeftDesc = nullptr;
    QLabel* m_lblTimeLeft = nullptr;
    QLabel* m_lblProgress = nullptr;
    QProgressBar* m_pbFile = nullptr;
    QWidget* m_jobs = nullptr;
    QGridLayout* m_jobsGrid = nullptr;
    QCheckBox* m_chCloseAfterConversion = nullptr;
    QPushButton* m_btnAbort = nullptr;
    QString m_barSheet;  // the style's sheet for the bars of the running files, made later
    QString m_abortText; // the button's two captions in the language of the last ApplyTexts
    QString m_closeText;
    QString m_fileLeftText; // captions of the two parts of the time left
    QString m_allLeftText;
    QString m_convertingText; // the run's status while several files convert
    QString m_completeText;
    std::optional<TJobsProgress> m_lastJobs; // shown again in a newly chosen language
    bool m_aborting = false;
    bool m_severalJobs = false;
    bool m_placed = false;
    int m_jobLines = 0;
};
