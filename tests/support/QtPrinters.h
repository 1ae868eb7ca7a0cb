// Readable GoogleTest failure messages for Qt values.
#pragma once

#include <QString>
#include <ostream>

/// Shows a QString as its quoted UTF-8 text instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
