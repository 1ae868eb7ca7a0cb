// Colour values and their arithmetic.
#include "common/Colors.h"

#include "common/Conversion.h"
#include "common/Strings.h"

#include <algorithm>
#include <array>

namespace {

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A function-local static holds one resolver for the whole program. It stays empty until
// SetSystemColorResolver fills it, and while it is empty ColorToRGB uses kDefaultSystemColors
// instead.
std::function<TColor(int)>& Resolver()
{
    static std::function<TColor(int)> resolver;
    return resolver;
}

// Windows' default system palette, indexed by COLOR_* number, for styles that name system colours.
constexpr std::array<TColor, 31> kDefaultSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

// Gives 0-15 for a hexadecimal character of either case and -1 for anything else, because indexOf
// finds no match.
int HexValue(QChar c)
{
    const int v = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    return v;
}

bool ReadByteComponent(const QString& text, int& out)
{
    if (text.isEmpty() || FirstNonDigitPos(text) != 0)
        return false;
    bool ok = false;
    // toInt fails on any text left after the digits, and values above 255 are refused, so one bad
    // piece makes ParseComponentList fail as a whole.
    out = text.toInt(&ok);
    return ok && out <= 255;
}

bool ParseHexColor(QString text, TColor& out)
{
    // Blanks and one "0x" are dropped and a "$" is ensured, so "0x 00 00 FF" becomes "$0000FF".
    // TryStrToInt reads it as a 32-bit pattern, which keeps a set high byte as a system colour.
    text.remove(u' ');
    const qsizetype x = text.indexOf(QStringLiteral("0x"), 0, Qt::CaseInsensitive);
    if (x >= 0)
        text.remove(x, 2);
    if (!text.startsWith(u'$'))
        text.prepend(u'$');
    int value = 0;
    if (!TryStrToInt(text, value))
        return false;
    out = TColor(value);
    return true;
}

bool ParseWebColor(QString text, TColor& out)
{
    text.remove(u' ');
    text.remove(u'#');
    // The three-digit shorthand doubles each digit, so "abc" becomes "aabbcc".
    if (text.size() == 3)
        text = QString(text.at(0)) + text.at(0) + text.at(1) + text.at(1) + text.at(2) + text.at(2);
    if (text.size() != 6)
        return false;
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const int hi = HexValue(text.at(i * 2));
        const int lo = HexValue(text.at(i * 2 + 1));
        if (hi < 0 || lo < 0)
            return false;
        rgb[i] = hi * 16 + lo;
    }
    // The text is in red-green-blue order while TColor keeps red lowest, so "#102030" gives
    // 0x302010.
    out = MakeColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool ParseComponentList(QString text, TColor& out)
{
    // Spaces collapse, then become commas, and doubled commas merge. For example, "(1,  2, 3)"
    // becomes "(1, 2, 3)", then "(1,,2,,3)", then "(1,2,3)", and "1,2,3" once the brackets go.
    text.replace(QStringLiteral("   "), QStringLiteral(" "));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(u' ', u',');
    text.replace(QStringLiteral(",,"), QStringLiteral(","));
    text.remove(u'(');
    text.remove(u')');
    const qsizetype first = text.indexOf(u',');
    if (first < 0)
        return false;
    const qsizetype second = text.indexOf(u',', first + 1);
    if (second < 0)
        return false;
    int r = 0, g = 0, b = 0;
    if (!ReadByteComponent(text.left(first), r) ||
        !ReadByteComponent(text.mid(first + 1, second - first - 1), g) ||
        !ReadByteComponent(text.mid(second + 1), b))
        return false;
    out = MakeColor(r, g, b);
    return true;
}

} // namespace

TColor MakeColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

TColor GrayColor(int level)
{
    return MakeColor(level, level, level);
}

int GetRValue(TColor c)
{
    return int(c & 0xFF);
}

int GetGValue(TColor c)
{
    return int((c >> 8) & 0xFF);
}

int GetBValue(TColor c)
{
    return int((c >> 16) & 0xFF);
}

void SetSystemColorResolver(std::function<TColor(int index)> resolver)
{
    Resolver() = std::move(resolver);
}

TColor ColorToRGB(TColor c)
{
    // With bits 24-31 clear the value is plain RGB. Otherwise the low byte is the system index: a
    // resolver's answer is masked to 24 bits, and without a resolver an index past the 31-entry
    // table gives 0.
    if ((c & 0xFF000000u) == 0)
        return c;
    const int index = int(c & 0xFF);
    if (Resolver())
        return Resolver()(index) & 0xFFFFFFu;
    if (index < int(kDefaultSystemColors.size()))
        return kDefaultSystemColors[size_t(index)];
    return 0;
}

TColor ColorShift(TColor c, int dr, int dg, int db)
{
    // With no deltas c comes back as it is, high byte included. Any shift rebuilds it through
    // MakeColor, which keeps only the low 24 bits.
    if (dr == 0 && dg == 0 && db == 0)
        return c;
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (dr != 0)
        r = Clamp255(r + dr);
    if (dg != 0)
        g = Clamp255(g + dg);
    if (db != 0)
        b = Clamp255(b + db);
    return MakeColor(r, g, b);
}

TColor ColorShift(TColor c, int d)
{
    return ColorShift(c, d, d, d);
}

TColor ColorChangePercent(TColor c, int percent, bool lighter)
{
    const TColor rgb = ColorToRGB(c);
    const auto change = [&](int v) {
        // Integer division truncates the change. Percent 20 lighter on 200 gives 200 + 40 = 240,
        // while 10 percent on 5 changes nothing.
        const int d = percent * v / 100;
        return Clamp255(lighter ? v + d : v - d);
    };
    return MakeColor(change(GetRValue(rgb)), change(GetGValue(rgb)), change(GetBValue(rgb)));
}

TColor ColorLighten(TColor c, int percent)
{
    const TColor rgb = ColorToRGB(c);
    const auto lighten = [&](int v) {
        // Each component moves the given share of its distance to 255. For example, 200 at 50
        // percent adds round(27.5) = 28, giving 228.
        return Clamp255(v + int(RoundHalfEven(double(255 - v) * percent / 100.0)));
    };
    return MakeColor(lighten(GetRValue(rgb)), lighten(GetGValue(rgb)), lighten(GetBValue(rgb)));
}

bool TryStrToColor(const QString& text, TColor& out)
{
    const QString s = TrimBlanks(text);
    if (s.isEmpty())
        return false;
    TColor value = 0;
    bool ok = false;
    const QString upper = s.toUpper();
    const bool hasHexLetter =
        std::any_of(upper.begin(), upper.end(), [](QChar c) { return c >= u'A' && c <= u'F'; });
    // The tests run in this order: the "$" and "#" prefixes, then any letter A-F anywhere meaning
    // hex, then a comma or space meaning a component list. Last comes the FirstNonDigitPos test,
    // which also sends text to ParseHexColor; text matching none of these fails.
    if (s.startsWith(u'$'))
        ok = ParseHexColor(s, value);
    else if (s.startsWith(u'#'))
        ok = ParseWebColor(s, value);
    else if (hasHexLetter)
        ok = ParseHexColor(s, value);
    else if (s.contains(u',') || s.contains(u' '))
        ok = ParseComponentList(s, value);
    else if (FirstNonDigitPos(s) == 0)
        ok = ParseHexColor(s, value);
    if (ok)
        out = value;
    return ok;
}
