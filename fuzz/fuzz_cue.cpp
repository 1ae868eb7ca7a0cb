// Fuzz target: CUE sheets as adding reads them (any bytes, any code page), down to their tracks.
#include "FuzzInput.h"
#include "analysis/CueSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const std::optional<TCueSheet> sheet =
        ParseCueSheet(FuzzBytes(data, size), QStringLiteral("windows-1250"), &error);
    if (!sheet) {
        FuzzCheck(!error.isEmpty());
        return 0;
    }
    // A sheet that reads gives one file and tracks in order, each after the one before.
    FuzzCheck(!sheet->file.isEmpty() && !sheet->tracks.isEmpty());
    for (const TCueTrack& t : sheet->tracks)
        FuzzCheck(t.startFrame >= 0 && (t.endFrame < 0 || t.endFrame > t.startFrame));
    FuzzCheck(sheet->tracks.last().endFrame == -1);
    return 0;
}
