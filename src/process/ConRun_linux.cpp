// Console runner on POSIX: a vfork-style start with pipes, a poll loop that keeps the idle hook ticking.
#include "ConRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Exit code reported when someone else collected the child's status (SIGCHLD ignored).
constexpr quint32 kStatusLost = 255;

// What the child reports through the error pipe when it cannot become the tool.
enum class TStartStage : int { Setup = 1, WorkDir = 2, Exec = 3 };
struct TStartFailure
{
    TStartStage stage;
    int error;
};

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Keeps pipe ends away from 0..2 so the child's dup2 onto its standard handles never hits the
// same descriptor (which would leave close-on-exec set) when this process runs without them.
bool RaiseFd(int& fd)
{
    if (fd > 2)
        return true;
    const int raised = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (raised < 0)
        return false;
    ::close(fd);
    fd = raised;
    return true;
}

struct TPipe
{
    int read = -1;
    int write = -1;
    ~TPipe()
    {
        CloseFd(read);
        CloseFd(write);
    }
    bool Open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return RaiseFd(read) && RaiseFd(write);
    }
};

[[noreturn]] void FailInChild(int errorPipe, TStartStage stage)
{
    const TStartFailure failure{stage, errno};
    [[maybe_unused]] const ssize_t n = ::write(errorPipe, &failure, sizeof failure);
    ::_exit(127);
}

// Runs between the start of the child and exec, in the parent's memory (see StartChild): only
// async-signal-safe calls, nothing written but the child's own stack and errno.
[[noreturn]] void ExecChild(const char* program, char* const argv[], const char* workDir, int stdIn,
                            int stdOut, int output, int errorPipe, pid_t parent)
{
    // The parent's handlers would run on shared memory: every caught signal goes back to its default
    // before the mask the parent blocked is lifted (the table is the child's own copy).
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action
        {
        };
        if (::sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
            action.sa_handler == SIG_DFL)
            continue;
        action.sa_handler = SIG_DFL;
        action.sa_flags = 0;
        ::sigaction(sig, &action, nullptr);
    }
    // A group of its own keeps a terminal's Ctrl+C away from the tool: the program stops it with
    // "q" instead, as the Abort command does, so the output is finished cleanly.
    ::setpgid(0, 0);
    // The tool must not outlive a program that was killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL); // an ignored SIGPIPE would survive exec
    if (::dup2(stdIn, STDIN_FILENO) < 0 || ::dup2(stdOut, STDOUT_FILENO) < 0 ||
        ::dup2(output, STDERR_FILENO) < 0)
        FailInChild(errorPipe, TStartStage::Setup);
    // Descriptors other threads opened without close-on-exec must not leak into the tool.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (::chdir(workDir) != 0)
        FailInChild(errorPipe, TStartStage::WorkDir);
    ::execve(program, argv, environ);
    FailInChild(errorPipe, TStartStage::Exec);
}

struct TChildStart
{
    const char* program;
    char* const* argv;
    const char* workDir;
    int stdIn;
    int stdOut; // the output pipe too, unless the standard output is data
    int output;
    int errorPipe;
    pid_t parent;
};

int ChildMain(void* arg)
{
    const auto* start = static_cast<const TChildStart*>(arg);
    ExecChild(start->program, start->argv, start->workDir, start->stdIn, start->stdOut, start->output,
              start->errorPipe, start->parent);
}

// Starts the child the way posix_spawn does: sharing this process's memory until its exec, with
// this thread waiting meanwhile. A copy of the page tables (fork) costs milliseconds in a program
// of this size, at every tool start.
pid_t StartChild(TChildStart& start)
{
    constexpr std::size_t kStackSize = 64 * 1024;
    std::vector<char> stack(kStackSize);
    auto top = reinterpret_cast<std::uintptr_t>(stack.data() + stack.size());
    top &= ~std::uintptr_t(15);
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid =
        ::clone(ChildMain, reinterpret_cast<void*>(top), CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return pid;
}

[[noreturn]] void ThrowSystemError(int error, const QString& path)
{
    throw ConRunError(qt_error_string(error), error, path);
}

QString ResolveProgram(const QString& exe)
{
    if (exe.contains(QChar('/')))
        return QFileInfo(exe).absoluteFilePath(); // the child changes folder before exec
    const QString found = exe.isEmpty() ? QString() : QStandardPaths::findExecutable(exe);
    if (found.isEmpty())
        ThrowSystemError(ENOENT, exe);
    return found;
}

quint32 ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return quint32(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return ConRun::kSignalBase + quint32(WTERMSIG(status));
    return kStatusLost;
}

// A child left running (still active after the exit wait, or a hook threw) is collected in the
// background so it does not stay a zombie.
void ReapLater(pid_t pid)
{
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until this program ends, which is harmless.
    }
}

} // namespace

