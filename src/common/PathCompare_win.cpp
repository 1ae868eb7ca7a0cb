// Windows file systems do not tell names apart by letter case.
#include "common/PathCompare.h"

bool FileSystemIsCaseSensitive()
{
    return false;
}
