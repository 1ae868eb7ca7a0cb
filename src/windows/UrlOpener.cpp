// The desktop's handler for links and files.
#include "windows/UrlOpener.h"

#include <QDesktopServices>

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}
