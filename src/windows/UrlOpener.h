// The one way the windows open a link or a local file with the desktop's program for it, so tests
// can put a recorder in its place.
#pragma once

#include <QUrl>
#include <functional>

/// Opens a web address or a local file (QUrl::fromLocalFile) with the desktop's program for it;
/// false when nothing could open it.
using UrlOpener = std::function<bool(const QUrl& url)>;

/// The desktop's own opener (QDesktopServices::openUrl).
UrlOpener DesktopUrlOpener();
