// Output metadata: the typed record of a row, the kinds per extension, the tag step on real MP3s.
#include "job/OutputTags.h"
#include "MediaFixtures.h"
#include "analysis/FileRow.h"
#include "analysis/Metadata.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <taglib/mpegfile.h>
#include <tuple>

namespace {

// Fills only the three fields these tests use for a chapter row: file type 1, the chapter number
// and the chapter title; every other field keeps TFileRow's defaults.
TFileRow ChapterRow(int no, const QString& title)
{
    TFileRow row;
    row.colFileType = 1;
    row.colChapterNo = no;
    row.colChapterTitle = title;
    return row;
}

} // namespace

TEST(OutputTags, TitlePlaceholderAndChapterTitle)
{
    // Encoder info is switched off here because only the Title field of each record is checked.
    TagSettings s;
    s.addEncoderInfo = false;
    TFileRow plain;
    // The second field is a zero-based row index and the third is the row count
    // (NumberingAndEncoderInfo shows index 2 of 12 becoming track "3" of "12"); the plain row has
    // no chapter fields set.
    const TagRowPlace place{&plain, 0, 1};
    // Each pair is a typed title and the title expected after substitution. "<FILE_NAME>" becomes
    // the source's base name without folder or extension ("/music/My Song.flv" gives "My Song").
    // Only the first occurrence is replaced, and a title without the placeholder stays as typed.
    const std::vector<std::pair<const char*, const char*>> titles = {
        {"<FILE_NAME>", "My Song"},
        {"Live - <FILE_NAME>", "Live - My Song"},
        {"<FILE_NAME> <FILE_NAME>", "My Song <FILE_NAME>"},
        {"Fixed", "Fixed"},
    };
    for (auto [typed, expected] : titles) {
        s.title = typed;
        EXPECT_EQ(BuildTagRec(s, "/music/My Song.flv", place, {}).Title.toStdString(), expected);
    }

    // With no typed title, a chapter row takes its chapter title. A typed title wins over the
    // chapter title, as the next pair of checks shows.
    const TFileRow chapter = ChapterRow(4, "Intro");
    s.title.clear();
    EXPECT_EQ(BuildTagRec(s, "/a/talk.flv", {&chapter, 5, 12}, {}).Title, "Intro");
    s.title = "Mine";
    EXPECT_EQ(BuildTagRec(s, "/a/talk.flv", {&chapter, 5, 12}, {}).Title, "Mine");
}

TEST(OutputTags, UntitledChapterTitleMatchesItsFileName)
{
    // The title tag of an untitled chapter reads like its file name: as wide as the count past 99.
    const std::vector<std::tuple<int, int, const char*>> cases = {
        {7, 12, "Chapter 07"}, {7, 120, "Chapter 007"}, {115, 120, "Chapter 115"}};
    // Worked cases: chapter 7 of 12 is padded to two digits ("07") and chapter 7 of 120 to three
    // ("007"), while 115 already has three digits. A title of one blank counts as untitled in
    // every case.
    for (auto [no, count, title] : cases) {
        const TFileRow chapter = ChapterRow(no, " ");
        // The fourth place field is the chapter count, which comes back unchanged as TrackCount.
        const TTagRec rec = ChapterTrackRec({&chapter, 0, 1, count});
        EXPECT_EQ(rec.Title.toStdString(), title);
        EXPECT_EQ(rec.TrackCount, QString::number(count));
    }
}

TEST(OutputTags, NumberingAndEncoderInfo)
{
    TagSettings s;
    s.trackNo = "9";
    s.trackCount = "99";
    TFileRow plain;
    // Auto numbering and encoder info are on by default. Index 2 of 12 rows therefore becomes
    // track "3" of "12", which overrides the typed 9 and 99. The argument text becomes
    // EncoderSettings word for word.
    TTagRec rec = BuildTagRec(s, "/a/b.flv", {&plain, 2, 12}, "-vn -sn -c:a libmp3lame -b:a 128k");
    EXPECT_EQ(rec.TrackNo, "3");
    EXPECT_EQ(rec.TrackCount, "12");
    // Only the start of EncodedBy is fixed, so any text after the program label may vary.
    EXPECT_TRUE(rec.EncodedBy.startsWith("Vorcasta 1.3  [64-bit]"));
    EXPECT_FALSE(rec.EncodedBy.contains("example")) << rec.EncodedBy.toStdString();
    EXPECT_EQ(rec.EncoderSettings, "-vn -sn -c:a libmp3lame -b:a 128k");

    const TFileRow chapter = ChapterRow(4, "x");
    // For a chapter row the track number is the chapter number (4), not index 7 plus one. The
    // count stays empty because this place gives no chapter count.
    rec = BuildTagRec(s, "/a/b.flv", {&chapter, 7, 12}, {});
    EXPECT_EQ(rec.TrackNo, "4");
    EXPECT_EQ(rec.TrackCount, "");

    // A place without a row yields no track number and no count.
    rec = BuildTagRec(s, "/a/b.flv", {}, {});
    EXPECT_EQ(rec.TrackNo, "");
    EXPECT_EQ(rec.TrackCount, "");

    // With auto numbering off the typed 9 and 99 pass through. With encoder info off both encoder
    // fields stay empty, even though "args" is given.
    s.autoNumbering = false;
    s.addEncoderInfo = false;
    rec = BuildTagRec(s, "/a/b.flv", {&plain, 2, 12}, "args");
    EXPECT_EQ(rec.TrackNo, "9");
    EXPECT_EQ(rec.TrackCount, "99");
    EXPECT_EQ(rec.EncodedBy, "");
    EXPECT_EQ(rec.EncoderSettings, "");
}

