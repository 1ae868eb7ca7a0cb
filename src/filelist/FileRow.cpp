// Path accessors of a file-list row.
#include "filelist/FileRow.h"

#include <QDir>

QString GetNgFullFileName(const TFileRow& row)
{
    const QString name = row.colFileName.trimmed();
    const QString& dir = row.colDirectory;
    if (dir.isEmpty() && name.isEmpty())
        return {};
    // A directory that already ends in '/' or the native separator gets no second separator: "/m/"
    // + "a.mp3" gives "/m/a.mp3".
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()))
        return dir + name;
    return dir + QDir::separator() + name;
}
