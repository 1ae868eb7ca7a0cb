// The status line is rewritten in place with a carriage return, as ffmpeg itself does; finished
// files are printed above it as they come.
#include "TerminalObserver.h"

#include "JsonResults.h"
#include "filelist/RowStatus.h"
#include "job/InputPath.h"
#include "run/TimeLeft.h"

#include <QFileInfo>
#include <cstdio>

// JSON output turns the status line off, so carriage-return redraws never mix into the JSON
// objects on stdout. Each stream is tested for a terminal once, and that test decides whether
// names and messages get their control characters escaped.
TerminalObserver::TerminalObserver(bool statusLine, QList<TFileRow> rows, const TMainModuleStrings& texts,
                                   int silent, bool json)
    : m_statusLine(statusLine && !json), m_json(json), m_outTerminal(IsTerminal(stdout)),
      m_errTerminal(IsTerminal(stderr)), m_texts(texts), m_silent(silent), m_rows(std::move(rows)),
      m_out(stdout), m_err(stderr)
{
    // Start times in m_startedMs are offsets from this moment, so a row's seconds run from the
    // first progress report that showed it running.
    m_clock.start();
}

void TerminalObserver::RunProblem(const TRunProblem& problem)
{
    // Level 2 holds back only the output-folder message; every other problem is still printed.
    if (problem.kind == TRunProblemKind::OutputFolder && m_silent >= 2)
        return;
    // The flag is OR-ed, so once the tool has been reported missing, a later problem cannot clear
    // it.
    m_toolMissing = m_toolMissing || problem.kind == TRunProblemKind::ToolMissing;
    // The status line is taken away first, so the message does not run on after it on the same
    // screen row.
    ClearStatusLine();
    if (problem.kind == TRunProblemKind::StartFailure)
        m_err << "The encoder could not be started: ";
    m_err << ForErr(problem.message) << Qt::endl;
}

void TerminalObserver::RowStarted(const TRowStarted&)
{
    if (m_rowStartHook)
        m_rowStartHook();
}

void TerminalObserver::RowFinished(const TRowFinished& row)
{
    // A script run reports no rows as converted; a row that could not go into it failed, and the
    // run's log says why.
    if (row.batchOnly) {
        if (row.outcome == TRowOutcome::Failed)
            m_outcomes.insert(row.row, row.outcome);
        return;
    }
    m_outcomes.insert(row.row, row.outcome);
    // A row outside the known rows has no name to print, but its outcome is kept above.
    if (row.row < 0 || row.row >= m_rows.size())
        return;
    // Clear, print, then redraw: the finished line lands above a fresh status line.
    ClearStatusLine();
    PrintFinished(row);
    DrawStatusLine();
}

void TerminalObserver::PrintFinished(const TRowFinished& finished)
{
    const TFileRow& r = m_rows[finished.row];
    // The list leaves a plain success without words; a line of its own names it.
    const QString status = finished.outcome == TRowOutcome::Ok
                               ? m_texts.OK_Converted
                               : RowStatusText(finished.outcome, finished.exitCode, m_texts);
    const QString input = ConversionInputPath(r);
    QString output = finished.outputPath;
    // The output is named only when the row converted and the file is really on disk.
    if (!IsConverted(finished.outcome) || !QFileInfo::exists(output))
        output.clear();
    if (m_json) {
        const qint64 started = m_startedMs.value(finished.row, -1);
        // For example, a row first seen running at 2500 ms and finished at 14000 ms gives 11.5 s.
        // A row never seen running gives 0.
        const double seconds = started < 0 ? 0 : (m_clock.elapsed() - started) / 1000.0;
        const TRowResult result{input,
                                IsChapterRow(r) ? r.colChapterNo : -1,
                                r.colChapterTitle,
                                output,
                                finished.outcome,
                                status,
                                finished.warnings,
                                seconds,
                                m_jobRow};
        m_out << RowResultJson(result) << Qt::endl;
        return;
    }
    // An empty status text is shown as "OK", so the first column is never blank.
    m_out << (status.isEmpty() ? QStringLiteral("OK") : status) << '\t'
          << ForOut(IsChapterRow(r) ? input + QStringLiteral(" [chapter %1]").arg(r.colChapterNo) : input);
    if (!output.isEmpty())
        m_out << '\t' << ForOut(output);
    m_out << Qt::endl;
}

void TerminalObserver::JobsProgress(const TJobsProgress& progress)
{
    m_progress = progress;
    // Only the first sighting is stored, so later progress reports do not reset a row's start
    // time.
    for (const TRunningRow& run : progress.running)
        if (!m_startedMs.contains(run.row))
            m_startedMs.insert(run.row, m_clock.elapsed());
    DrawStatusLine();
}

TerminalObserver::Counts TerminalObserver::CountRows() const
{
    Counts counts;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].colActive)
            continue;
        // A row without a recorded outcome defaults to NotStarted and goes through the same chain.
        // Each active row lands in exactly one bucket, and warnings are counted apart from that
        // chain.
        const TRowOutcome outcome = m_outcomes.value(row, TRowOutcome::NotStarted);
        counts.warnings += outcome == TRowOutcome::OkWarnings ? 1 : 0;
        if (IsConverted(outcome))
            ++counts.converted;
        else if (outcome == TRowOutcome::Skipped)
            ++counts.skipped;
        else if (outcome == TRowOutcome::Aborted)
            ++counts.aborted;
        else if (IsFailure(outcome))
            ++counts.failed;
        else
            ++counts.notReached;
    }
    return counts;
}

void TerminalObserver::ClearStatusLine()
{
    if (!m_lineShown)
        return;
    // A carriage return and an erase to the end of the line. The flush makes the cleared line
    // visible before anything is written to stderr.
    m_out << "\r\x1b[K";
    m_out.flush();
    m_lineShown = false;
}

void TerminalObserver::DrawStatusLine()
{
    // Nothing is drawn for a silenced or JSON run, a batch-only run, or when no row is running.
    if (!m_statusLine || !m_progressShown || m_progress.running.isEmpty())
        return;
    // The percent is padded to width 3, so 7 shows as "  7" and the line does not jump as the
    // value grows.
    QString line = QStringLiteral("[%1/%2] %3% left %4")
                       .arg(m_progress.finished)
                       .arg(m_progress.total)
                       .arg(m_progress.percent, 3)
                       .arg(TimeLeftText(m_progress.secondsLeft));
    for (const TRunningRow& run : std::as_const(m_progress.running)) {
        // The trailing space is added only with a speed, so a missing speed leaves no double space
        // before "left".
        const QString speed = run.speed.isEmpty() ? QString() : run.speed + QChar(' ');
        line += QStringLiteral(" | %1 %2% %3left %4")
                    .arg(ForOut(QFileInfo(run.inputPath).fileName()))
                    .arg(run.percent)
                    .arg(speed, TimeLeftText(run.secondsLeft));
    }
    // \x1b[K clears what a longer previous line left behind.
    m_out << '\r' << line << "\x1b[K";
    m_out.flush();
    m_lineShown = true;
}
