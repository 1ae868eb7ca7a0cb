// Shows a conversion on a terminal: a line per finished file, one updating status line with the
// time left, warnings on the error stream.
#pragma once

#include "TerminalText.h"
#include "analysis/FileRow.h"
#include "lang/AppStrings.h"
#include "run/ConversionObserver.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextStream>
#include <functional>

class TerminalObserver : public IConversionObserver
{
  public:
    struct Counts
    {
        int converted = 0;
        int warnings = 0; ///< of the converted, those that ended with warnings
        int skipped = 0;
        int failed = 0;
        int aborted = 0; ///< stopped by a signal while being converted
        int notReached = 0;
    };

    /// statusLine: keep a status line updated (a terminal, and not silenced). rows: the job's
    /// snapshot (and later RowsAdded), to name the files in the finished lines. json: a finished row is
    /// printed as a JSON object instead of a text line.
    /// texts: the words of the finished lines; silent: the run's -silent level (2 keeps even the
    /// output-folder message back).
    TerminalObserver(bool statusLine, QList<TFileRow> rows, const TMainModuleStrings& texts, int silent,
                     bool json = false);

    void RunStarted(const TRunStarted& run) override { m_progressShown = !run.batchOnly; }
    void RunProblem(const TRunProblem& problem) override;
    void RowsAdded(const QList<TFileRow>& rows) override { m_rows.append(rows); }
    void RowStarted(const TRowStarted& row) override;
    void RowFinished(const TRowFinished& row) override;
    void JobsProgress(const TJobsProgress& progress) override;

    /// Called as each row's work begins (a stop that came before the conversion was under way is
    /// passed on from here).
    void SetRowStartHook(std::function<void()> hook) { m_rowStartHook = std::move(hook); }

    /// The rows are one row of a job file: its JSON objects carry the row's id.
    void SetJobRow(int id) { m_jobRow = id; }
    bool ToolMissing() const { return m_toolMissing; }
    /// The checked rows by outcome; rows that got no status were not reached.
    Counts CountRows() const;
    /// Takes the status line away before the summary.
    void Finish() { ClearStatusLine(); }

  private:
    void PrintFinished(const TRowFinished& row);
    void ClearStatusLine();
    void DrawStatusLine();
    // A name or message as the stream shows it: control characters made visible on a terminal.
    QString ForOut(const QString& text) const { return m_outTerminal ? VisibleControls(text) : text; }
    QString ForErr(const QString& text) const { return m_errTerminal ? VisibleControls(text) : text; }

    const bool m_statusLine;
    const bool m_json;
    const bool m_outTerminal;
    const bool m_errTerminal;
    const TMainModuleStrings& m_texts;
    const int m_silent;
    QList<TFileRow> m_rows;
    bool m_progressShown = false;
    bool m_toolMissing = false;
    bool m_lineShown = false;
    int m_jobRow = 0;
    TJobsProgress m_progress;
    QHash<int, TRowOutcome> m_outcomes;
    QHash<int, qint64> m_startedMs; // when each row was first seen running
    QElapsedTimer m_clock;
    std::function<void()> m_rowStartHook;
    QTextStream m_out;
    QTextStream m_err;
};
