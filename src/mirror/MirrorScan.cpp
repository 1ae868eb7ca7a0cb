// What one pass over a mirror's source folder finds: the files to convert, the unchanged ones, the
// outputs adopted and pruned. The state is brought up to date as it goes.
#include "mirror/MirrorScan.h"

#include "filelist/FileAdder.h"
#include "job/NamePattern.h"
#include "job/OutputFileOps.h"
#include "job/OutputTempName.h"
#include "mirror/MirrorDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

bool Inside(const QString& folder, const QString& path)
{
    return path == folder || path.startsWith(folder + QChar('/'));
}

// A folder as the system reaches it; a folder still to be made as written.
QString RealFolder(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Folders left empty by a removed output go too, up to the target itself.
void RemoveEmptyFolders(const QString& target, QString folder)
{
    while (folder.size() > target.size() && Inside(target, folder)) {
        if (!QDir().rmdir(folder))
            return;
        folder = folder.left(folder.lastIndexOf(QChar('/')));
    }
}

// An output the state names: ours to remove, never a folder or a link's target.
bool RemoveOutput(const QString& target, const QString& relative, QStringList& problems)
{
    const QString path = target + QChar('/') + relative;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile() || info.isSymLink()) {
        problems << path + QStringLiteral(": not a file the mirror wrote, left alone");
        return false;
    }
    if (!QFile::remove(path)) {
        problems << path + QStringLiteral(": cannot be removed");
        return false;
    }
    RemoveEmptyFolders(target, info.absolutePath());
    return true;
}

bool SameSource(const TMirrorRecord& a, const TMirrorRecord& b)
{
    return a.size == b.size && a.mtime == b.mtime && a.settings == b.settings;
}

// A whole output: anything under a final name was renamed there complete; an empty file is a
// claimed name nothing was written to yet.
bool WholeOutput(const QFileInfo& info)
{
    return info.isFile() && info.size() > 0;
}

// The run that claimed the name was stopped; what it finished is taken, the empty claim dropped.
bool AdoptPending(const TMirrorScanInput& in, const TMirrorRecord& record, const TMirrorRecord& now)
{
    if (record.output.isEmpty() || !SameSource(record, now))
        return false;
    const QFileInfo output(in.target + QChar('/') + record.output);
    if (output.isFile() && output.size() == 0) {
        QFile::remove(output.absoluteFilePath());
        return false;
    }
    // Written after its conversion began, or given the source's times (keep dates).
    const qint64 written = output.lastModified().toMSecsSinceEpoch();
    return WholeOutput(output) && (written >= record.started - 1000 || written == now.mtime);
}

QString ExpectedOutput(const TMirrorScanInput& in, const QString& relative)
{
    if (!in.namePattern.isEmpty()) {
        const QString source = in.source + QChar('/') + relative;
        return NamePatternPath(in.namePattern, ReadNameTags(source), source,
                               int(in.fixedExt.toUtf8().size())) +
               in.fixedExt;
    }
    const qsizetype dot = relative.lastIndexOf(QChar('.'));
    const qsizetype sep = relative.lastIndexOf(QChar('/'));
    return (dot > sep + 1 ? relative.left(dot) : relative) + in.fixedExt;
}

// A state made anew knows nothing of the outputs already there: the one under the name this
// source would get, written after the source, is taken as its output (never converted twice).
bool AdoptByName(const TMirrorScanInput& in, const QString& relative, const TMirrorRecord& now,
                 QString* output)
{
    if (!in.adoptByName || in.fixedExt.isEmpty())
        return false;
    const QString expected = ExpectedOutput(in, relative);
    const QFileInfo info(in.target + QChar('/') + expected);
    if (!WholeOutput(info) || info.lastModified().toMSecsSinceEpoch() < now.mtime)
        return false;
    *output = expected;
    return true;
}

// A run killed after it claimed the name but before the state named it left the claim behind: an
// empty file under the name this source gets. Left there, the next conversion would be renamed
// past it into a numbered double.
void DropStaleClaim(const TMirrorScanInput& in, const QString& relative)
{
    if (in.fixedExt.isEmpty())
        return;
    const QFileInfo claim(in.target + QChar('/') + ExpectedOutput(in, relative));
    if (claim.isFile() && !claim.isSymLink() && claim.size() == 0)
        QFile::remove(claim.absoluteFilePath());
}

void Prune(const TMirrorScanInput& in, MirrorDatabase& db, const QHash<QString, TMirrorRecord>& records,
           const QSet<QString>& seen, TMirrorScan& scan)
{
    for (const TMirrorRecord& record : records) {
        if (seen.contains(record.source))
            continue;
        const QString source = in.source + QChar('/') + record.source;
        if (QFileInfo::exists(source) || QFileInfo(source).isSymLink())
            continue; // still there, only not taken this time (unreadable folder, ...)
        if (!in.prune)
            continue;
        if (!RemoveOutput(in.target, record.output, scan.problems))
            continue;
        db.Remove(record.source);
        if (!record.output.isEmpty() && record.outcome == TMirrorOutcome::Done)
            ++scan.pruned;
    }
}

// The settings a picture's copy hangs on: none but being a copy.
const QString kPictureSettings = QStringLiteral("picture");