quint32 ConRun::RunConsoleApp(const QString& exe, const QStringList& args, QStringList* outputLines,
                              const TLineHandler& lineCallback, const QString& workDir, int showWindow)
{
    Q_UNUSED(showWindow);
    if (IsRunning())
        ThrowSystemError(EBUSY, exe);

    const QString program = ResolveProgram(exe);
    const QString folder = ResolveWorkDir(workDir);
    const QByteArray programBytes = QFile::encodeName(program);
    const QByteArray folderBytes = QFile::encodeName(folder);
    std::vector<QByteArray> argBytes;
    argBytes.push_back(QFile::encodeName(exe));
    for (const QString& a : args)
        argBytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const TDataHandler onData = DataHook();
    TPipe output, input, errors, data;
    if (!output.Open() || !input.Open() || !errors.Open() || (onData && !data.Open()))
        ThrowSystemError(errno, program);
    // A child that never reads its input must not block a writer on another thread.
    ::fcntl(input.write, F_SETFL, ::fcntl(input.write, F_GETFL) | O_NONBLOCK);

    TChildStart start{programBytes.constData(),
                      argv.data(),
                      folderBytes.constData(),
                      input.read,
                      onData ? data.write : output.write,
                      output.write,
                      errors.write,
                      ::getpid()};
    const pid_t pid = StartChild(start);
    if (pid < 0)
        ThrowSystemError(errno, program);

    CloseFd(output.write);
    CloseFd(data.write);
    CloseFd(input.read);
    CloseFd(errors.write);

    // The error pipe closes on a successful exec; a report means the tool never started.
    TStartFailure failure{};
    ssize_t got;
    while ((got = ::read(errors.read, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (got == ssize_t(sizeof failure)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ThrowSystemError(failure.error, failure.stage == TStartStage::WorkDir ? folder : program);
    }

    {
        std::lock_guard lock(m_mutex);
        m_pid = pid;
        m_reaped = false;
        m_stdIn = input.write;
        input.write = -1; // owned by the run state now
    }
    // Ending the run (also when a hook throws): no descriptors kept, runner idle again.
    struct TRunEnd
    {
        ConRun& runner;
        ~TRunEnd()
        {
            std::lock_guard lock(runner.m_mutex);
            int fd = int(runner.m_stdIn);
            CloseFd(fd);
            runner.m_stdIn = -1;
            if (!runner.m_reaped)
                ReapLater(pid_t(runner.m_pid));
            runner.m_pid = 0;
            runner.m_reaped = false;
        }
    } runEnd{*this};

    TLineState state;
    state.line.reserve(kLineCap);
    state.list = outputLines;
    state.callback = lineCallback;
    state.hook = LineHook();
    state.pid = pid;
    const std::function<void()> idle = IdleHook();
    QElapsedTimer sinceIdle;
    sinceIdle.start();
    const auto tickIdle = [&] {
        if (sinceIdle.elapsed() < kIdlePeriodMs)
            return;
        if (idle)
            idle();
        sinceIdle.restart();
    };
    const auto untilIdle = [&] { return int(qMax<qint64>(0, kIdlePeriodMs - sinceIdle.elapsed())); };

    // Read until every writer of the output pipes is gone: the child and whatever it started.
    QByteArray buffer(kReadSize, Qt::Uninitialized);
    QByteArray dataBuffer(onData ? kDataReadSize : 0, Qt::Uninitialized);
    pollfd fds[2] = {{output.read, POLLIN, 0}, {onData ? data.read : -1, POLLIN, 0}};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const int ready = ::poll(fds, 2, untilIdle());
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; ready > 0 && i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            QByteArray& into = i == 0 ? buffer : dataBuffer;
            const ssize_t n = ::read(fds[i].fd, into.data(), size_t(into.size()));
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                fds[i].fd = -1;
            else if (n > 0 && i == 0)
                FeedBytes(state, into.constData(), n);
            else if (n > 0)
                onData(into.constData(), n);
        }
        tickIdle();
    }

    quint32 exitCode = kStillActive;
    QElapsedTimer waited;
    waited.start();
    std::chrono::microseconds pause{100};
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD)) {
                m_reaped = true;
                exitCode = r == pid ? ExitCodeOf(status) : kStatusLost;
            }
            if (m_reaped)
                break;
        }
        if (waited.elapsed() >= m_exitWaitMs)
            break;
        tickIdle();
        // The output closes as the tool exits: its status is there within a fraction of a
        // millisecond, so the first looks come soon, the later ones every few milliseconds.
        std::this_thread::sleep_for(std::min(pause, std::chrono::microseconds(1000) * (untilIdle() + 1)));
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }

    DeliverLine(state);
    return exitCode;
}

bool ConRun::WriteToStdIn(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::lock_guard lock(m_mutex);
    if (m_pid == 0 || m_stdIn < 0)
        return false;

    // A child that has gone raises SIGPIPE in the writing thread: hold it back and swallow it.
    sigset_t pipeSet, oldMask, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);

    bool ok = true;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(int(m_stdIn), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            if (errno == EPIPE && !wasPending) {
                const timespec zero{0, 0};
                while (::sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
            break;
        }
        done += n;
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return ok;
}

bool ConRun::KillChild()
{
    std::lock_guard lock(m_mutex);
    // Once reaped the pid may belong to another process: never signal it then.
    if (m_pid == 0 || m_reaped)
        return false;
    return ::kill(pid_t(m_pid), SIGKILL) == 0;
}

bool ConRun::KillTree()
{
    std::lock_guard lock(m_mutex);
    if (m_pid == 0 || m_reaped)
        return false;
    // The child leads a process group of its own (see ExecChild), which holds whatever it
    // started; other runs, of the same tool too, are in groups of their own.
    const bool group = ::kill(-pid_t(m_pid), SIGKILL) == 0;
    return ::kill(pid_t(m_pid), SIGKILL) == 0 || group;
}
