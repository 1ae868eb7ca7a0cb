// Folders of the operating system that a search beside the program folder must not walk through.
#include "params/SystemFolders.h"

// A portable program folder on Windows lies where its user unpacked it; its parent is searched as is.
bool IsSystemFolder(const QString&)
{
    return false;
}
