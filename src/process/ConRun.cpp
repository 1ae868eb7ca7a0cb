// Console runner parts shared by every platform: the CR/LF line rules, hooks and state queries.
#include "ConRun.h"

#include <QCoreApplication>
#include <QDir>

ConRunError::ConRunError(const QString& systemMessage, int errorCode, const QString& path)
    : std::runtime_error(systemMessage.toStdString()), m_errorCode(errorCode), m_path(path)
{
}

bool ConRun::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_pid != 0;
}

qint64 ConRun::ChildPid() const
{
    std::lock_guard lock(m_mutex);
    return m_pid;
}

void ConRun::SetLineHook(TLineHandler hook)
{
    std::lock_guard lock(m_mutex);
    m_lineHook = std::move(hook);
}

void ConRun::SetIdleHook(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_idleHook = std::move(hook);
}

TLineHandler ConRun::LineHook() const
{
    std::lock_guard lock(m_mutex);
    return m_lineHook;
}

std::function<void()> ConRun::IdleHook() const
{
    std::lock_guard lock(m_mutex);
    return m_idleHook;
}

void ConRun::SetDataHook(TDataHandler hook)
{
    std::lock_guard lock(m_mutex);
    m_dataHook = std::move(hook);
}

TDataHandler ConRun::DataHook() const
{
    std::lock_guard lock(m_mutex);
    return m_dataHook;
}

QString ConRun::ResolveWorkDir(const QString& workDir) const
{
    if (!workDir.isEmpty())
        return workDir;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return appDir.isEmpty() ? QDir::rootPath() : appDir;
}

// A line ends at CR; LF only marks that the next line starts a new list line, so a progress
// line ending in a bare CR keeps overwriting one list line.
void ConRun::FeedBytes(TLineState& state, const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        const bool afterCR = state.afterCR;
        state.afterCR = c == '\r';
        if (c == '\n') {
            // Windows tools end a line with CR LF and the CR has delivered it already; POSIX tools
            // end it with LF alone, which must deliver the line itself.
            if (!afterCR)
                DeliverLine(state);
            state.newLine = true;
            continue;
        }
        if (c == '\r') {
            DeliverLine(state);
            continue;
        }
        // A full buffer goes out as a line of its own once more text follows, and the rest goes
        // below it: letting the rest replace the piece would lose 20,480 bytes of output.
        if (state.line.size() >= kLineCap) {
            state.newLine = true;
            DeliverLine(state);
            state.newLine = true;
        }
        state.line.append(c);
    }
}

void ConRun::DeliverLine(TLineState& state)
{
    const QString text = QString::fromUtf8(state.line);
    if (state.list) {
        if (state.newLine || state.list->isEmpty())
            state.list->append(text);
        else
            state.list->last() = text;
    }
    state.newLine = false;
    state.line.resize(0); // keeps the reserved capacity: no allocation per byte
    if (state.callback)
        state.callback(state.pid, text);
    if (state.hook)
        state.hook(state.pid, text);
}
