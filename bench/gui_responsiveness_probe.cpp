// Probe of bench/gui_responsiveness.sh: the desktop program on a program folder of its own, its
// window shown, and a 10 ms timer on the window's thread; while one piece of work runs it records
// the longest gap between two ticks, the longest time the window could not answer.
// Usage: gui_responsiveness_probe PHASE PROGRAM_DIR MEDIA_DIR
//        gui_responsiveness_probe commands PROGRAM_DIR ROWS   (rows made up, then every list command)
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"
#include "gui/DesktopApp.h"
#include "gui/FileAddController.h"
#include "windows/FileListView.h"
#include "windows/MainActions.h"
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

// The longest gap between two ticks of a 10 ms timer while one step runs and the window settles.
struct Block
{
    qint64 gapMs = 0;
    qint64 busyMs = 0;
};

Block MeasureStep(const std::function<void(std::function<void()> done)>& step)
{
    Block block;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 cpuAtTick = ThreadCpuMs();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 cpu = ThreadCpuMs();
        block.gapMs = std::max(block.gapMs, sinceTick.elapsed());
        block.busyMs = std::max(block.busyMs, cpu - cpuAtTick);
        cpuAtTick = cpu;
        sinceTick.restart();
    });
    sinceTick.start();
    ticks.start();
    // Started from the event loop as a click would be; 300 ms more let queued work and painting run.
    QTimer::singleShot(0, [&] { step([&loop] { QTimer::singleShot(300, &loop, &QEventLoop::quit); }); });
    loop.exec();
    block.gapMs = std::max(block.gapMs, sinceTick.elapsed());
    return block;
}

TFileRow MadeUpRow(int i)
{
    TFileRow row;
    row.colActive = true;
    row.colFileName = QStringLiteral("clip %1 with a longer name.flv").arg(i, 6, 10, QChar('0'));
    row.colDirectory = QStringLiteral("/media/user/recordings/%1").arg(i / 1000);
    row.colFullFileName = row.colDirectory + QChar('/') + row.colFileName;
    row.colSize = 2140000 + i;
    row.colDuration = 2000 + i % 997;
    row.colAudioBitrate = 128;
    row.colAudioCodec = QStringLiteral("MPEG Audio");
    row.colAudio = QStringLiteral("MPEG Audio, 44100 Hz, 1 ch, 128 kb/s");
    row.colVideo = QStringLiteral("AVC, 160x120, 15 fps");
    row.colStatus = QStringLiteral("Ready");
    return row;
}

// Rows handed to the list in batches the way the adding worker hands them over, then the list
// commands one after another on every row.
int RunListCommands(DesktopApp& app, int rowCount)
{
    MainWindow& w = app.Window();
    FileListModel& model = app.Model();
    const auto trigger = [&w](const char* name) {
        return [&w, name](std::function<void()> done) {
            w.Actions().ByName(QString::fromLatin1(name))->trigger();
            done();
        };
    };
    struct Step
    {
        const char* name;
        std::function<void(std::function<void()>)> run;
    };
    const Step steps[] = {
        {"adding (batches of 500 rows)",
         [&](std::function<void()> done) {
             auto next = std::make_shared<std::function<void()>>();
             *next = [&, next, done] {
                 std::vector<TFileRow> batch;
                 for (int i = model.RowCount(); i < std::min(rowCount, model.RowCount() + 500); ++i)
                     batch.push_back(MadeUpRow(i));
                 model.AppendRows(batch);
                 model.RenumNg();
                 if (model.RowCount() < rowCount)
                     QTimer::singleShot(0, *next);
                 else
                     done();
             };
             (*next)();
         }},
        {"Select all",
         [&](std::function<void()> done) {
             w.FileList()->selectAll();
             done();
         }},
        {"Uncheck all", trigger("actUncheckAll")},
        {"Check all", trigger("actCheckAll")},
        {"Uncheck selected", trigger("actUncheckSelected")},
        {"Check selected", trigger("actCheckSelected")},
        {"Invert", trigger("actInvertSelection")},
        {"Invert again", trigger("actInvertSelection")},
        {"Remove checked (every other row)",
         [&](std::function<void()> done) {
             model.SetCheckedWhere([](int i, const TFileRow&) { return i % 2 == 0; });
             QCoreApplication::processEvents();
             w.Actions().ByName(QStringLiteral("actRemoveChecked"))->trigger();
             done();
         }},
    };
    double worst = 0;
    for (const Step& step : steps) {
        const Block b = MeasureStep(step.run);
        worst = std::max(worst, double(b.gapMs));
        std::printf(
            "  %-34s longest block %6lld ms (thread busy %6lld ms), ratio to %.0f ms: %.2f; rows now %d\n",
            step.name, static_cast<long long>(b.gapMs), static_cast<long long>(b.busyMs), kTargetMs,
            b.gapMs / kTargetMs, model.RowCount());
        std::fflush(stdout);
    }
    std::printf("commands on %d rows: longest block %.0f ms (ratio to the %.0f ms target: %.2f)\n", rowCount,
                worst, kTargetMs, worst / kTargetMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc < 4) {
        std::fputs("usage: gui_responsiveness_probe PHASE PROGRAM_DIR MEDIA_DIR\n", stderr);
        return 2;
    }
    const QString phaseName = QString::fromLocal8Bit(argv[1]);
    if (phaseName == QLatin1String("commands")) {
        StartUpEnv env;
        env.appDir = QString::fromLocal8Bit(argv[2]);
        DesktopApp app(env);
        app.Window().show();
        QCoreApplication::processEvents();
        return RunListCommands(app, QString::fromLocal8Bit(argv[3]).toInt());
    }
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

    std::printf(
        "%s: %lld files, %lld rows, %.1f s\n"
        "  longest block of the window's event loop: %lld ms (ratio to the %.0f ms target: %.2f)\n"
        "  most processor time the window's thread used between two ticks: %lld ms (ratio: %.2f); the rest "
        "of a block is waiting for a processor other programs held\n",
        phase->name, static_cast<long long>(files.size()), static_cast<long long>(app.Model().RowCount()),
        total.elapsed() / 1000.0, static_cast<long long>(longestGap), kTargetMs, longestGap / kTargetMs,
        static_cast<long long>(longestBusy), longestBusy / kTargetMs);
    return 0;
}
