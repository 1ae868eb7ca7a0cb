// The local files and folders a drop (text/uri-list) carries.
#pragma once

#include <QStringList>

class QMimeData;

/// Local paths of the dropped URLs, in the order given; remote URLs are left out.
QStringList DroppedPaths(const QMimeData& data);
