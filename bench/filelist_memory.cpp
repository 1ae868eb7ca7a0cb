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
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

long RssKb()
{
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER-OF-MEDIA\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        names << folder + QLatin1Char('/') + name;
    const QString lst = QDir::temp().filePath(QStringLiteral("filelist_memory_bench.lst"));
    if (!WriteFileList(lst, names))
        return 1;
    // Each measure in a process of its own would be cleaner; the order below keeps the heap's
    // growth from favouring the later ones (the reference first, the largest last).
    const Measured bare = Add(faNone, [&](FileAddWorker& w) { w.RunAddFolder(folder); });
    const Measured fromList = Add(faFull, [&](FileAddWorker& w) { w.RunLoadFileList(lst); });
    const Measured fromFolder = Add(faFull, [&](FileAddWorker& w) { w.RunAddFolder(folder); });
    Print("unanalysed (reference)", bare, bare);
    Print("analysed, from a list file", fromList, bare);
    Print("analysed, from Add folder", fromFolder, bare);
    QFile::remove(lst);
    return 0;
}
