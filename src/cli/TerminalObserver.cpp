// Progress lines are rewritten in place with a carriage return, as ffmpeg itself does.
#include "TerminalObserver.h"

#include <QFileInfo>
#include <cstdio>

TerminalObserver::TerminalObserver(bool progressLines)
    : m_progressLines(progressLines), m_out(stdout), m_err(stderr)
{
}

void TerminalObserver::ShowToolMissing(const QString& text)
{
    m_toolMissing = true;
    m_err << text << Qt::endl;
}

void TerminalObserver::ShowWarning(const QString& text, const QString&)
{
    PrintProgress(true);
    m_err << text << Qt::endl;
}

void TerminalObserver::ShowStartFailure(const QString& message)
{
    PrintProgress(true);
    m_err << "The encoder could not be started: " << message << Qt::endl;
}

void TerminalObserver::ProgressInput(int fileNo, int fileCount, const QString& inputPath)
{
    if (m_rowStartHook)
        m_rowStartHook();
    PrintProgress(true);
    m_fileNo = fileNo;
    m_fileCount = fileCount;
    m_name = QFileInfo(inputPath).fileName();
    m_percent = 0;
    m_time.clear();
    m_speed.clear();
}

void TerminalObserver::ProgressUpdate(const TProgressView& view)
{
    if (view.Percentage > 0)
        m_percent = view.Percentage;
    if (view.TimeText)
        m_time = *view.TimeText;
    if (view.SpeedText)
        m_speed = *view.SpeedText;
    PrintProgress(false);
}

void TerminalObserver::ProgressStatus(const QString&, TColor color)
{
    // The final status of a row comes in a result colour: the file's line is complete.
    if (color != kWindowTextColor)
        PrintProgress(true);
}

void TerminalObserver::PrintProgress(bool finalLine)
{
    if (!m_progressLines || !m_progressShown || m_fileNo == 0)
        return;
    if (finalLine && !m_lineOpen)
        return;
    const QString line = QStringLiteral("[%1/%2] %3% %4 %5 %6")
                             .arg(m_fileNo)
                             .arg(m_fileCount)
                             .arg(m_percent, 3)
                             .arg(m_time, -24)
                             .arg(m_speed, -8)
                             .arg(m_name);
    // \x1b[K clears what a longer previous line left behind.
    m_out << '\r' << line << "\x1b[K";
    m_lineOpen = !finalLine;
    if (finalLine)
        m_out << '\n';
    m_out.flush();
}
