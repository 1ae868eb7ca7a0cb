// Ctrl+C, SIGTERM and SIGHUP for the headless tool: taken by a thread of their own at every stage of a run.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

/// Blocks SIGINT, SIGTERM and SIGHUP for the whole process (construct it before any other thread exists,
/// so every thread inherits the mask) and waits for them on a thread of its own. Each signal calls
/// the current stop action, from that thread; the first one is remembered for the exit code.
class StopSignals
{
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// What a signal does from now on (replaces the previous action; empty: nothing). A signal
    /// that came before is acted on at once.
    void SetStopAction(std::function<void()> action);

    bool Stopped() const { return m_signal != 0; }
    /// The shell's code for a program ended by the first signal: 128 + its number (130, 143, 129); 0
    /// when none came.
    int ExitCode() const { return m_signal == 0 ? 0 : 128 + m_signal; }

  private:
    void Watch();

    sigset_t m_set;
    std::atomic_int m_signal{0};
    std::atomic_bool m_quit{false};
    std::mutex m_mutex;
    std::function<void()> m_action;
    std::thread m_thread;
};
