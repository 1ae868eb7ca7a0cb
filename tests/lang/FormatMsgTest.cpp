// Expansion of language texts: escapes and placeholders.
#include "lang/FormatMsg.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

namespace {

// One row of the expansion table: the text, the two arguments passed to FormatMsg, and the
// expected result; name becomes the test name through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P.
struct FormatCase
{
    const char* name;
    QString text;
    QString s1;
    QString s2;
    QString expected;
};

class FormatMsgCases : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatMsgCases, Expands)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatMsg(c.text, c.s1, c.s2), c.expected);
}

// Only lower-case \n, \t and %s are expanded, \n always to CRLF, and any other backslash is kept.
// Placeholders fill left to right and an inserted argument is scanned too: "<%s> %s" with "x%sy"
// and "Z" gives "<xZy> %s", because the argument's own %s takes "Z" and leaves the text's second
// %s unfilled. Escapes inside arguments stay as written.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatMsgCases,
    ::testing::Values(FormatCase{"Empty", "", "a", "b", ""},
                      FormatCase{"PlainTextUnchanged", "Ready", "a", "b", "Ready"},
                      FormatCase{"LineBreakIsCrLf", "one\\ntwo\\n", {}, {}, "one\r\ntwo\r\n"},
                      FormatCase{"Tab", "a\\tb", {}, {}, "a\tb"},
                      FormatCase{"EscapesAreCaseSensitive", "a\\Nb\\Tc%S", "x", {}, "a\\Nb\\Tc%S"},
                      FormatCase{"LoneBackslashStays", "C:\\Music\\", {}, {}, "C:\\Music\\"},
                      FormatCase{"TwoPlaceholdersInOrder", "%s and %s", "first", "second",
                                 "first and second"},
                      FormatCase{"ThirdPlaceholderStays", "%s %s %s", "a", "b", "a b %s"},
                      FormatCase{"MissingArgumentsGiveEmpty", "[%s|%s]", {}, {}, "[|]"},
                      FormatCase{"PlaceholderInFirstArgumentTakesSecond", "<%s> %s", "x%sy", "Z", "<xZy> %s"},
                      FormatCase{"EscapesInArgumentsNotExpanded", "%s", "C:\\new\\temp", {}, "C:\\new\\temp"},
                      FormatCase{"EscapeNextToPlaceholder", "%s\\n%s", "a", "b", "a\r\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

// Built-in texts hold line breaks as a backslash followed by n, so splitting on CRLF checks that
// NoUpdates expands into exactly two lines; missing arguments are left at their defaults.
TEST(FormatMsg, BuiltInTextsExpand)
{
    const TAppStrings s;
    EXPECT_EQ(FormatMsg(s.Main.CantCreateDirectory, "C:\\Music"),
              "Couldn't create directory \"C:\\Music\" !");
    EXPECT_EQ(FormatMsg(s.Main.actExploreDirectory, "/home/a b"), "Open directory \"/home/a b\"");
    EXPECT_EQ(FormatMsg(s.CheckUpdate.NoUpdates).split("\r\n"),
              QStringList({"No updates available.", "You have the latest version."}));
    EXPECT_EQ(FormatMsg(s.FileInfo.Report_Info, "Vorcasta 1.3  [64-bit]"),
              "Vorcasta 1.3  [64-bit] - File information report");
}

// FFmpegNotExists takes the archive name as its first argument and the product name as its second;
// only the start of the result is pinned, and the rest is checked for a final period and for no
// placeholder or escape left over.
TEST(FormatMsg, ToolMissingMessageNamesArchiveAndProduct)
{
    const TAppStrings s;
    const QString text = FormatMsg(s.Main.FFmpegNotExists, "Vorcasta_PORTABLE.zip", "Vorcasta");
    EXPECT_TRUE(
        text.startsWith("Could not find FFmpeg encoder!\r\n\r\nRemember to extract ALL files from the "
                        "original ZIP archive (Vorcasta_PORTABLE.zip). Especially tools directory and "
                        "all EXE and DLL files.\r\n\r\nYou can download the latest version of "
                        "Vorcasta from "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith('.'));
    EXPECT_FALSE(text.contains("%s"));
    EXPECT_FALSE(text.contains("\\n"));
}

} // namespace
