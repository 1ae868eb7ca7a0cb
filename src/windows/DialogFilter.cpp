// File dialog filters from the language texts.
#include "windows/DialogFilter.h"

QString DialogFilter(const QString& caption)
{
    // The texts name Windows patterns ("*.LST;*.TXT"); Qt matches lower-case, blank-separated ones.
    const int open = caption.indexOf(QChar('('));
    if (open < 0)
        return caption;
    QString patterns = caption.mid(open + 1).chopped(1).toLower();
    patterns.replace(QChar(';'), QChar(' '));
    return caption.left(open).trimmed() + QStringLiteral(" (") + patterns + QChar(')');
}
