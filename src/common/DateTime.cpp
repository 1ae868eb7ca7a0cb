// Time texts for the file list, the progress window and the ffmpeg time arguments.
#include "common/DateTime.h"

#include "common/Strings.h"

namespace {

QString Two(qint64 v)
{
    return PadLeft(QString::number(v), 2, u'0');
}

QString Clock(qint64 h, qint64 m, qint64 s)
{
    return Two(h) + u':' + Two(m) + u':' + Two(s);
}

} // namespace

int SecToMs(int seconds)
{
    return seconds * 1000;
}

QString MsToSecStr(int ms, int width)
{
    const qint64 v = ms < 0 ? -qint64(ms) : qint64(ms);
    const QString text =
        PadLeft(QString::number(v / 1000), width, u'0') + u'.' + PadLeft(QString::number(v % 1000), 3, u'0');
    return ms < 0 ? u'-' + text : text;
}

QString MsToTimeStr(int ms, bool withoutMs)
{
    if (ms <= 0)
        return withoutMs ? QStringLiteral("00:00:00") : QStringLiteral("00:00:00.000");
    if (withoutMs) {
        // Rounding carries into the minutes, so 59.5 s reads 00:01:00 rather than 00:00:60.
        const qint64 total = (qint64(ms) + 500) / 1000;
        return Clock(total / 3600, total % 3600 / 60, total % 60);
    }
    const qint64 r = ms % 60000;
    return Clock(ms / 3600000, ms % 3600000 / 60000, r / 1000) + u'.' +
           PadLeft(QString::number(r % 1000), 3, u'0');
}

QString SecToTimeStr(int seconds)
{
    const qint64 ms = qint64(seconds) * 1000;
    return Clock(ms / 3600000, ms % 3600000 / 60000, ms % 60000 / 1000);
}
