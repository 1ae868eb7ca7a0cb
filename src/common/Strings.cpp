// Text shaping shared by every part of the program.
#include "common/Strings.h"

QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Code <= 32 covers the space, tab, CR, LF and every other C0 control: "\t ab \n" gives "ab".
    // An all-blank text runs start up to end and yields an empty string.
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

QString UpperTrim(const QString& text)
{
    QString upper = text;
    // Only ASCII letters change, by moving 32 code points down ('a' 97 to 'A' 65), so "äb" becomes
    // "äB".
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return TrimBlanks(upper);
}

QString PadLeft(const QString& text, int length, QChar fill)
{
    if (text.size() >= length)
        return text;
    // Example: PadLeft("7", 3, '0') gives "007"; a length of zero or less returns the text
    // unchanged.
    return QString(length - text.size(), fill) + text;
}

QString SurroundStr(const QString& text, QChar open, QChar close)
{
    return open + text + close;
}

QString StripPrefixSuffix(const QString& text, const QString& prefix, const QString& suffix)
{
    QString result = text;
    // An empty prefix or suffix is skipped. The prefix goes first, so "ab" with prefix "ab" and
    // suffix "b" gives "", because nothing is left to hold the suffix.
    if (!prefix.isEmpty() && result.startsWith(prefix))
        result.remove(0, prefix.size());
    if (!suffix.isEmpty() && result.endsWith(suffix))
        result.chop(suffix.size());
    return result;
}

QStringList SplitStr(const QString& text, const QString& sep)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    // With an empty separator, indexOf would find a match at the same position each time and the
    // loop would never advance.
    if (sep.isEmpty())
        return {text};
    qsizetype from = 0;
    for (;;) {
        const qsizetype pos = text.indexOf(sep, from);
        if (pos < 0)
            break;
        parts.append(text.mid(from, pos - from));
        from = pos + sep.size();
    }
    // Trace "a,,b," with ",": parts "a", "" and "b", then from equals the size, so no final empty
    // part. ",a" gives "" and "a".
    if (from < text.size())
        parts.append(text.mid(from));
    return parts;
}

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText, bool ignoreCase)
{
    // QString::replace with an empty pattern inserts between every character; nothing to replace here.
    if (oldText.isEmpty())
        return text;
    QString result = text;
    return result.replace(oldText, newText, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString RemoveTrailingChar(const QString& text, QChar c)
{
    if (!text.isEmpty() && text.back() == c)
        return text.left(text.size() - 1);
    return text;
}

int LastCharPos(const QString& text, QChar c)
{
    // lastIndexOf gives -1 when absent, so adding 1 yields 0; "a/b/c" with '/' gives 4.
    return int(text.lastIndexOf(c) + 1);
}

bool CharIsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int FirstNonDigitPos(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!CharIsDigit(text.at(i)))
            return int(i + 1);
    }
    return 0;
}

QString ReplaceInvalidFileNameChars(const QString& text, const QString& replacement, bool quotesToApostrophes)
{
    QString result = text;
    if (quotesToApostrophes)
        result.replace(u'"', u'\'');
    // Each character is replaced by the whole replacement text, so "a:b?" with "_" gives "a_b_". A
    // double quote stays when quotesToApostrophes is false.
    for (const QChar c : {u'?', u'*', u':', u'/', u'\\', u'<', u'>', u'|'})
        result.replace(c, replacement);
    return result;
}

QString BoolToDigit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
