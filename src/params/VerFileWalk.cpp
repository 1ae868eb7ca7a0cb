// The version-file walk's order: folders breadth-first, then sorted by name ignoring case.
#include "params/VerFileWalk.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Folder
{
    QString path;
    QStringList verFiles;
};

// Reading a folder is mostly the system's own work, which runs on every core at once: a level of a
// crowded parent is shared out among threads, a level of a few folders is read where it is.
constexpr qsizetype kFoldersPerThread = 128;

/// The folders [from, to) of the list, read in any order and handed back in list order.
std::vector<VerFolderEntries> ReadFolders(const QList<Folder>& folders, qsizetype from, qsizetype to,
                                          bool withSubFolders)
{
    std::vector<VerFolderEntries> read(size_t(to - from));
    std::atomic<qsizetype> next = from;
    const auto readOn = [&] {
        for (qsizetype i = next++; i < to; i = next++)
            read[size_t(i - from)] = ReadVerFolder(folders[i].path, withSubFolders);
    };
    const qsizetype threads =
        std::clamp<qsizetype>((to - from) / kFoldersPerThread, 1, QThread::idealThreadCount());
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(readOn);
        } catch (const std::system_error&) {
            break; // no thread to spare: the threads there are read the rest
        }
    }
    readOn();
    for (std::thread& helper : helpers)
        helper.join();
    return read;
}

} // namespace

QStringList ListVerFiles(const QString& startDir, int depth)
{
    QList<Folder> folders{{startDir, {}}};
    qsizetype levelStart = 0;
    for (int level = 0; level <= depth; ++level) {
        const qsizetype levelEnd = folders.size();
        std::vector<VerFolderEntries> read = ReadFolders(folders, levelStart, levelEnd, level < depth);
        for (qsizetype i = levelStart; i < levelEnd; ++i) {
            VerFolderEntries& entries = read[size_t(i - levelStart)];
            folders[i].verFiles = std::move(entries.verFiles);
            for (QString& sub : entries.subFolders)
                folders.append({std::move(sub), {}});
        }
        levelStart = levelEnd;
    }
    // Only folders that hold version files take part in the order: a stable sort of those alone
    // keeps them as the sort of every folder would, and a crowded parent's empty folders cost nothing.
    QList<Folder> holding;
    std::copy_if(std::make_move_iterator(folders.begin()), std::make_move_iterator(folders.end()),
                 std::back_inserter(holding),
                 [](const Folder& folder) { return !folder.verFiles.isEmpty(); });
    std::stable_sort(holding.begin(), holding.end(), [](const Folder& a, const Folder& b) {
        return QString::compare(a.path, b.path, Qt::CaseInsensitive) < 0;
    });
    QStringList verFiles;
    for (const Folder& folder : std::as_const(holding))
        verFiles += folder.verFiles;
    return verFiles;
}

bool LinkLoopsBack(const QString& link, const QString& folder)
{
    const QString target = QFileInfo(link).canonicalFilePath();
    const QString here = QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).canonicalFilePath();
    if (target.isEmpty() || here.isEmpty())
        return true;
    return here == target || here.startsWith(target.endsWith(u'/') ? target : target + u'/');
}
