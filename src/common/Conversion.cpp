// Number parsing and formatting.
#include "common/Conversion.h"

#include <QLocale>
#include <cmath>
#include <limits>

int ClampInt(int value, int lo, int hi)
{
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

double PercentValue(double a, double b)
{
    if (b == 0)
        return 0;
    return a * 100 / b;
}

double PercentOf(double a, double b)
{
    return a * b / 100;
}

namespace {

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt(const QString& text, int& out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, and only before the number. A sign may precede the hex prefix, so
    // "-$10" gives -16.
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, or text holding only spaces, a sign or a prefix, is refused here.
    if (i >= n)
        return false;
    if (hex) {
        // Hexadecimal texts give the 32-bit pattern, so $FFFFFFFF is -1.
        if (n - i > 8)
            return false;
        quint32 value = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text.at(i));
            if (d < 0)
                return false;
            value = value * 16 + quint32(d);
        }
        // A sign negates the pattern with unsigned wraparound, so "-$1" gives -1 and "-$FFFFFFFF"
        // gives 1.
        out = int(negative ? quint32(0) - value : value);
        return true;
    }
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - '0');
        // The running value may reach one past INT_MAX so that "-2147483648" can pass, and the
        // range check after the sign then refuses "2147483648". Checking inside the loop also
        // stops a long digit string from overflowing qint64.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    out = int(value);
    return true;
}

bool IsValidInt(const QString& text)
{
    int dummy = 0;
    return TryStrToInt(text, dummy);
}

bool TryStrToFloatSep(const QString& text, QChar decimalSep, double& out)
{
    // The text is rewritten in C-locale form with "." as separator, so "-1,5e3" with "," becomes
    // "-1.5e3", which QLocale::c() reads as -1500.
    QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    QString normal;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        normal += s.at(i++);
    int digits = 0;
    bool seenSep = false;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            normal += c;
            ++digits;
        } else if (c == decimalSep && !seenSep) {
            normal += u'.';
            seenSep = true;
        } else {
            // Any other character, a second separator included, ends the mantissa; anything left
            // after it then fails the i != n check.
            break;
        }
    }
    // At least one digit is needed, so ".5" and "5." pass but a lone separator or sign fails.
    if (digits == 0)
        return false;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        normal += u'e';
        ++i;
        if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
            normal += s.at(i++);
        int expDigits = 0;
        for (; i < n && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i, ++expDigits)
            normal += s.at(i);
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(normal, &ok);
    // Results that are not finite, such as from "1e999", are refused.
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool TryStrToFloat(const QString& text, double& out)
{
    return TryStrToFloatSep(text, LocaleDecimalSeparator(), out);
}

bool IsValidFloat(const QString& text)
{
    double dummy = 0;
    return TryStrToFloat(text, dummy);
}

double StrToFloatAnySep(const QString& text, double def)
{
    // Every "," and "." stands for the decimal mark, whatever the locale says.
    QString s = text;
    // For example, "1.000,5" becomes "1.000.5", whose second dot ends the number, so the default
    // comes back.
    s.replace(u',', u'.');
    double value = 0;
    return TryStrToFloatSep(s, u'.', value) ? value : def;
}

QString InsertNumSeparators(qint64 value, QChar sep)
{
    // Grouping works on the digits alone, so a negative value reads "-123 456", not "- 123 456".
    const QString digits = QString::number(value < 0 ? -quint64(value) : quint64(value));
    QString result;
    const qsizetype len = digits.size();
    for (qsizetype i = 0; i < len; ++i) {
        // A separator goes before each digit followed by a multiple of three digits. For 1234567
        // (length 7) that is before indexes 1 and 4, giving "1 234 567"; negating through quint64
        // keeps the smallest qint64 representable.
        if (i > 0 && (len - i) % 3 == 0)
            result += sep;
        result += digits.at(i);
    }
    return value < 0 ? u'-' + result : result;
}

QString GetFileSizeStr(qint64 bytes, const QString& bytesWord)
{
    const quint64 n = bytes < 0 ? -quint64(bytes) : quint64(bytes);
    QString text;
    // The unit is picked before rounding, so 1048575 gives "1024.00 KB". arg(n, 2) right-aligns to
    // width two, giving " 7 bytes" for 7, and the trimmed call drops that pad for negatives.
    if (n < 1024)
        text = QStringLiteral("%1").arg(n, 2) + bytesWord;
    else if (n < 1048576)
        text = QString::number(double(n) / 1024, 'f', 2) + QStringLiteral(" KB");
    else if (n < 1073741824)
        text = QString::number(double(n) / 1048576, 'f', 2) + QStringLiteral(" MB");
    else
        text = QString::number(double(n) / 1073741824, 'f', 2) + QStringLiteral(" GB");
    // The sign goes right before the digits ("-1 bytes", not "- 1 bytes").
    return bytes < 0 ? u'-' + text.trimmed() : text;
}

QString GetFileSizeStr(qint64 bytes)
{
    return GetFileSizeStr(bytes, QStringLiteral(" bytes"));
}

qint64 RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result = lower;
    // For example, 2.5 gives 2 and 3.5 gives 4, while -2.5 has floor -3 with fmod -1 and so rounds
    // up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0))
        result = lower + 1;
    return qint64(result);
}

QChar LocaleDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // Falls back to "." when the locale reports no decimal point.
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}
