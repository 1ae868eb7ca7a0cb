// Text helpers: trimming, padding, splitting, replacing, positions and file-name cleaning.
#include "common/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, UpperTrimTouchesOnlyAsciiLettersAndBlanks)
{
    // Only characters up to code 32 are trimmed and only ASCII letters are upper-cased: ż, ó and ł
    // stay and w becomes W; an all-blank string gives a null QString.
    EXPECT_EQ(UpperTrim(QStringLiteral(" \t\x01 abc-żółw xyz\r\n ")), QStringLiteral("ABC-żółW XYZ"));
    EXPECT_EQ(UpperTrim(QStringLiteral("   ")), QString());
}

TEST(Strings, PadSurroundStrip)
{
    EXPECT_EQ(PadLeft("7", 3, u'0'), "007");
    EXPECT_EQ(PadLeft("1234", 3, u'0'), "1234");
    EXPECT_EQ(SurroundStr("x", u'[', u']'), "[x]");
    EXPECT_EQ(StripPrefixSuffix("<<a>>", "<<", ">>"), "a");
    // Only one prefix and one suffix are removed, and matching ignores case, so "Abc" with "a" and
    // "c" gives "Ab"; PadLeft leaves a text already longer than the width unchanged.
    EXPECT_EQ(StripPrefixSuffix("<<<<a>>>>", "<<", ">>"), "<<a>>");
    EXPECT_EQ(StripPrefixSuffix("Abc", "a", "c"), "Ab");
    EXPECT_EQ(StripPrefixSuffix("ab", "ab", "b"), "");
}

TEST(Strings, SplitStrKeepsInnerAndLeadingEmptyPartsButNotTheLast)
{
    const struct
    {
        QString text, sep;
        QStringList parts;
    } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;b;", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {";a", ";", {"", "a"}},
        {"", ";", {}},
        {"a::b::", "::", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    // A separator at the end adds no empty part, but a leading or doubled one does; empty text
    // gives no parts, and an empty separator returns the whole text as one part.
    for (const auto& c : cases)
        EXPECT_EQ(SplitStr(c.text, c.sep), c.parts) << c.text.toStdString();
}

TEST(Strings, ReplaceAll)
{
    // The last argument makes the match ignore case; an empty pattern leaves the text unchanged.
    EXPECT_EQ(ReplaceAll("aXbxc", "x", "-", false), "aXb-c");
    EXPECT_EQ(ReplaceAll("aXbxc", "x", "-", true), "a-b-c");
    EXPECT_EQ(ReplaceAll("abc", "", "-", true), "abc");
}

TEST(Strings, PositionsCountFromOne)
{
    // Positions count from 1 and 0 means not found: the last '/' in "a/b/c" is at 4, and the 'a'
    // in "123a5" is at 4.
    EXPECT_EQ(LastCharPos("a/b/c", u'/'), 4);
    EXPECT_EQ(LastCharPos("abc", u'/'), 0);
    EXPECT_EQ(FirstNonDigitPos("123a5"), 4);
    EXPECT_EQ(FirstNonDigitPos("12345"), 0);
    EXPECT_EQ(FirstNonDigitPos(""), 0);
    EXPECT_EQ(FirstNonDigitPos("٣"), 1); // Arabic-Indic digit is not 0-9
    EXPECT_FALSE(CharIsDigit(u'٣'));
    EXPECT_EQ(RemoveTrailingChar("a//", u'/'), "a/");
    EXPECT_EQ(RemoveTrailingChar("", u'/'), "");
}

TEST(Strings, ReplaceInvalidFileNameChars)
{
    // With true, the double quote becomes an apostrophe and the other reserved characters become
    // the given replacement; with false, quotes are left alone.
    EXPECT_EQ(ReplaceInvalidFileNameChars(R"(a"b?c*d:e/f\g<h>i|j)", "_", true), "a'b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(ReplaceInvalidFileNameChars(R"("x")", "_", false), R"("x")");
    EXPECT_EQ(BoolToDigit(true), "1");
    EXPECT_EQ(BoolToDigit(false), "0");
}
