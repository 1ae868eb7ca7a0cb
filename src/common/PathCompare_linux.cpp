// Linux file systems tell names apart by letter case.
#include "common/PathCompare.h"

bool FileSystemIsCaseSensitive()
{
    return true;
}
