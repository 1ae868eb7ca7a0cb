// Turning a fuzzer's bytes into the texts and line lists the parsers are given.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// The bytes as UTF-8 text (invalid sequences become replacement characters, as tool output does).
inline QString FuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// The text split at LF, at most maxLines lines, as the runner hands tool output over.
inline QStringList FuzzLines(const uint8_t* data, size_t size, qsizetype maxLines = 4096)
{
    QStringList lines = FuzzText(data, size).split(QLatin1Char('\n'));
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    return lines;
}

/// A property of the parser does not hold: stop with a crash the fuzzer records.
inline void FuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}
