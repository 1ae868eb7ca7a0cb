// One folder of the version-file walk read through Qt's directory listing.
#include "params/VerFileWalk.h"

#include <QDirIterator>
#include <QFileInfo>

// An empty folder stands for the root, yet paths are built from the name as given, so root entries
// come out as "/name".
VerFolderEntries ReadVerFolder(const QString& folder, bool withSubFolders)
{
    VerFolderEntries entries;
    QDirIterator it(folder.isEmpty() ? QStringLiteral("/") : folder,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString path = folder + u'/' + entry.fileName();
        // isDir follows links, so a link to a folder counts as a folder here.
        if (!entry.isDir()) {
            if (entry.fileName().endsWith(QStringLiteral(".ver"), Qt::CaseInsensitive))
                entries.verFiles.append(path);
            continue;
        }
        // Only links are checked for looping back; plain folders are always taken.
        if (withSubFolders && !(entry.isSymLink() && LinkLoopsBack(path, folder)))
            entries.subFolders.append(path);
    }
    return entries;
}
