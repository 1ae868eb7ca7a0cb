// Folders of the operating system that a search beside the program folder must not walk through.
#include "params/SystemFolders.h"

#include <QDir>

bool IsSystemFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    for (const char* system : {"/", "/usr", "/usr/lib", "/usr/local", "/opt"})
        if (path == QLatin1String(system))
            return true;
    return path == QDir::cleanPath(QDir::homePath());
}
