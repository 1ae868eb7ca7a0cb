// Fuzz target: ffprobe's INI report (format, streams, chapters) and the chapter reader.
#include "FuzzInput.h"
#include "analysis/FFprobe.h"
#include "analysis/MediaAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The three INI readers each take the whole text and render it back. For them the target
    // checks no property, only that the input does not crash them.
    const QString text = FuzzText(data, size);
    TFFFormat format;
    format.ParseIniString(text);
    TFFStreams streams;
    streams.ParseIniString(text);
    TFFChapters chapters;
    chapters.ParseIniString(text);
    format.AsText(QStringLiteral("  "));
    streams.AsText(QStringLiteral("  "));
    chapters.AsText(QStringLiteral("  "));
    UnescapeFFprobeIni(text);

    TVideoFileInfo info;
    // Chapters come from the input as a line list. Every chapter below ChapterCount must have
    // non-negative start and end times, or FuzzCheck aborts.
    ParseFFprobeChapters(FuzzLines(data, size), info);
    for (int n = 0; n < info.ChapterCount; ++n)
        FuzzCheck(info.Chapters[n].StartTimeMs >= 0 && info.Chapters[n].EndTimeMs >= 0);
    return 0;
}
