// Paths out of a drop.
#include "windows/DroppedPaths.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}
