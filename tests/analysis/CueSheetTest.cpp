// CUE sheets read through libcue: album and track texts, ranges with the pregap on the track before,
// UTF-8 with or without a byte-order mark or a legacy code page, and sheets that cannot be cut.
#include "analysis/CueSheet.h"

#include <gtest/gtest.h>

namespace {

// Three tracks in one FILE, with CUE times in minutes, seconds and frames of 1/75 s. Track 2 has
// an INDEX 00 before its INDEX 01. Track 3's 01:00:74 is 60 × 75 + 74 = 4574 frames.
const char kAlbum[] = "REM GENRE \"Progressive Rock\"\n"
                      "REM DATE 1999\n"
                      "REM DISCNUMBER 2\n"
                      "REM TOTALDISCS 3\n"
                      "PERFORMER \"Zespół\"\n"
                      "TITLE \"Płyta\"\n"
                      "FILE \"album.flac\" WAVE\n"
                      "  TRACK 01 AUDIO\n"
                      "    TITLE \"One\"\n"
                      "    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n"
                      "    TITLE \"Two\"\n"
                      "    PERFORMER \"Guest\"\n"
                      "    SONGWRITER \"Writer\"\n"
                      "    INDEX 00 00:02:10\n"
                      "    INDEX 01 00:03:00\n"
                      "  TRACK 03 AUDIO\n"
                      "    TITLE \"Three\"\n"
                      "    INDEX 01 01:00:74\n";

} // namespace

TEST(CueSheet, TracksRunFromIndexOneToTheNextAndCarryTheirTexts)
{
    QString error;
    // The empty encoding name reads the bytes as UTF-8. The error text is only printed when the
    // parse fails.
    const std::optional<TCueSheet> sheet = ParseCueSheet(QByteArray(kAlbum), {}, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->file, "album.flac");
    EXPECT_EQ(sheet->albumTitle, QString::fromUtf8("Płyta"));
    EXPECT_EQ(sheet->albumPerformer, QString::fromUtf8("Zespół"));
    EXPECT_EQ(sheet->date, "1999");
    EXPECT_EQ(sheet->genre, "Progressive Rock");
    EXPECT_EQ(sheet->disc, 2);
    EXPECT_EQ(sheet->discs, 3);
    ASSERT_EQ(sheet->tracks.size(), 3);
    // Track 2's pregap (from 00:02:10) stays with track 1.
    const QList<TCueTrack> expected = {
        {1, "One", "", "", 0, 3 * 75},
        {2, "Two", "Guest", "Writer", 3 * 75, 60 * 75 + 74},
        {3, "Three", "", "", 60 * 75 + 74, -1},
    };
    // Each expected entry reads number, title, performer, songwriter, start and end in frames. A
    // track ends at the next track's INDEX 01, and the last one ends at -1.
    EXPECT_EQ(sheet->tracks, expected);
    // Frame 226 is 3 s plus one frame, and one frame at 44100 Hz is 44100 / 75 = 588 samples.
    EXPECT_EQ(CueFramesToSamples(3 * 75 + 1, 44100), 3 * 44100 + 588);
}

TEST(CueSheet, TextIsUtf8WithOrWithoutAMarkElseTheChosenCodePage)
{
    const QByteArray utf8 = QByteArray(kAlbum);
    QString error;
    const QString title = QString::fromUtf8("Płyta");
    const struct
    {
        QByteArray bytes;
        const char* encoding;
    } cases[] = {
        {utf8, ""},
        {"\xEF\xBB\xBF" + utf8, ""},
        {QByteArray(kAlbum)
             .replace("P\xC5\x82yta", "P\xB3yta")
             .replace("Zesp\xC3\xB3\xC5\x82", "Zesp\xF3\xB3"),
         "windows-1250"},
    };
    // The inputs are plain UTF-8, the same bytes after a UTF-8 byte-order mark, and a copy with
    // the title and performer rewritten as single bytes of the named code page. All three must
    // give the same texts.
    for (const auto& c : cases) {
        const std::optional<TCueSheet> sheet =
            ParseCueSheet(c.bytes, QString::fromLatin1(c.encoding), &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        EXPECT_EQ(sheet->albumTitle, title);
        EXPECT_EQ(sheet->albumPerformer, QString::fromUtf8("Zespół"));
    }
    // An unknown code page name makes the parse fail, and the error message names that code page.
    EXPECT_FALSE(ParseCueSheet(QByteArray("TITLE \"\xB3\"\n"), QStringLiteral("no-such-code-page"), &error));
    EXPECT_TRUE(error.contains("no-such-code-page"));
}

TEST(CueSheet, ASheetThatCannotBeCutSaysWhy)
{
    const struct
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no tracks"},
        {"TITLE \"x\"\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", "no FILE"},
        {"FILE \"a.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
         "FILE \"b.flac\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n",
         "more than one file"},
        {"FILE \"a.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:05:00\n"
         "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n",
         "does not start after"},
    };
    // The cases are an empty sheet, a track before any FILE line, two FILE lines, and a second
    // track whose INDEX 01 at 00:04:00 lies before the first one's at 00:05:00. Each must fail
    // with a message holding the given words.
    for (const auto& c : cases) {
        // A fresh message per case keeps an earlier case's text from passing a later check.
        QString error;
        EXPECT_FALSE(ParseCueSheet(QByteArray(c.text), {}, &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
    }
}
