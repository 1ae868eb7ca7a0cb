// The mirror's playlists: written whole under a hidden name and renamed, only when they change.
#include "mirror/MirrorPlaylists.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <algorithm>

namespace {

QString PlaylistPath(const QString& folder)
{
    // For the folder "/t/Artist/Album" this gives "/t/Artist/Album/Album.m3u8".
    return QDir(folder).filePath(QFileInfo(folder).fileName() + QStringLiteral(".m3u8"));
}

bool IsOurs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only a file starting with exactly these bytes counts as ours; an unreadable file counts as
    // not ours and is left alone.
    const QByteArray head(kMirrorPlaylistHead);
    return file.read(head.size()) == head;
}

// Names with numbers in the order a person reads them: "2 ..." before "10 ...", whatever the
// locale's collation does.
bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs compare by value: "2 x" against "10 x" compares 2 with 10, so "2 x" comes
        // first; "02" and "2" are equal and comparison goes on after them.
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const QString na = a.mid(i, ei - i);
            const QString nb = b.mid(j, ej - j);
            const qulonglong va = na.toULongLong();
            const qulonglong vb = nb.toULongLong();
            if (va != vb)
                return va < vb;
            i = ei;
            j = ej;
            continue;
        }
        // Other characters compare by UTF-16 code unit, so case matters and uppercase sorts before
        // lowercase.
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one side runs out, the one with less left is smaller; equal names give false, as
    // std::sort requires.
    return a.size() - i < b.size() - j;
}

QByteArray PlaylistText(QStringList names)
{
    // Sorting makes the text independent of hash order, so comparing it to the file on disk is
    // meaningful.
    std::sort(names.begin(), names.end(), NaturalLess);
    QByteArray text(kMirrorPlaylistHead);
    for (const QString& name : names)
        text += name.toUtf8() + '\n';
    return text;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TMirrorPlaylists WriteMirrorPlaylists(const QString& target, const QHash<QString, TMirrorRecord>& records)
{
    TMirrorPlaylists result;
    const QDir root(target);
    QMap<QString, QStringList> byFolder; // absolute folder -> output names in it
    for (const TMirrorRecord& record : records) {
        // Failed and Pending records, and Done ones without an output, name nothing to list.
        if (record.outcome != TMirrorOutcome::Done || record.output.isEmpty())
            continue;
        const QFileInfo output(root.filePath(record.output));
        if (output.isFile())
            byFolder[QDir::cleanPath(output.absolutePath())] << output.fileName();
    }
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        const QString path = PlaylistPath(it.key());
        const QByteArray text = PlaylistText(it.value());
        const bool exists = QFileInfo::exists(path);
        if (exists && !IsOurs(path)) {
            result.problems << path + QStringLiteral(": not a playlist of the mirror; left as it is");
            continue;
        }
        // An unchanged playlist is not rewritten, so its modification time stays.
        if (exists && Contents(path) == text)
            continue;
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the old one only on commit, so a
        // failed or short write leaves the old playlist whole.
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
            ++result.written;
        else
            result.problems << path + QStringLiteral(": the playlist cannot be written");
    }
    // Ours in a folder whose outputs are all gone.
    QDirIterator found(target, {QStringLiteral("*.m3u8")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
        // Removed only when the folder has no listed outputs, the name is its folder's own
        // playlist name, and it starts with our head.
        if (!byFolder.contains(folder) && path == PlaylistPath(folder) && IsOurs(path) && QFile::remove(path))
            ++result.removed;
    }
    return result;
}
