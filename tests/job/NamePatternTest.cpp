// Output paths from tags: a table of tag sets, each result checked to stay below the output folder.
#include "job/NamePattern.h"

#include "QtPrinters.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* what;
    QString pattern;
    TNameTags tags;
    QString expected;
};

// Its base name without extension, `Some file`, fills `%filename%`. The title falls back to it
// when the title is missing or blank.
const QString kInput = QStringLiteral("/music/in/Some file.flac");

// Every tag is set. Only the year is taken from the full date, and only the disc number from
// `2/2`.
TNameTags Full()
{
    TNameTags t;
    t.artist = "Artist";
    t.albumArtist = "Band";
    t.album = "Album";
    t.title = "Title";
    t.year = "1999-05-01";
    t.genre = "Rock";
    t.track = "3";
    t.disc = "2/2";
    return t;
}

// Takes a member pointer so that each case changes exactly one tag of the full set.
TNameTags With(QString TNameTags::*field, const QString& value)
{
    TNameTags t = Full();
    t.*field = value;
    return t;
}

} // namespace

TEST(NamePattern, TagSetsGiveSafePathsBelowTheFolder)
{
    const QString longValue = QString(300, QChar(u'ł'));
    const QString pattern = "%albumartist%/%album%/%disc%-%track% %title%";
    // Tracks are padded to two digits (`3` gives `03`), or to the width of the total. `7/120` has
    // a 3-digit total and gives `007`; a separate total of `1000` gives `0003`. Missing tags give
    // `Unknown`, disc 1 and track 00.
    const QList<Case> cases{
        {"every field", "%artist%/%year% %genre%/%track% %title% (%filename%)", Full(),
         "Artist/1999 Rock/03 Title (Some file)"},
        {"album artist", pattern, Full(), "Band/Album/2-03 Title"},
        {"missing fields", pattern, TNameTags{}, "Unknown/Unknown/1-00 Some file"},
        {"album artist falls back to the artist", pattern, With(&TNameTags::albumArtist, ""),
         "Artist/Album/2-03 Title"},
        {"track as wide as the total", "%track%", With(&TNameTags::track, "7/120"), "007"},
        {"total of its own", "%track%",
         [] {
             TNameTags t = Full();
             t.trackTotal = "1000";
             return t;
         }(),
         "0003"},
        {"slashes inside a tag make no folder", pattern, With(&TNameTags::album, "AC/DC: Live?"),
         "Band/AC_DC_ Live_/2-03 Title"},
        {"dot dot", pattern, With(&TNameTags::album, ".."), "Band/_/2-03 Title"},
        {"dot dot through the slash", "%album%", With(&TNameTags::album, "../../etc"), "_._.._etc"},
        {"hidden name", "%title%", With(&TNameTags::title, ".vorcasta-1-x"), "_vorcasta-1-x"},
        {"reserved name", "%album%/%title%", With(&TNameTags::title, "con"), "Album/_con"},
        {"reserved name with extension", "%title%", With(&TNameTags::title, "LPT1.txt"), "_LPT1.txt"},
        {"control characters and trailing dots", "%title%", With(&TNameTags::title, "a\tb\nc..  "), "a b c"},
        {"only blanks", "%title%", With(&TNameTags::title, "   "), "Some file"},
        {"empty folders of the pattern", "//%artist%//%title%/", Full(), "Artist/Title"},
        {"text around fields kept", "[%year%] %album%", Full(), "[1999] Album"},
    };
    // Beyond the exact result, each part is checked to be non-empty, not hidden, at most 255 UTF-8
    // bytes, and to stay below `/out/` once `..` is resolved.
    for (const Case& c : cases) {
        const QString path = NamePatternPath(c.pattern, c.tags, kInput, 4);
        EXPECT_EQ(path, c.expected) << c.what;
        for (const QString& part : path.split('/')) {
            EXPECT_FALSE(part.isEmpty() || part == "." || part == ".." || part.startsWith('.')) << c.what;
            EXPECT_LE(part.toUtf8().size(), 255) << c.what;
        }
        EXPECT_TRUE(QDir::cleanPath("/out/" + path).startsWith("/out/")) << c.what;
    }

    const QString cut = NamePatternPath(
        "%album%/%title%",
        [&] {
            TNameTags t = Full();
            t.album = longValue;
            t.title = longValue;
            return t;
        }(),
        kInput, 4);
    const QStringList parts = cut.split('/');
    ASSERT_EQ(parts.size(), 2);
    // `ł` takes 2 UTF-8 bytes, so 300 of them are 600 bytes. 127 of them are 254 bytes, the most
    // that fits in 255.
    EXPECT_EQ(parts[0], QString(127, QChar(u'ł'))); // 254 bytes: a whole letter never cut in two
    // The last part leaves 4 + 7 bytes of the 255 free: at most 244 bytes and at least 243. With
    // 2-byte letters that is 122 letters.
    EXPECT_LE(parts[1].toUtf8().size() + 4 + 7, 255);
    EXPECT_TRUE(parts[1].toUtf8().size() >= 255 - 4 - 7 - 1);
    // Letters outside the basic plane take two UTF-16 units: never split between them.
    QString notes;
    // Each note is 4 UTF-8 bytes, so 100 notes are 400 bytes. 244 bytes hold 61 whole notes. Code
    // points times 4 equals the byte count only if no half of a pair was left.
    for (int i = 0; i < 100; ++i)
        notes += QString::fromUcs4(U"\U0001F3B5");
    const QString noteName = NamePatternPath("%title%", With(&TNameTags::title, notes), kInput, 4);
    EXPECT_EQ(noteName.toUcs4().size() * 4, noteName.toUtf8().size());
    EXPECT_EQ(noteName.toUtf8().size(), 244);
}

TEST(NamePattern, UnknownFieldsAreRefused)
{
    // Field names match without regard to case. An unknown field and a blank pattern are each
    // reported.
    EXPECT_TRUE(NamePatternProblem("%artist%/%title%").isEmpty());
    EXPECT_TRUE(NamePatternProblem("%ARTIST%").isEmpty());
    EXPECT_FALSE(NamePatternProblem("%composer%").isEmpty());
    EXPECT_FALSE(NamePatternProblem("  ").isEmpty());
}
