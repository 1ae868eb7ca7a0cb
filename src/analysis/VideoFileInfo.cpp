// Resetting the analysis record of one media file.
#include "analysis/VideoFileInfo.h"

void ClearVideoFileInfo(TVideoFileInfo& info)
{
    info = TVideoFileInfo{};
}
