// Recursive file search by wildcard mask.
#include "common/FileSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Matches name from ni against mask from mi. A "*" records its place and the name position; on a
// later mismatch the star takes one more character and matching resumes after it. For "ab.txt"
// with "*.txt", the "." fails against "a" and "b", then matches at index 2.
bool MatchFrom(const QString& name, qsizetype ni, const QString& mask, qsizetype mi)
{
    // Iterative glob with one back-track point for the last "*": linear enough for file names.
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (ni < name.size()) {
        if (mi < mask.size() && mask.at(mi) == u'*') {
            starMask = mi++;
            starName = ni;
        } else if (mi < mask.size() &&
                   (mask.at(mi) == u'?' || mask.at(mi).toCaseFolded() == name.at(ni).toCaseFolded())) {
            ++mi;
            ++ni;
        } else if (starMask >= 0) {
            mi = starMask + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    // Once the name is used up only stars may remain in the mask, so "abc" matches "abc*", and an
    // empty name matches an empty mask.
    while (mi < mask.size() && mask.at(mi) == u'*')
        ++mi;
    return mi == mask.size();
}

QString ListingPath(const QString& folder)
{
    // The root folder is kept as "" so that folder + "/" + name reads "/name".
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

/// A link back to the folder it lies in, or to one of its parents, would repeat the tree.
bool LinkLoopsBack(const QFileInfo& entry, const QString& folder)
{
    if (!entry.isSymLink())
        return false;
    const QString target = entry.canonicalFilePath();
    const QString here = QFileInfo(ListingPath(folder)).canonicalFilePath();
    // A dangling or unreadable link has an empty canonical path and counts as a loop, so it is
    // never entered.
    if (target.isEmpty() || here.isEmpty())
        return true;
    // The added "/" keeps a target "/a/b" from matching a folder "/a/bc"; a target already ending
    // in "/" (the root) is used as it is.
    return here == target || here.startsWith(target.endsWith(u'/') ? target : target + u'/');
}

// The count restarts for each folder, and a false from onEntry ends only this folder's listing,
// not the search. isDir follows links, so a link to a folder elsewhere is descended.
QStringList ListSubfolders(const QString& folder, const std::function<bool(int)>& onEntry)
{
    QStringList subfolders;
    QDirIterator it(ListingPath(folder),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    int count = 0;
    while (it.hasNext()) {
        it.next();
        ++count;
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir() && !LinkLoopsBack(entry, folder))
            subfolders.append(folder + u'/' + entry.fileName());
        if (onEntry && !onEntry(count))
            break;
    }
    return subfolders;
}

// 0 marks a continuation byte (0x80 to 0xBF), which is then written escaped; 0xC3 gives 2.
qsizetype Utf8Length(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 0;
}

} // namespace

QString ShownNameBytes(const QByteArray& raw)
{
    QString shown;
    for (qsizetype i = 0; i < raw.size();) {
        const uchar lead = uchar(raw.at(i));
        const qsizetype length = Utf8Length(lead);
        const QByteArray piece = raw.mid(i, length);
        // A sequence cut short by the end of the name fails the size test. A whole one is kept
        // only when the file-name codec gives back the same bytes.
        if (length > 0 && piece.size() == length && QFile::encodeName(QFile::decodeName(piece)) == piece) {
            shown += QFile::decodeName(piece);
            i += length;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QChar('0'));
        ++i;
    }
    return shown;
}

bool MatchesMask(const QString& name, const QString& mask)
{
    if (mask == QStringLiteral("*.*") || mask == QStringLiteral("*"))
        return true;
    return MatchFrom(name, 0, mask, 0);
}

void SearchFiles(const QString& mask, const QString& startDir, QStringList& result, int depth,
                 const std::function<bool(int entryCount)>& onEntry, QStringList* undecodable)
{
    if (startDir.isEmpty())
        return;
    QString start = startDir;
    // "/" becomes "", which ListingPath reads as the root again.
    if (start.endsWith(u'/'))
        start.chop(1);

    QStringList folders{start};
    QStringList level{start};
    // Breadth-first, one level per pass; the loop stops early once a level has no subfolders.
    for (int d = 1; d <= depth && !level.isEmpty(); ++d) {
        QStringList next;
        for (const QString& folder : level)
            next += ListSubfolders(folder, onEntry);
        folders += next;
        level = next;
    }
    // A folder sorts before its own subfolders because a prefix sorts first; the stable sort keeps
    // names equal but for case in their found order.
    std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    for (const QString& folder : folders) {
        if (undecodable)
            *undecodable += UndecodableEntries(ListingPath(folder));
        QDirIterator it(ListingPath(folder),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            if (!entry.isDir() && MatchesMask(entry.fileName(), mask))
                result.append(folder + u'/' + entry.fileName());
        }
    }
}
