// The handler only writes the signal's number into a socket pair (all a handler may safely do);
// the window thread reads it through a socket notifier.
#include "gui/ExitSignals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::array<int, 2> g_pair{-1, -1};
constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &number, 1);
}

} // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair.data()) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pair[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ExitSignals::Read);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

ExitSignals::~ExitSignals()
{
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    m_notifier.reset();
    for (int& fd : g_pair)
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
}

void ExitSignals::Read()
{
    unsigned char number = 0;
    if (::read(g_pair[1], &number, 1) == 1)
        Q_EMIT Received(number);
}
