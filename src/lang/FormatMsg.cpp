// Expansion of a language text for display: escapes and up to two placeholders.
#include "lang/FormatMsg.h"

namespace {

QString ReplaceFirst(const QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at < 0)
        return text;
    QString result = text;
    return result.replace(at, what.size(), with);
}

} // namespace

QString FormatMsg(const QString& text, const QString& s1, const QString& s2)
{
    QString result = text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    result.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    // The second argument is placed after the first, so a "%s" that the first brings in is taken.
    result = ReplaceFirst(result, QStringLiteral("%s"), s1);
    return ReplaceFirst(result, QStringLiteral("%s"), s2);
}
