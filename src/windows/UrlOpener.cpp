// The desktop's opener of links and files.
#include "windows/UrlOpener.h"

#include <QDesktopServices>

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
