// The hidden name an output is written under until the encoder has finished it.
#pragma once

#include <QString>
#include <optional>

/// ".vorcasta-<process id>-<final name>" (or "-<process id>.<n>-" when that one is in use): hidden,
/// recognisably ours, and ending in the final extension so the encoder picks the same format.
inline constexpr const char* kOutputTempPrefix = ".vorcasta-";
/// Room kept for the prefix and the process id in a file name of at most 255 bytes.
inline constexpr int kOutputTempNameBudget = 255 - 40;

/// The final name as it appears inside a temporary name: cut (keeping its extension) when the
/// whole would be longer than a file name may be.
inline QString OutputTempNamePart(const QString& finalName)
{
    if (finalName.toUtf8().size() <= kOutputTempNameBudget)
        return finalName;
    const qsizetype dot = finalName.lastIndexOf(QChar('.'));
    const QString ext = dot > 0 && finalName.size() - dot <= 16 ? finalName.mid(dot) : QString();
    QString base = finalName.left(finalName.size() - ext.size());
    while (!base.isEmpty() && (base + ext).toUtf8().size() > kOutputTempNameBudget)
        base.chop(base.size() > 1 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + ext;
}

/// The temporary name for the final name; `token` is the process id, or "<id>.<n>".
inline QString OutputTempName(const QString& finalName, const QString& token)
{
    return QLatin1String(kOutputTempPrefix) + token + QChar('-') + OutputTempNamePart(finalName);
}

inline bool IsAsciiDigit(QChar c)
{
    return c >= QChar('0') && c <= QChar('9');
}

struct TOutputTempName
{
    qint64 pid = 0;
    QString namePart; // the final name as OutputTempNamePart gives it
};

/// Reads a temporary name of ours; nothing for any other name.
inline std::optional<TOutputTempName> ParseOutputTempName(const QString& fileName)
{
    const QLatin1String prefix(kOutputTempPrefix);
    if (!fileName.startsWith(prefix))
        return std::nullopt;
    qsizetype i = prefix.size();
    const qsizetype pidStart = i;
    while (i < fileName.size() && IsAsciiDigit(fileName.at(i)))
        ++i;
    if (i == pidStart || i - pidStart > 18)
        return std::nullopt;
    const qint64 pid = fileName.mid(pidStart, i - pidStart).toLongLong();
    if (i < fileName.size() && fileName.at(i) == QChar('.')) {
        const qsizetype counterStart = ++i;
        while (i < fileName.size() && IsAsciiDigit(fileName.at(i)))
            ++i;
        if (i == counterStart)
            return std::nullopt;
    }
    if (i >= fileName.size() - 1 || fileName.at(i) != QChar('-'))
        return std::nullopt;
    return TOutputTempName{pid, fileName.mid(i + 1)};
}

/// True for a name our encoder runs write to (never an input, never an output).
inline bool IsOutputTempName(const QString& fileName)
{
    return ParseOutputTempName(fileName.mid(fileName.lastIndexOf(QChar('/')) + 1)).has_value();
}
