// Path accessors of a file-list row.
#include "analysis/FileRow.h"

#include <QDir>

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
