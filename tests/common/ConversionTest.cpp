// Number helpers: integer and float parsing, digit groups, size texts and rounding.
#include "common/Conversion.h"

#include <gtest/gtest.h>

TEST(Conversion, IsValidInt)
{
    const struct
    {
        const char* text;
        bool valid;
        // The value is checked only for valid texts. '$FFFFFFFF' fits 32 bits and reads as -1, but
        // the nine-digit '$123456789' and the decimal '2147483648' overflow and fail.
        int value;
    } cases[] = {
        {"42", true, 42},
        {"  -17", true, -17},
        {"+5", true, 5},
        {"$FF", true, 255},
        {"0x1f", true, 31},
        {"X10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"$123456789", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"0x", false, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        // Leading spaces are skipped, but a trailing space, as in '12 ', makes the text invalid.
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text), value), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(value, c.value) << c.text;
        // IsValidInt must agree with TryStrToInt on every case.
        EXPECT_EQ(IsValidInt(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
}

TEST(Conversion, FloatsWithAGivenSeparator)
{
    double v = 0;
    // Only the given separator counts as the decimal mark, so '1.5' fails with ',' and so does a
    // second ',' in '1,2,3'.
    EXPECT_TRUE(TryStrToFloatSep("1,5", u',', v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_TRUE(TryStrToFloatSep("-2.5e3", u'.', v));
    EXPECT_DOUBLE_EQ(v, -2500);
    EXPECT_TRUE(TryStrToFloatSep(".5", u'.', v));
    EXPECT_FALSE(TryStrToFloatSep("1.5", u',', v));
    EXPECT_FALSE(TryStrToFloatSep("1,2,3", u',', v));
    EXPECT_FALSE(TryStrToFloatSep("1e", u'.', v));
    EXPECT_FALSE(TryStrToFloatSep("abc", u'.', v));
    // The exponent 999 overflows a double, so the text is refused rather than turned into
    // infinity.
    EXPECT_FALSE(TryStrToFloatSep("1e999", u'.', v));
}

TEST(Conversion, StrToFloatAnySepTakesDotOrComma)
{
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("10.03", -1), 10.03);
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("10,03", -1), 10.03);
    // A text that has both a comma and a dot is refused, so the fallback -1 is returned.
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("1,000.5", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatAnySep("N/A", -1), -1);
}

TEST(Conversion, InsertNumSeparators)
{
    // Digits are grouped in threes from the right, and a minus sign stays outside the first group.
    EXPECT_EQ(InsertNumSeparators(1234567, u' '), "1 234 567");
    EXPECT_EQ(InsertNumSeparators(123456, u' '), "123 456");
    EXPECT_EQ(InsertNumSeparators(999, u' '), "999");
    EXPECT_EQ(InsertNumSeparators(0, u' '), "0");
    EXPECT_EQ(InsertNumSeparators(-123456, u' '), "-123 456");
    EXPECT_EQ(InsertNumSeparators(Q_INT64_C(9876543210), u'.'), "9.876.543.210");
}

TEST(Conversion, GetFileSizeStr)
{
    const struct
    {
        qint64 bytes;
        // Counts below 1024 keep their unit word, and the cases shown take at least two
        // characters, as in ' 7' and '-1'. From 1024 up, the size is divided and shown with two
        // decimals: 1048575 / 1024 = 1023.999, which is shown as 1024.00 KB because it is still
        // below the MB step.
        const char* text;
    } cases[] = {
        {0, " 0 bytes"},   {7, " 7 bytes"},         {1023, "1023 bytes"}, {1024, "1.00 KB"},
        {1536, "1.50 KB"}, {1048575, "1024.00 KB"}, {1048576, "1.00 MB"}, {3221225472, "3.00 GB"},
        {-1, "-1 bytes"},  {-2048, "-2.00 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileSizeStr(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    // The second argument replaces the unit text that follows the number.
    EXPECT_EQ(GetFileSizeStr(5, " B"), " 5 B");
}

TEST(Conversion, RoundHalfEvenAndSmallMaths)
{
    // Exact ties go to the even neighbour (0.5 to 0, 2.5 to 2, -1.5 to -2). Anything off a tie,
    // such as 2.51 or -2.6, rounds to the nearer whole number.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(2.51), 3);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(-2.6), -3);
    EXPECT_EQ(ClampInt(-1, 0, 10), 0);
    EXPECT_EQ(ClampInt(11, 0, 10), 10);
    EXPECT_EQ(ClampInt(5, 0, 10), 5);
    EXPECT_DOUBLE_EQ(PercentValue(1, 4), 25);
    // A zero whole gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(PercentValue(1, 0), 0);
    // This is 15 percent of 200, which is 30.
    EXPECT_DOUBLE_EQ(PercentOf(200, 15), 30);
}
