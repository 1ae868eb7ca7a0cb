// Fuzz target: ffmpeg's progress lines. The incremental scanner must show, after every delivered
// line, exactly what a full reading of the line list shows.
#include "FuzzInput.h"
#include "run/ProgressParser.h"

namespace {

bool SameView(const TProgressView& a, const TProgressView& b)
{
    return a.Ignored == b.Ignored && a.Percentage == b.Percentage && a.EncodedSeconds == b.EncodedSeconds &&
           a.TimeText == b.TimeText && a.SizeText == b.SizeText && a.BitrateText == b.BitrateText &&
           a.SpeedText == b.SpeedText && a.StatusText == b.StatusText && a.AppTitle == b.AppTitle &&
           a.WindowTitle == b.WindowTitle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    // The first bytes choose the counters; a line starting with CR overwrites the last one, as the
    // runner does with a progress line ending in a bare CR.
    const TProgressCounters counters{data[0], data[1], qint64(data[2]) << (data[3] % 48)};
    const QStringList steps = FuzzLines(data + 4, size - 4, 256);
    ProgressScanner scanner;
    QStringList lines;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1Char('\r')) && !lines.isEmpty())
            lines.last() = step.mid(1);
        else
            lines.append(step);
        const TProgressView view = scanner.Update(lines, counters);
        FuzzCheck(SameView(view, ParseProgress(lines, counters)));
        FuzzCheck(view.Percentage >= 0 && view.Percentage <= 100);
    }
    return 0;
}
