// Progress parsing of ffmpeg's "size= time= bitrate= speed=" line.
#include "run/ProgressParser.h"

#include "analysis/FFmpegBanner.h"
#include "common/Conversion.h"
#include "common/DateTime.h"

#include <algorithm>

namespace {

struct LineValues
{
    std::optional<QString> speed, bitrate, size, time;
    std::optional<qint64> seconds;
};

QString SizeText(const QString& beforeTime)
{
    const qsizetype at = beforeTime.indexOf(QStringLiteral("size="));
    QString text = beforeTime.mid(at + 5).trimmed();
    QString number = text;
    // Older ffmpeg writes kB, newer KiB; both mean 1024 bytes.
    if (number.contains(QStringLiteral("KiB")))
        number.remove(number.indexOf(QStringLiteral("KiB")), 3);
    else if (number.contains(QStringLiteral("kB")))
        number.remove(number.indexOf(QStringLiteral("kB")), 2);
    if (IsValidInt(number))
        text = GetFileSizeStr(qint64(number.trimmed().toLongLong()) * 1024);
    return text;
}

LineValues ReadProgressLine(const QString& line)
{
    LineValues v;
    qsizetype at = line.indexOf(QStringLiteral("speed="));
    if (at >= 0)
        v.speed = line.mid(at + 6).trimmed();
    at = line.indexOf(QStringLiteral("bitrate="));
    if (at >= 0) {
        QString text = line.mid(at + 8).trimmed();
        const qsizetype unit = text.indexOf(QStringLiteral("kbits/s"));
        if (unit >= 0)
            text = text.left(unit) + QStringLiteral(" kbits/s");
        v.bitrate = text;
    }
    const qsizetype timeAt = line.indexOf(QStringLiteral("time="));
    const QString beforeTime = line.left(timeAt);
    if (beforeTime.contains(QStringLiteral("size=")))
        v.size = SizeText(beforeTime);
    const QString afterTime = line.mid(timeAt + 5).trimmed();
    const qsizetype blank = afterTime.indexOf(QChar(' '));
    if (blank >= 0) {
        v.time = afterTime.left(blank);
        v.seconds = RoundHalfEven(MediaTimeStrToSec(*v.time));
    }
    return v;
}

template <typename T> void Take(std::optional<T>& target, const std::optional<T>& value)
{
    if (value)
        target = value;
}

} // namespace

QString ProgramTitle()
{
    return QStringLiteral("Vorcasta 1.3  [64-bit]");
}

TProgressView ParseProgress(const QStringList& outputLines, const TProgressCounters& counters,
                            const TProgressTexts& texts)
{
    TProgressView view;
    LineValues found;
    for (qsizetype i = outputLines.size() - 1; i >= 0; --i) {
        const QString& line = outputLines[i];
        if (line.startsWith(QStringLiteral("Multiple frames in a packet from stream"), Qt::CaseInsensitive)) {
            view.Ignored = true;
            return view;
        }
        if (!line.contains(QStringLiteral("time=")) || !line.contains(QStringLiteral("size=")))
            continue;
        // Walking upwards, a value of a higher line replaces the one of a lower line.
        const LineValues v = ReadProgressLine(line);
        Take(found.speed, v.speed);
        Take(found.bitrate, v.bitrate);
        Take(found.size, v.size);
        Take(found.time, v.time);
        Take(found.seconds, v.seconds);
    }

    view.EncodedSeconds = found.seconds.value_or(-1);
    if (counters.ExpectedSeconds > 0 && view.EncodedSeconds > 0) {
        const double exact = double(view.EncodedSeconds) * 100.0 / double(counters.ExpectedSeconds);
        view.Percentage = int(std::clamp<qint64>(RoundHalfEven(exact), 0, 100));
    }
    const QString fileCounter =
        QStringLiteral("%1 / %2").arg(counters.CurrentFileNo).arg(counters.CheckedCount);
    view.StatusText = texts.ConvertingFile + QChar(' ') + fileCounter + QStringLiteral("  ::::  ") +
                      texts.ConversionComplete + QChar(' ') + QString::number(view.Percentage) +
                      QStringLiteral(" %");
    if (found.time)
        view.TimeText = *found.time + QStringLiteral(" / ") + SecToTimeStr(int(counters.ExpectedSeconds));
    view.SizeText = found.size;
    view.BitrateText = found.bitrate;
    view.SpeedText = found.speed;
    if (view.Percentage > 0) {
        view.AppTitle = fileCounter + QStringLiteral("  ::::  ") + QString::number(view.Percentage) +
                        QStringLiteral("% ") + ProgramTitle();
        view.WindowTitle = texts.Progress + QChar(' ') + QString::number(view.Percentage) +
                           QStringLiteral("% (") + fileCounter + QChar(')');
    }
    return view;
}
