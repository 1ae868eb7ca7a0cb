// Shows a conversion on a terminal: one progress line per file, warnings on the error stream.
#pragma once

#include "run/ConversionObserver.h"

#include <QString>
#include <QTextStream>

class TerminalObserver : public IConversionObserver
{
  public:
    /// progressLines: show the progress (a terminal, and not silenced).
    explicit TerminalObserver(bool progressLines);

    void ShowToolMissing(const QString& text) override;
    void ShowWarning(const QString& text, const QString& title) override;
    void ShowStartFailure(const QString& message) override;
    void ShowProgressWindow() override { m_progressShown = true; }
    void ProgressInput(int fileNo, int fileCount, const QString& inputPath) override;
    void ProgressUpdate(const TProgressView& view) override;
    void ProgressBar(int percent) override
    {
        if (percent == 100)
            m_percent = 100;
    }
    void ProgressStatus(const QString& text, TColor color) override;

    bool ToolMissing() const { return m_toolMissing; }

  private:
    void PrintProgress(bool finalLine);

    const bool m_progressLines;
    bool m_progressShown = false;
    bool m_toolMissing = false;
    bool m_lineOpen = false;
    int m_fileNo = 0;
    int m_fileCount = 0;
    QString m_name;
    int m_percent = 0;
    QString m_time;
    QString m_speed;
    QTextStream m_out;
    QTextStream m_err;
};
