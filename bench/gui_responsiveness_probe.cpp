// Probe of bench/gui_responsiveness.sh: the desktop program on a program folder of its own, its
// window shown, and a 10 ms timer on the window's thread; while one piece of work runs it records
// the longest gap between two ticks, the longest time the window could not answer.
// Usage: gui_responsiveness_probe PHASE PROGRAM_DIR MEDIA_DIR
#include "gui/ConversionController.h"
#include "gui/DesktopApp.h"
#include "gui/FileAddController.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kTickMs = 10;
constexpr double kTargetMs = 100.0;

// CPU time of the calling thread: the part of a gap the window's thread spent working, as opposed
// to waiting for a processor that other programs held.
qint64 ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

/// Starts the work on the program and calls done once it has ended.
using PhaseStart = std::function<void(DesktopApp& app, const QStringList& files, std::function<void()> done)>;

struct Phase
{
    const char* name;
    PhaseStart prepare; // runs before the measurement; may be empty
    PhaseStart start;
};

void AddFiles(DesktopApp& app, const QStringList& files, std::function<void()> done)
{
    QObject::connect(&app.Adder(), &FileAddController::Idle, &app.Window(), [done] { done(); });
    app.Adder().AddFiles(files);
}

// The checked rows converted the way the Convert command does it, on every core.
void Convert(DesktopApp& app, const QStringList&, std::function<void()> done)
{
    QObject::connect(&app.Converter(), &ConversionController::Finished, &app.Window(), [done] { done(); });
    app.Converter().Convert();
}

const Phase kPhases[] = {{"add", {}, AddFiles}, {"convert", AddFiles, Convert}};

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc < 4) {
        std::fputs("usage: gui_responsiveness_probe PHASE PROGRAM_DIR MEDIA_DIR\n", stderr);
        return 2;
    }
    const QString phaseName = QString::fromLocal8Bit(argv[1]);
    const Phase* phase = nullptr;
    for (const Phase& p : kPhases)
        if (phaseName == QLatin1String(p.name))
            phase = &p;
    if (!phase) {
        std::fprintf(stderr, "unknown phase %s\n", argv[1]);
        return 2;
    }
    const QDir media(QString::fromLocal8Bit(argv[3]));
    QStringList files;
    for (const QString& name : media.entryList(QDir::Files, QDir::Name))
        files << media.absoluteFilePath(name);

    StartUpEnv env;
    env.appDir = QString::fromLocal8Bit(argv[2]);
    DesktopApp app(env);
    app.Window().show();
    QCoreApplication::processEvents();

    qint64 longestGap = 0;
    qint64 longestBusy = 0;
    qint64 cpuAtTick = 0;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 cpu = ThreadCpuMs();
        longestGap = std::max(longestGap, sinceTick.elapsed());
        longestBusy = std::max(longestBusy, cpu - cpuAtTick);
        cpuAtTick = cpu;
        sinceTick.restart();
    });

    if (phase->prepare) {
        QEventLoop ready;
        phase->prepare(app, files, [&ready] { ready.quit(); });
        ready.exec();
    }
    QEventLoop loop;
    total.start();
    sinceTick.start();
    cpuAtTick = ThreadCpuMs();
    ticks.start();
    phase->start(app, files, [&loop] { loop.quit(); });
    loop.exec();
    ticks.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());

    std::printf("%s: %lld files, %lld rows, %.1f s\n"
                "  longest block of the window's event loop: %lld ms (ratio to the %.0f ms target: %.2f)\n"
                "  most processor time the window's thread used between two ticks: %lld ms (ratio: %.2f); the rest "
                "of a block is waiting for a processor other programs held\n",
                phase->name, static_cast<long long>(files.size()),
                static_cast<long long>(app.Model().RowCount()), total.elapsed() / 1000.0,
                static_cast<long long>(longestGap), kTargetMs, longestGap / kTargetMs,
                static_cast<long long>(longestBusy), longestBusy / kTargetMs);
    return 0;
}
