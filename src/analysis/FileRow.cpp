// Path accessors of a file-list row.
#include "analysis/FileRow.h"

#include <QDir>
#include <algorithm>

QString GetNgFullFileName(const TFileRow& row)
{
    // Only a chapter row's indent goes: a blank in a file's own name is part of the name.
    const QString name = IsChapterRow(row) && row.colFileName.startsWith(kChapterRowIndent)
                             ? row.colFileName.mid(kChapterRowIndent.size())
                             : row.colFileName;
    const QString& dir = row.colDirectory;
    if (dir.isEmpty() && name.isEmpty())
        return {};
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()))
        return dir + name;
    return dir + QDir::separator() + name;
}

int ChapterCountAt(const QList<TFileRow>& rows, qsizetype index)
{
    if (index < 0 || index >= rows.size() || !IsChapterRow(rows[index]))
        return 0;
    qsizetype first = index;
    while (first > 0 && IsChapterRow(rows[first - 1]))
        --first;
    if (first > 0 && rows[first - 1].colChapterCount > 0)
        return rows[first - 1].colChapterCount;
    int highest = 0;
    for (qsizetype i = first; i < rows.size() && IsChapterRow(rows[i]); ++i)
        highest = std::max(highest, rows[i].colChapterNo);
    return highest;
}
