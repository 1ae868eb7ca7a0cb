// Runs one console tool (ffmpeg, ffprobe, ffplay) as a child process and turns its output into lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>

using TLineHandler = std::function<void(qint64 pid, const QString& line)>;
/// Takes the bytes a tool writes to its standard output when they are data, not lines.
using TDataHandler = std::function<void(const char* data, qsizetype size)>;

/// The tool could not be started. what() is the system's own message (for example the text of
/// ENOENT for a missing program or an unusable working folder).
class ConRunError : public std::runtime_error
{
  public:
    ConRunError(const QString& systemMessage, int errorCode, const QString& path);

    int ErrorCode() const { return m_errorCode; } // errno (POSIX) or the system error number
    QString Path() const { return m_path; }       // the program or working folder concerned

  private:
    int m_errorCode;
    QString m_path;
};

/// One child at a time per instance; RunConsoleApp blocks its thread, the control calls
/// (WriteToStdIn, KillChild, IsRunning, ChildPid) may come from any thread.
class ConRun
{
  public:
    /// The code returned for a child that closed its output but still runs after the exit wait.
    static constexpr quint32 kStillActive = 259;
    /// A child ended by a signal returns kSignalBase + the signal number (SIGKILL -> 137).
    static constexpr quint32 kSignalBase = 128;
    static constexpr int kExitWaitMs = 5000;
    static constexpr qsizetype kLineCap = 20480;
    static constexpr qsizetype kReadSize = 20481;
    static constexpr qsizetype kDataReadSize = 256 * 1024; // decoded audio comes fast

    ConRun() = default;
    ~ConRun() = default;
    ConRun(const ConRun&) = delete;
    ConRun& operator=(const ConRun&) = delete;

    /// Runs exe with args (an argument list, never a shell string), blocking the calling thread.
    /// Output lines of stdout+stderr (one pipe) go into *outputLines (may be null) by the CR/LF rules,
    /// lineCallback (may be empty) and the line hook. workDir empty -> the program's folder.
    /// showWindow is kept for the preview (0 hidden, 5 shown) and ignored on Linux.
    /// Returns the exit code; 259 when the child closed its output but is still running after 5,000 ms;
    /// kSignalBase + signal number when a signal ended it.
    /// Throws ConRunError when the program cannot be started (runner left idle).
    quint32 RunConsoleApp(const QString& exe, const QStringList& args, QStringList* outputLines,
                          const TLineHandler& lineCallback = {}, const QString& workDir = {},
                          int showWindow = 0);
    /// Any thread. Writes the text (callers send "q") to the running child's stdin; false when no
    /// child runs or the write fails (also when the child does not read and its input is full).
    bool WriteToStdIn(const QString& text);
    /// Any thread. Kills the running child (SIGKILL); false when none runs.
    bool KillChild();
    /// Any thread. Kills the running child and everything it started (SIGKILL to its process
    /// group), and nothing else; false when none runs.
    bool KillTree();
    bool IsRunning() const;  // any thread
    qint64 ChildPid() const; // any thread; 0 when idle
    /// Called for every delivered line (the progress monitor's line handler), on the running thread.
    void SetLineHook(TLineHandler hook);
    /// While set, a run's standard output is data: its bytes go to the hook, on the running thread,
    /// and only the standard error is read as lines. Empty: both are lines on one pipe.
    void SetDataHook(TDataHandler hook);
    /// Called on the running thread at least every 50 ms while a child runs, also while it prints
    /// nothing (the abort escalation of the conversion runs from here).
    void SetIdleHook(std::function<void()> hook);
    /// How long to wait for the exit status once the output has ended (tests shorten it).
    void SetExitWaitMs(int ms) { m_exitWaitMs = ms; }

  private:
    static constexpr int kIdlePeriodMs = 40; // below the promised 50 ms, leaving room for jitter

    // Line assembly of one run, shared by every platform's read loop.
    struct TLineState
    {
        QByteArray line;
        bool newLine = true;
        bool afterCR = false; // the previous byte was a CR
        QStringList* list = nullptr;
        TLineHandler callback;
        TLineHandler hook;
        qint64 pid = 0;
    };
    static void FeedBytes(TLineState& state, const char* data, qsizetype size);
    static void DeliverLine(TLineState& state);

    QString ResolveWorkDir(const QString& workDir) const;
    TLineHandler LineHook() const;
    std::function<void()> IdleHook() const;
    TDataHandler DataHook() const;

    mutable std::mutex m_mutex;
    qint64 m_pid = 0;           // set from the start until the run ends
    bool m_reaped = false;      // the child's exit status has been collected (its pid may be reused)
    std::intptr_t m_stdIn = -1; // write end of the child's input (a descriptor or a handle)
    int m_exitWaitMs = kExitWaitMs;
    TLineHandler m_lineHook;
    std::function<void()> m_idleHook;
    TDataHandler m_dataHook;
};
