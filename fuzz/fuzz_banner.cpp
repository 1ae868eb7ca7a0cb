// Fuzz target: the `ffmpeg -i` banner parser and its time reader.
#include "FuzzInput.h"
#include "analysis/FFmpegBanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = FuzzLines(data, size);
    TVideoFileInfo info;
    ParseFFmpegBanner(lines, info);
    FuzzCheck(info.Seconds <= 2147483u && info.Duration >= 0 && info.Duration <= 2147483000.0);
    for (const QString& line : lines) {
        MediaTimeStrToSec(line);
        int index = 0;
        ParseBannerStreamIndex(line, index);
    }
    return 0;
}