TEST(OutputTags, KindsByExtension)
{
    // For MP3, the choice picks ID3v1, ID3v2 or both in that order. The extension is matched after
    // trimming and ignoring case (" .MP3 "). .m4a and .AAC follow the AAC choice instead: APEv2
    // alone, APEv2 then ID3v2, or ID3v2 alone. .ogg gets automatic.
    EXPECT_EQ(TagKindsForExt(".mp3", mttwBoth, attwAPE), QList<TTagType>({ttID3v1, ttID3v2}));
    EXPECT_EQ(TagKindsForExt(" .MP3 ", mttwID3v2, attwAPE), QList<TTagType>({ttID3v2}));
    EXPECT_EQ(TagKindsForExt(".mp3", mttwID3v1, attwAPE), QList<TTagType>({ttID3v1}));
    EXPECT_EQ(TagKindsForExt(".m4a", mttwBoth, attwAPE), QList<TTagType>({ttAPEv2}));
    EXPECT_EQ(TagKindsForExt(".AAC", mttwBoth, atteBoth), QList<TTagType>({ttAPEv2, ttID3v2}));
    EXPECT_EQ(TagKindsForExt(".m4a", mttwBoth, attwID3), QList<TTagType>({ttID3v2}));
    EXPECT_EQ(TagKindsForExt(".ogg", mttwBoth, attwAPE), QList<TTagType>({ttAutomatic}));
    // The tag step applies to MP3 and extract output but not to WAV, and not to MP3 when the
    // second argument is true.
    EXPECT_TRUE(TagStepApplies(kOutputFormatMp3, false));
    EXPECT_TRUE(TagStepApplies(kOutputFormatExtract, false));
    EXPECT_FALSE(TagStepApplies(kOutputFormatWav, false));
    EXPECT_FALSE(TagStepApplies(kOutputFormatMp3, true));
}

// Runs the real tag step on copies of a tagged MP3 fixture and uses TagLib to check which ID3
// kinds remain.
TEST(OutputTags, TagStepLeavesTheChosenMp3Kinds)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct Case
    {
        TTagMode mode;
        TMP3TagsToWrite mp3Kinds;
        bool id3v1;
        bool id3v2;
    };
    // Each case gives the mode, the chosen MP3 kinds and whether ID3v1 and ID3v2 must exist
    // afterwards. kTagNoMetadata must leave neither tag kind, even though the copy started out
    // tagged.
    const std::vector<Case> cases = {{kTagAddCustom, mttwBoth, true, true},
                                     {kTagAddCustom, mttwID3v2, false, true},
                                     {kTagAddCustom, mttwID3v1, true, false},
                                     {kTagNoMetadata, mttwBoth, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const QString out = tmp.path() + QString("/out%1.mp3").arg(n++);
        // The output starts as a copy of an already tagged file, so a kind that was not chosen
        // only disappears if the step removes it.
        ASSERT_TRUE(QFile::copy(media.mp3Tagged, out));
        TagSettings s;
        s.tagMode = c.mode;
        s.mp3TagsToWrite = c.mp3Kinds;
        s.title = "<FILE_NAME>";
        s.artist = "Typed";
        TFileRow row;
        RunTagStep(media.mp3Tagged, out, s, {&row, 0, 1}, "-vn");

        // The false argument tells TagLib not to read audio properties; only the tag presence
        // flags are needed.
        TagLib::MPEG::File f(out.toStdString().c_str(), false);
        ASSERT_TRUE(f.isValid());
        EXPECT_EQ(f.hasID3v1Tag(), c.id3v1);
        EXPECT_EQ(f.hasID3v2Tag(), c.id3v2);
        // The expected title is "tagged", not "out0", so the placeholder is not taken from the
        // output's file name. The typed artist does replace the source's artist.
        if (c.mode == kTagAddCustom) {
            TTagRec read;
            ReadFileTags(out, read);
            EXPECT_EQ(read.Title, "tagged");
            EXPECT_EQ(read.Artist, "Typed");
        }
    }
}

TEST(OutputTags, TagStepWithoutAnOutputDoesNothing)
{
    TagSettings s;
    s.tagMode = kTagAddCustom;
    // Neither path exists and the place has no row. The test passes as long as the call returns
    // without crashing or throwing.
    RunTagStep("/nonexistent/in.flv", "/nonexistent/out.mp3", s, {}, {});
    SUCCEED();
}

TEST(OutputTags, ClipboardAndGenres)
{
    TagClipboard clip;
    TagSettings s;
    s.artist = "A";
    s.trackCount = "12";
    TagSettings target;
    // Pasting from an empty clipboard fails and reports false.
    EXPECT_FALSE(clip.Paste(target));
    EXPECT_FALSE(clip.IsFilled());
    clip.Copy(s);
    // The source settings are cleared after Copy, yet the paste below still gives "A" and "12".
    // The clipboard therefore keeps its own values.
    ClearTagFields(s);
    EXPECT_EQ(s.artist, "");
    ASSERT_TRUE(clip.Paste(target));
    EXPECT_EQ(target.artist, "A");
    EXPECT_EQ(target.trackCount, "12");

    const QStringList genres = GenreList();
    EXPECT_EQ(genres.size(), 149);
    // removeDuplicates returns how many entries it dropped from the copy, so 0 means every genre
    // name is unique.
    EXPECT_EQ(QStringList(genres).removeDuplicates(), 0);
    for (const char* g : {"Audiobook", "Blues", "SynthPop", "Trash Metal", "A capella"})
        EXPECT_TRUE(genres.contains(g)) << g;
    // Only the first entry's position is fixed here, not the order of the rest.
    EXPECT_EQ(genres.first(), "A capella");
}
