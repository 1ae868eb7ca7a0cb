// Folder entries Qt cannot name: Windows names are UTF-16, which Qt takes whole.
#include "common/FileSearch.h"

QStringList UndecodableEntries(const QString&)
{
    return {};
}
