// Input path of a row for the tools.
#include "job/InputPath.h"

#include "analysis/FileRow.h"

QString ConversionInputPath(const TFileRow& row)
{
    QString path = GetNgFullFileName(row);
#ifdef Q_OS_WIN
    if (path.startsWith(QChar('\\')))
        path.remove(0, 1);
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
#endif
    return path;
}
