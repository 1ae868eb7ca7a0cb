// The status line is rewritten in place with a carriage return, as ffmpeg itself does; finished
// files are printed above it as they come.
#include "TerminalObserver.h"

#include "JsonResults.h"
#include "job/InputPath.h"
#include "run/TimeLeft.h"

#include <QFileInfo>
#include <cstdio>

TerminalObserver::TerminalObserver(bool statusLine, QList<TFileRow> rows, bool json)
    : m_statusLine(statusLine && !json), m_json(json), m_rows(std::move(rows)), m_out(stdout), m_err(stderr)
{
    m_clock.start();
}

void TerminalObserver::ShowToolMissing(const QString& text)
{
    m_toolMissing = true;
    ClearStatusLine();
    m_err << text << Qt::endl;
}

void TerminalObserver::ShowWarning(const QString& text, const QString&)
{
    ClearStatusLine();
    m_err << text << Qt::endl;
}

void TerminalObserver::ShowStartFailure(const QString& message)
{
    ClearStatusLine();
    m_err << "The encoder could not be started: " << message << Qt::endl;
}

void TerminalObserver::ProgressInput(int, int, const QString&)
{
    if (m_rowStartHook)
        m_rowStartHook();
}

void TerminalObserver::RowStatus(int row, const QString& status, TColor, TRowOutcome outcome)
{
    m_outcomes.insert(row, outcome);
    if (row < 0 || row >= m_rows.size())
        return;
    ClearStatusLine();
    PrintFinished(row, status, outcome);
    DrawStatusLine();
}

void TerminalObserver::PrintFinished(int row, const QString& status, TRowOutcome outcome)
{
    const TFileRow& r = m_rows[row];
    const QString input = ConversionInputPath(r);
    QString output = m_outputs.value(row);
    if (!IsConverted(outcome) || !QFileInfo::exists(output))
        output.clear();
    if (m_json) {
        const qint64 started = m_startedMs.value(row, -1);
        const double seconds = started < 0 ? 0 : (m_clock.elapsed() - started) / 1000.0;
        const TRowResult result{input,
                                IsChapterRow(r) ? r.colChapterNo : -1,
                                r.colChapterTitle,
                                output,
                                outcome,
                                status,
                                m_warnings.value(row),
                                seconds};
        m_out << RowResultJson(result) << Qt::endl;
        return;
    }
    m_out << (status.isEmpty() ? QStringLiteral("OK") : status) << '\t'
          << (IsChapterRow(r) ? input + QStringLiteral(" [chapter %1]").arg(r.colChapterNo) : input);
    if (!output.isEmpty())
        m_out << '\t' << output;
    m_out << Qt::endl;
}

void TerminalObserver::JobsProgress(const TJobsProgress& progress)
{
    m_progress = progress;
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
    m_out << "\r\x1b[K";
    m_out.flush();
    m_lineShown = false;
}

void TerminalObserver::DrawStatusLine()
{
    if (!m_statusLine || !m_progressShown || m_progress.running.isEmpty())
        return;
    QString line = QStringLiteral("[%1/%2] %3% left %4")
                       .arg(m_progress.finished)
                       .arg(m_progress.total)
                       .arg(m_progress.percent, 3)
                       .arg(TimeLeftText(m_progress.secondsLeft));
    for (const TRunningRow& run : std::as_const(m_progress.running)) {
        const QString speed = run.speed.isEmpty() ? QString() : run.speed + QChar(' ');
        line += QStringLiteral(" | %1 %2% %3left %4")
                    .arg(QFileInfo(run.inputPath).fileName())
                    .arg(run.percent)
                    .arg(speed, TimeLeftText(run.secondsLeft));
    }
    // \x1b[K clears what a longer previous line left behind.
    m_out << '\r' << line << "\x1b[K";
    m_out.flush();
    m_lineShown = true;
}
