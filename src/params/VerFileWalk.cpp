// The version-file walk's order: folders breadth-first, then sorted by name ignoring case.
#include "params/VerFileWalk.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

QStringList ListVerFiles(const QString& startDir, int depth)
{
    struct Folder
    {
        QString path;
        QStringList verFiles;
    };
    QList<Folder> folders{{startDir, {}}};
    qsizetype levelStart = 0;
    for (int level = 0; level <= depth; ++level) {
        const qsizetype levelEnd = folders.size();
        for (qsizetype i = levelStart; i < levelEnd; ++i) {
            VerFolderEntries entries = ReadVerFolder(folders[i].path, level < depth);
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
