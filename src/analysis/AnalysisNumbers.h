// Number readers for tool output: integers, decimals with either mark, 64-bit sizes, narrowing.
#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

namespace AnalysisNumbers {

/// A signed 32-bit integer as the program accepts it (IsValidInt).
bool ReadInt(const QString& text, int& out);
/// A decimal; "." and "," both count as the decimal mark.
bool ReadFloat(const QString& text, double& out);
/// A whole decimal number in the signed 64-bit range.
bool ReadInt64(const QString& text, qint64& out);

/// The longest playing time the program takes for real, in seconds. Its millisecond counts are
/// 32-bit (2^31 ms is 596 h 31 min); a tool or a crafted file claiming more is taken as not
/// knowing the time, so no count can overflow.
inline constexpr double kMaxMediaSeconds = 2147483.0;

/// A time in seconds that is a finite number within +-kMaxMediaSeconds.
bool PlausibleSeconds(double seconds);

/// Rounded half to even and saturated to the 64-bit range; NaN gives 0. A plain conversion of a
/// double out of that range is undefined behaviour.
qint64 SafeRound(double value);

/// Stores value in an unsigned field only when it fits, so a stray number cannot wrap around.
template <typename T> bool StoreInRange(qint64 value, T& field)
{
    if (value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max()))
        return false;
    field = static_cast<T>(value);
    return true;
}

/// value clamped into the field's range.
template <typename T> T Clamped(qint64 value)
{
    if (value < qint64(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value > qint64(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace AnalysisNumbers
