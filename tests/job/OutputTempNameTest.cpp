// The hidden names outputs are written under: made and recognised the same way.
#include "job/OutputTempName.h"

#include <gtest/gtest.h>

TEST(OutputTempName, IsReadBackAndNothingElseIsTakenForOne)
{
    // The hidden name is a leading dot, a fixed prefix, the id and the original name, joined by
    // dashes.
    EXPECT_EQ(OutputTempName("talk.mp3", "4242"), ".vorcasta-4242-talk.mp3");
    // Parsing keeps the id's digits before its dot as pid ("77.3" gives 77). The name part is kept
    // whole, including its own dashes.
    const auto parsed = ParseOutputTempName(OutputTempName("a - 01 - b.m4a", "77.3"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->pid, 77);
    EXPECT_EQ(parsed->namePart, "a - 01 - b.m4a");
    // Rejected names include those without the leading dot, without an id, with an id that is not
    // all digits or ends in a dot, and with nothing after the id. A full path is judged by its
    // last component.
    for (const char* other : {"talk.mp3", ".vorcasta-talk.mp3", ".vorcasta-12", ".vorcasta-12-",
                              ".vorcasta-x-a.mp3", ".vorcasta-1.-a.mp3", "vorcasta-1-a.mp3"})
        EXPECT_FALSE(IsOutputTempName(other)) << other;
    EXPECT_TRUE(IsOutputTempName("/music/out/.vorcasta-1-a.mp3"));
}

TEST(OutputTempName, ALongNameIsCutButKeepsItsExtension)
{
    // 300 letters of two bytes each come to 600 bytes, far over the 255-byte limit.
    const QString longName = QString(300, QChar(0x0105)) + ".mp3"; // two bytes a letter in UTF-8
    const QString temp = OutputTempName(longName, "4194304.999");
    EXPECT_LE(temp.toUtf8().size(), 255);
    EXPECT_TRUE(temp.endsWith(".mp3"));
    // Parsing the cut name gives back exactly what OutputTempNamePart makes of the long name, so
    // the cut is the same both times it is made.
    EXPECT_EQ(ParseOutputTempName(temp)->namePart, OutputTempNamePart(longName));
}
