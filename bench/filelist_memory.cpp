// Benchmark: memory and closing time of a long list of analysed rows, added from a folder and from a
// list file, against the same rows added without analysis (the reference measured in the same run).
#include "filelist/FileAddWorker.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

long RssKb()
{
    if (qEnvironmentVariableIsSet("BENCH_TRIM"))
        malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Measured
{
    int rows = 0;
    double kbPerRow = 0;
    double closeMsPerRow = 0;
};

// Adds through the worker, as the window does, and measures what the rows hold and how long they
// take to go.
Measured Add(TFileAnalysis mode, const std::function<void(FileAddWorker&)>& command)
{
    TAppParams params;
    InitAppParams(params, QCoreApplication::applicationDirPath());
    params.FileAnalysis = mode;
    params.SplitChapters = true;
    params.AcceptAllMediaFiles = true;
    const TAddContext ctx = MakeAddContext(params, TAppStrings());
    std::atomic_bool stop{false};
    auto model = std::make_unique<FileListModel>();
    QThread thread;
    thread.start();
    const long before = RssKb();
    {
        auto* worker = new FileAddWorker(ctx, stop);
        worker->moveToThread(&thread);
        QEventLoop loop;
        QObject::connect(worker, &FileAddWorker::BatchReady, &loop,
                         [&model](const QList<TPreparedFile>& batch) {
                             for (const TPreparedFile& file : batch)
                                 AppendPreparedFile(*model, nullptr, file);
                         });
        QObject::connect(worker, &FileAddWorker::Finished, &loop, &QEventLoop::quit);
        QMetaObject::invokeMethod(worker, [worker, &command] { command(*worker); });
        loop.exec();
        QMetaObject::invokeMethod(worker, &QObject::deleteLater);
    }
    thread.quit();
    thread.wait();
    Measured m;
    m.rows = model->RowCount();
    m.kbPerRow = m.rows ? double(RssKb() - before) / m.rows : 0;
    QElapsedTimer timer;
    timer.start();
    model.reset();
    m.closeMsPerRow = m.rows ? timer.nsecsElapsed() / 1e6 / m.rows : 0;
    return m;
}

void Print(const char* what, const Measured& m, const Measured& reference)
{
    std::printf("%-32s %6d rows  %6.2f KB/row (%5.0f MB per 100,000)  close %6.1f ms per 100,000  "
                "memory ratio to unanalysed %.2f\n",
                what, m.rows, m.kbPerRow, m.kbPerRow * 100000 / 1024, m.closeMsPerRow * 100000,
                reference.kbPerRow > 0 ? m.kbPerRow / reference.kbPerRow : 0);
}

// Each measure runs in a process of its own: a heap that grew for one would hide the next one's
// growth, and the first analysis loads the MediaInfo library.
Measured MeasureIn(const QString& self, const char* mode, const QString& folder)
{
    QProcess child;
    child.start(self, {QStringLiteral("--one"), QString::fromLatin1(mode), folder});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    Measured m;
    if (parts.size() == 3) {
        m.rows = parts[0].toInt();
        m.kbPerRow = parts[1].toDouble();
        m.closeMsPerRow = parts[2].toDouble();
    }
    return m;
}

int MeasureHere(const QString& mode, const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        names << folder + QLatin1Char('/') + name;
    const QString lst = QDir::temp().filePath(QStringLiteral("filelist_memory_bench_%1.lst").arg(getpid()));
    if (!WriteFileList(lst, names))
        return 1;
    const TFileAnalysis analysis = mode == QLatin1String("bare") ? faNone : faFull;
    // Warm-up: the libraries an analysis loads are not the rows' memory.
    Add(analysis, [&](FileAddWorker& w) { w.RunAddFiles(names.first(1)); });
    const Measured m = mode == QLatin1String("list")
                           ? Add(analysis, [&](FileAddWorker& w) { w.RunLoadFileList(lst); })
                           : Add(analysis, [&](FileAddWorker& w) { w.RunAddFolder(folder); });
    QFile::remove(lst);
    std::printf("%d %f %f\n", m.rows, m.kbPerRow, m.closeMsPerRow);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--one"))
        return MeasureHere(args[2], QDir(args[3]).absolutePath());
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s FOLDER-OF-MEDIA\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const Measured bare = MeasureIn(args[0], "bare", folder);
    Print("unanalysed (reference)", bare, bare);
    Print("analysed, from a list file", MeasureIn(args[0], "list", folder), bare);
    Print("analysed, from Add folder", MeasureIn(args[0], "folder", folder), bare);
    return 0;
}
