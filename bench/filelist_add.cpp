// Benchmark: 2,000 files added to the file list with no analysis; time and memory per row.
#include "filelist/FileAdder.h"
#include "filelist/FileListModel.h"
#include "process/ConRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>

namespace {

// Reads the resident set size in kB from the VmRSS line of /proc/self/status, e.g. "VmRSS:   12345
// kB" gives 12345; gives 0 when the file cannot be opened or has no such line.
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets the file count; text that is not a number gives 0 through toInt.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    QTemporaryDir dir;
    QStringList names;
    // Each name carries a five-digit zero-padded index (i = 42 gives "clip 00042 with a longer
    // name.flv"); a file that cannot be created or given its 64 bytes ends the run with code 1.
    for (int i = 0; i < count; ++i) {
        names << dir.filePath(
            QStringLiteral("clip %1 with a longer name.flv").arg(i, 5, 10, QLatin1Char('0')));
        QFile f(names.last());
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(64, 'x')) != 64)
            return 1;
    }
    TAddContext ctx; // faNone, Flash video only
    ConRun runner;
    std::atomic_bool stop{false};
    FileListModel model;
    TAddHooks hooks;
    // The lambda captures model, ctx and runner by reference, so they must outlive the AddFiles
    // call.
    hooks.addOne = [&](const QString& f, bool c) { AddToList(model, f, c, ctx, runner, nullptr); };
    // Sampled after the files exist, so the growth counts only what adding the rows takes.
    const long rssBefore = RssKb();
    QElapsedTimer timer;
    timer.start();
    FileAddProcedure(ctx, stop, hooks).AddFiles(names);
    const qint64 ms = timer.elapsed();
    const long rssAfter = RssKb();
    // qMax(1, ...) keeps an empty list from dividing by zero.
    std::printf("rows: %d\ntime: %lld ms (%.1f us per file)\n", model.RowCount(), static_cast<long long>(ms),
                ms * 1000.0 / qMax(1, model.RowCount()));
    std::printf("sizeof(TFileRow): %zu bytes\nRSS growth: %ld KB (%.0f bytes per row incl. path index)\n",
                sizeof(TFileRow), rssAfter - rssBefore,
                (rssAfter - rssBefore) * 1024.0 / qMax(1, model.RowCount()));
    // Exit code 2 reports that the list holds fewer or more rows than files were created.
    return model.RowCount() == count ? 0 : 2;
}
