// Path comparison under the file system's letter-case rule.
#include "common/PathCompare.h"

Qt::CaseSensitivity PathCaseSensitivity()
{
    return FileSystemIsCaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

QString PathCompareKey(const QString& path)
{
    return FileSystemIsCaseSensitive() ? path : path.toUpper();
}

bool SamePathText(const QString& a, const QString& b)
{
    return PathCompareKey(a) == PathCompareKey(b);
}
