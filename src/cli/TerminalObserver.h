// Shows a conversion on a terminal: one progress line per file, warnings on the error stream.
#pragma once

#include "run/ConversionObserver.h"

#include <QHash>
#include <QString>
#include <QTextStream>
#include <functional>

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
    void RowOutput(int row, const QString& outputPath) override { m_outputs.insert(row, outputPath); }

    /// Called as each row's work begins, on the converting thread (a stop that came before the
    /// conversion was under way is passed on from here).
    void SetRowStartHook(std::function<void()> hook) { m_rowStartHook = std::move(hook); }

    bool ToolMissing() const { return m_toolMissing; }
    /// The file the row was converted into; empty when it was not run.
    QString OutputOf(int row) const { return m_outputs.value(row); }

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
    QHash<int, QString> m_outputs;
    std::function<void()> m_rowStartHook;
    QTextStream m_out;
    QTextStream m_err;
};
