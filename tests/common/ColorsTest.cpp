// Colour arithmetic and colour texts.
#include "common/Colors.h"

#include <gtest/gtest.h>

TEST(Colors, MakeAndShift)
{
    // Red sits in the lowest byte and blue in the highest: 45 = 0x2D, 63 = 0x3F and 104 = 0x68
    // pack to 0x683F2D.
    EXPECT_EQ(MakeColor(45, 63, 104), 0x683F2Du);
    EXPECT_EQ(GrayColor(0x10), 0x101010u);
    EXPECT_EQ(ColorShift(0x102030, 0, 0, 0), 0x102030u);
    // Each channel saturates instead of wrapping: 250 + 10 stops at 255 and 5 - 10 stops at 0.
    EXPECT_EQ(ColorShift(MakeColor(250, 5, 100), 10, -10, 0), MakeColor(255, 0, 100));
    // With one delta, all three channels move by it: 10, 20, 30 shifted by -15 give -5 clamped to
    // 0, then 5 and 15.
    EXPECT_EQ(ColorShift(MakeColor(10, 20, 30), -15), MakeColor(0, 5, 15));
    // A system colour is shifted as a raw value only when every delta is 0.
    EXPECT_EQ(ColorShift(0xFF00000Fu, 0), 0xFF00000Fu);
}

TEST(Colors, PercentAndLighten)
{
    // Raising by 10 percent adds a tenth of each channel: 100 becomes 110, 201 becomes 221 and 250
    // becomes 275, capped at 255.
    EXPECT_EQ(ColorChangePercent(MakeColor(100, 201, 250), 10, true), MakeColor(110, 221, 255));
    // Lowering subtracts the same share; a tenth of 9 is 0.9, which leaves blue at 9.
    EXPECT_EQ(ColorChangePercent(MakeColor(100, 201, 9), 10, false), MakeColor(90, 181, 9));
    // (255 - 250) * 50 / 100 = 2.5 -> 2 (half to even); (255 - 0) * 50 / 100 = 127.5 -> 128
    EXPECT_EQ(ColorLighten(MakeColor(250, 0, 255), 50), MakeColor(252, 128, 255));
    // System button face resolves to the default palette before the arithmetic.
    EXPECT_EQ(ColorLighten(0xFF00000Fu, 0), 0xF0F0F0u);
    // Once a resolver is installed, system colours resolve through it: its blue of 100 raised by
    // 50 percent gives 150.
    SetSystemColorResolver([](int) { return MakeColor(0, 0, 100); });
    EXPECT_EQ(ColorChangePercent(0xFF00000Fu, 50, true), MakeColor(0, 0, 150));
    // Setting an empty resolver restores the default palette for later tests.
    SetSystemColorResolver({});
}

TEST(Colors, TryStrToColor)
{
    const struct
    {
        const char* text;
        bool ok;
        // Texts starting with '#' are in red, green, blue order, so '#102030' equals
        // MakeColor(0x10, 0x20, 0x30). The '$' and '0x' forms and bare hex are the raw value, so
        // '$0000FF' is red, and '255' is 0x255, not decimal.
        TColor value;
    } cases[] = {
        {"#FFF", true, 0xFFFFFF},
        {"#102030", true, MakeColor(0x10, 0x20, 0x30)},
        {" # 10 20 30 ", true, MakeColor(0x10, 0x20, 0x30)},
        {"$0000FF", true, MakeColor(255, 0, 0)},
        {"0x00FF00", true, MakeColor(0, 255, 0)},
        {"1A2b3C", true, 0x1A2B3C},
        {"255", true, 0x255},
        {"10, 20, 30", true, MakeColor(10, 20, 30)},
        {"(10,20,30)", true, MakeColor(10, 20, 30)},
        {"10   20  30", true, MakeColor(10, 20, 30)},
        {"10, 20, 30, 40", false, 0},
        {"10, 256, 30", false, 0},
        {"10, 20", false, 0},
        {"#12345", false, 0},
        {"#GG0000", false, 0},
        {"  ", false, 0},
        {"red", false, 0},
        {"$FFFFFFFFF", false, 0},
    };
    for (const auto& c : cases) {
        // The sentinel shows that a failed parse leaves the output untouched.
        TColor value = 0xABCDEF;
        EXPECT_EQ(TryStrToColor(QString::fromUtf8(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 0xABCDEFu) << c.text;
    }
}
