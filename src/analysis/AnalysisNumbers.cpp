// Number readers for tool output: integers, decimals with either mark, 64-bit sizes, narrowing.
#include "analysis/AnalysisNumbers.h"

#include "common/Conversion.h"

#include <algorithm>
#include <cmath>

namespace AnalysisNumbers {

bool ReadInt(const QString& text, int& out)
{
    return TryStrToInt(text, out);
}

bool ReadFloat(const QString& text, double& out)
{
    QString s = text;
    s.replace(u',', u'.');
    return TryStrToFloatSep(s, u'.', out);
}

bool ReadInt64(const QString& text, qint64& out)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool sign = i == 0 && (c == u'-' || c == u'+') && s.size() > 1;
        if (!sign && (c < u'0' || c > u'9'))
            return false;
    }
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

bool PlausibleSeconds(double seconds)
{
    return std::isfinite(seconds) && std::fabs(seconds) <= kMaxMediaSeconds;
}

qint64 SafeRound(double value)
{
    // 2^62: well inside the range and far beyond any count the program keeps.
    constexpr double kLimit = 4611686018427387904.0;
    if (std::isnan(value))
        return 0;
    return RoundHalfEven(std::clamp(value, -kLimit, kLimit));
}

} // namespace AnalysisNumbers
