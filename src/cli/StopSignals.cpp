// The stop signals are waited for with sigtimedwait; the watcher's own end comes as one of them, sent
// to its thread alone, so a finished run does not wait out the watcher's tick before it exits.
#include "StopSignals.h"

#include <pthread.h>

StopSignals::StopSignals()
{
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGTERM);
    // A closed terminal or ssh session: the run cannot be watched any more, so it ends the same way.
    sigaddset(&m_set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    m_thread = std::thread([this] { Watch(); });
}

StopSignals::~StopSignals()
{
    m_quit = true;
    pthread_kill(m_thread.native_handle(), SIGTERM);
    m_thread.join();
}

void StopSignals::SetStopAction(std::function<void()> action)
{
    const std::lock_guard lock(m_mutex);
    m_action = std::move(action);
    if (m_signal != 0 && m_action)
        m_action();
}

void StopSignals::Watch()
{
    const timespec tick{0, 50 * 1000 * 1000};
    while (!m_quit) {
        const int signal = sigtimedwait(&m_set, nullptr, &tick);
        if (signal <= 0 || m_quit)
            continue;
        // With the session gone, what is still printed has no reader: a write must fail quietly
        // instead of ending the tool before it has cleaned up.
        if (signal == SIGHUP)
            ::signal(SIGPIPE, SIG_IGN);
        int none = 0;
        m_signal.compare_exchange_strong(none, signal);
        const std::lock_guard lock(m_mutex);
        if (m_action)
            m_action();
    }
}
