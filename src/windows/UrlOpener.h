// Opening a web page, a file or a folder with the desktop's own program: one seam for every such
// command, so tests can see what would be opened instead of starting a browser.
#pragma once

#include <QUrl>
#include <functional>

using UrlOpener = std::function<void(const QUrl&)>;

/// The desktop's handler (a browser, the file manager, the player for a media file).
UrlOpener DesktopUrlOpener();
