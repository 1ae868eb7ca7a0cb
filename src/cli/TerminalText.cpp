// A name read from the disk or the tools reaches the terminal as text to read, not as commands.
#include "TerminalText.h"

#include <unistd.h>

namespace {

// Embeddings, overrides and isolates: they reorder what follows them on screen.
bool ReordersText(char16_t c)
{
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f ||
           c == 0x061c || c == 0x2028 || c == 0x2029;
}

} // namespace

QString VisibleControls(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n')
            shown += QStringLiteral("\\n");
        else if (u == '\r')
            shown += QStringLiteral("\\r");
        else if (u == '\t')
            shown += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QChar('0'));
        else if (ReordersText(u))
            shown += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar('0'));
        else
            shown += c;
    }
    return shown;
}

bool IsTerminal(FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}
