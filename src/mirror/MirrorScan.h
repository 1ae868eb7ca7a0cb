// What one pass over a mirror's source folder finds: the files to convert, the unchanged ones, the
// outputs adopted and pruned. The state is brought up to date as it goes.
#pragma once

#include "mirror/MirrorRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>

class MirrorDatabase;

struct TMirrorScanInput
{
    QString source;   ///< absolute, clean
    QString target;   ///< absolute, clean
    QString settings; ///< hash of what shapes the outputs
    QString fixedExt; ///< the outputs' extension with its dot when it does not hang on the source; else empty
    QString namePattern;      ///< the outputs' names come from the sources' tags (NamePattern.h)
    bool adoptByName = false; ///< the state is new: an output under the name it would get is taken as made
    bool prune = false;       ///< outputs whose source is gone are removed
    qint64 settleMs = 0;      ///< a file changed less long ago waits for a later run
    bool pictures = false; ///< the folders' pictures (cover.jpg, folder.png...) are copied beside the outputs
};

struct TMirrorScan
{
    QStringList convert; ///< absolute source paths, in walk order
    QHash<QString, TMirrorRecord>
        sourceOf; ///< absolute source path -> its record to be (size, time, settings)
    int unchanged = 0;
    int waiting = 0; ///< changed too recently (settleMs)
    int adopted = 0;
    int pruned = 0;
    int leftovers = 0; ///< hidden files of killed runs removed
    int picturesCopied = 0;
    QStringList problems; ///< one line each: files that cannot be taken, outputs that cannot be removed
};

/// Refuses a source and target that are one folder or lie one inside the other (links followed):
/// the mirror would convert its own outputs. Empty when they are apart.
QString MirrorFoldersProblem(const QString& source, const QString& target);

/// Deletes the hidden files of runs that no longer exist anywhere below the target folder.
int RemoveHiddenLeftovers(const QString& target);

/// Walks the source, compares each media file with its record, and decides.
TMirrorScan ScanMirror(const TMirrorScanInput& in, MirrorDatabase& db, const std::atomic_bool& stop);

/// True for the picture files a folder's cover goes by: cover, folder, front, album (.jpg .jpeg .png).
bool IsFolderPicture(const QString& fileName);

/// The file's record as it is now: size, modification time, settings.
TMirrorRecord CurrentRecord(const QString& relative, const QString& absolute, const QString& settings);
