// Rows built from one file's analysis: summaries, split chapters and the size estimate.
#include "filelist/FileRowBuilder.h"

#include <gtest/gtest.h>

namespace {

// Builds the facts of an analysed 9-second file with chapter splitting on. It has the given number
// of 3-second chapters, each titled by its index. ClearVideoFileInfo runs first, so chapter slots
// past the count stay unset.
TAddedFileFacts ChapterFacts(int chapters)
{
    TAddedFileFacts f;
    ClearVideoFileInfo(f.info);
    f.fullName = QStringLiteral("/media/talk.mp4");
    f.analysed = true;
    f.splitChapters = true;
    // The odd size leaves a remainder when split three ways. The expected 300000 per chapter
    // therefore shows that each chapter's share is rounded, not exact.
    f.size = 900001;
    f.info.Duration = 9000;
    f.info.MenuExists = true;
    for (int i = 0; i < chapters; ++i) {
        TMediaChapter& ch = f.info.Chapters[i];
        ch.Exists = true;
        ch.StartTimeMs = i * 3000;
        ch.EndTimeMs = (i + 1) * 3000;
        ch.DurationMs = 3000;
        ch.Title = QStringLiteral("c%1").arg(i);
    }
    f.info.ChapterCount = chapters;
    return f;
}

} // namespace

TEST(FileRowBuilder, ThreeChaptersSplitOneDoesNot)
{
    // With three chapters the file row comes first. It is inactive, carries the menu flag and the
    // chapter count, and has chapter number -1. Then comes one active chapter row per chapter,
    // numbered from 1.
    const std::vector<TFileRow> rows = BuildFileRows(ChapterFacts(3), {});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].colActive);
    EXPECT_EQ(rows[0].colMenu, 1);
    EXPECT_EQ(rows[0].colChapterCount, 3);
    EXPECT_EQ(rows[0].colChapterNo, -1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rows[i].colFileType, 1);
        EXPECT_TRUE(rows[i].colActive);
        EXPECT_EQ(rows[i].colChapterNo, i);
        // Chapter rows show the bare file name indented by eight blanks, while GetNgFullFileName
        // still gives back the whole path.
        EXPECT_EQ(rows[i].colFileName, QStringLiteral("        talk.mp4"));
        EXPECT_EQ(GetNgFullFileName(rows[i]), QStringLiteral("/media/talk.mp4"));
        EXPECT_EQ(rows[i].colSize, 300000); // R(900001 x 33.33.. / 100)
        EXPECT_EQ(rows[i].colStatus, QStringLiteral("Ready"));
    }
    // A single chapter is not split. The file stays one active row with menu 0, although
    // MenuExists is set in the facts.
    const std::vector<TFileRow> one = BuildFileRows(ChapterFacts(1), {});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].colActive);
    EXPECT_EQ(one[0].colMenu, 0);
}

TEST(FileRowBuilder, Summaries)
{
    // MP3 is recognised from the "MPEG Audio - Version 1" codec together with the "Layer 3"
    // profile. The summary is codec, then bitrate with its mode, then the channels label given by
    // the caller.
    TAudioStreamInfo a;
    a.Codec = QStringLiteral("MPEG Audio - Version 1");
    a.Profile = QStringLiteral("Layer 3");
    a.Bitrate = 128;
    a.BitrateMode = QStringLiteral("CBR");
    a.Channels = 2;
    EXPECT_EQ(AudioSummary(a, QStringLiteral("Channels:")),
              QStringLiteral("MP3, 128 kbit/s CBR, Channels: 2"));
    TAudioStreamInfo wma;
    wma.Codec = QStringLiteral("WMA (Windows Media Audio)");
    EXPECT_EQ(AudioCodecText(wma), QStringLiteral("WMA"));
    TAudioStreamInfo bare; // no codec, no bitrate: no stray separators
    bare.Channels = 1;
    EXPECT_EQ(AudioSummary(bare, QStringLiteral("Channels:")), QStringLiteral("Channels: 1"));
    TVideoStreamInfo v;
    v.Codec = QStringLiteral("AVC");
    // A negative bitrate is left out of the video summary, and the width is grouped by thousands
    // with a blank.
    v.Bitrate = -5;
    v.Width = 1280;
    v.Height = 720;
    EXPECT_EQ(VideoSummary(v), QStringLiteral("AVC, 1 280 x 720"));
    // The first two calls pin cases that yield 0. The third is a proportional share: 1000 × 1000 /
    // 4000 = 250.
    EXPECT_EQ(ChapterSizeEstimate(1000, 0, 500), 0);
    EXPECT_EQ(ChapterSizeEstimate(1000, 1000, 1000), 0);
    EXPECT_EQ(ChapterSizeEstimate(1000, 4000, 1000), 250);
}