// A copy made under a hidden name and renamed, so a stop never leaves half a picture.
bool CopyWhole(const QString& from, const QString& to)
{
    const QFileInfo target(to);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    const QString temp =
        target.absolutePath() + QChar('/') +
        OutputTempName(target.fileName(), QString::number(QCoreApplication::applicationPid()));
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    QString error;
    if (ReplaceFileWith(temp, to, &error))
        return true;
    QFile::remove(temp);
    return false;
}

void CopyPictures(const TMirrorScanInput& in, MirrorDatabase& db,
                  const QHash<QString, TMirrorRecord>& records, QSet<QString>& seen, TMirrorScan& scan)
{
    QDirIterator it(in.source, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString absolute = QDir::cleanPath(it.next());
        if (!IsFolderPicture(it.fileName()))
            continue;
        const QString relative = absolute.mid(in.source.size() + 1);
        seen.insert(relative);
        TMirrorRecord now = CurrentRecord(relative, absolute, kPictureSettings);
        const TMirrorRecord record = records.value(relative);
        if (record.outcome == TMirrorOutcome::Done && SameSource(record, now) &&
            QFileInfo(in.target + QChar('/') + record.output).isFile())
            continue;
        if (!CopyWhole(absolute, in.target + QChar('/') + relative)) {
            scan.problems << absolute + QStringLiteral(": the picture cannot be copied");
            continue;
        }
        now.output = relative;
        now.outcome = TMirrorOutcome::Done;
        db.Put(now);
        ++scan.picturesCopied;
    }
}

} // namespace

bool IsFolderPicture(const QString& fileName)
{
    static const QRegularExpression names(QStringLiteral("^(cover|folder|front|album)\\.(jpe?g|png)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(fileName).hasMatch();
}

QString MirrorFoldersProblem(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isDir())
        return source + QStringLiteral(": no such folder");
    const QString s = RealFolder(source);
    const QString t = RealFolder(target);
    if (s == t)
        return QStringLiteral("The mirror's source and target are the same folder: %1").arg(s);
    if (Inside(s, t))
        return QStringLiteral("The mirror's target %1 lies inside its source %2").arg(t, s);
    if (Inside(t, s))
        return QStringLiteral("The mirror's source %1 lies inside its target %2").arg(s, t);
    return {};
}

int RemoveHiddenLeftovers(const QString& target)
{
    int removed = 0;
    QDirIterator it(target, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const auto temp = ParseOutputTempName(it.fileName());
        if (temp && !ProcessExists(temp->pid) && QFile::remove(it.filePath()))
            ++removed;
    }
    return removed;
}

TMirrorRecord CurrentRecord(const QString& relative, const QString& absolute, const QString& settings)
{
    const QFileInfo info(absolute);
    TMirrorRecord record;
    record.source = relative;
    record.size = info.size();
    record.mtime = info.lastModified().toMSecsSinceEpoch();
    record.settings = settings;
    return record;
}

TMirrorScan ScanMirror(const TMirrorScanInput& in, MirrorDatabase& db, const std::atomic_bool& stop)
{
    TMirrorScan scan;
    scan.leftovers = RemoveHiddenLeftovers(in.target);
    const QHash<QString, TMirrorRecord> records = db.LoadAll();

    TAddContext ctx;
    ctx.acceptAllMediaFiles = true;
    QStringList notUtf8;
    const QStringList files = CollectFolderFiles(in.source, ctx, stop, {}, &notUtf8);
    for (const QString& name : std::as_const(notUtf8))
        scan.problems << name + QStringLiteral(": the name is not valid UTF-8, left out");

    QSet<QString> seen;
    seen.reserve(files.size());
    const qint64 settledBefore = NowMs() - in.settleMs;
    for (const QString& file : files) {
        const QString absolute = QDir::cleanPath(file);
        if (!Inside(in.source, absolute))
            continue;
        const QString relative = absolute.mid(in.source.size() + 1);
        seen.insert(relative);
        TMirrorRecord now = CurrentRecord(relative, absolute, in.settings);
        if (in.settleMs > 0 && now.mtime > settledBefore) {
            ++scan.waiting; // still being written, perhaps
            continue;
        }
        const auto found = records.constFind(relative);
        if (found != records.cend()) {
            const TMirrorRecord& record = *found;
            if (record.outcome == TMirrorOutcome::Done && SameSource(record, now) &&
                WholeOutput(QFileInfo(in.target + QChar('/') + record.output))) {
                ++scan.unchanged;
                continue;
            }
            if (record.outcome == TMirrorOutcome::Pending && AdoptPending(in, record, now)) {
                now.output = record.output;
                now.outcome = TMirrorOutcome::Done;
                db.Put(now);
                ++scan.adopted;
                continue;
            }
            // The old output is ours and goes before its successor is made; the state says so
            // first, so a run stopped between the two converts it again.
            if (!record.output.isEmpty()) {
                TMirrorRecord pending = now;
                pending.started = NowMs();
                db.Put(pending);
                RemoveOutput(in.target, record.output, scan.problems);
            }
        } else if (QString output; AdoptByName(in, relative, now, &output)) {
            now.output = output;
            now.outcome = TMirrorOutcome::Done;
            db.Put(now);
            ++scan.adopted;
            continue;
        }
        DropStaleClaim(in, relative);
        scan.convert << absolute;
        scan.sourceOf.insert(absolute, now);
    }
    if (in.pictures && in.namePattern.isEmpty() && !stop)
        CopyPictures(in, db, records, seen, scan);
    if (!stop)
        Prune(in, db, records, seen, scan);
    return scan;
}
