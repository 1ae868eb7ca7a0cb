// The ffprobe INI reader: unescaping, section rules, the index cap, the text report and real runs.
#include "analysis/FFprobe.h"
#include "AnalysisTestData.h"
#include "MediaFixtures.h"
#include "process/ConRun.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Joins lines with CR LF, the same ending used when the captured fixture lines are joined below.
QString Ini(const QStringList& lines)
{
    return lines.join(kCrLf);
}

// Writes a "# ffprobe output" header and, for each n, a section "[prefix.n]" holding "index=n". A
// list like {0, 1, 3} therefore leaves a gap at 2.
QString SectionsText(const QString& prefix, const QList<int>& indexes)
{
    QStringList lines{QStringLiteral("# ffprobe output")};
    for (int n : indexes)
        lines << QStringLiteral("[%1.%2]").arg(prefix).arg(n) << QStringLiteral("index=%1").arg(n);
    return Ini(lines);
}

// Returns an empty string when ffprobe is not on the PATH. The real-run test asserts on that
// before reading.
QString FFprobeExe()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

} // namespace

TEST(UnescapeFFprobeIni, StepsInOrder)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\:b", "a:b"},
        {"it\\'s \\\"q\\\" why\\?", "it's \"q\" why?"},
        {"one\\ntwo", "one\r\ntwo"},
        {"one\\rtwo", "one\r\ntwo"},
        {"c\\\\d", "c\\d"},
        // An escaped backslash, then an escaped colon.
        {"x\\\\\\:y", "x\\:y"},
        // Escapes not in the list stay.
        {"a\\=b \\# \\t", "a\\=b \\# \\t"},
        // Each pair is read once: an escaped backslash before "n" is no line break.
        {"a\\\\nb", "a\\nb"},
        {"end\\", "end\\"},
    };
    // A backslash before a colon, apostrophe, quote, question mark or backslash yields that
    // character, and "\n" and "\r" both become CR LF. Pairs are consumed left to right, so in the
    // sixth case the first pair gives one backslash and the second a colon. A lone trailing
    // backslash is kept.
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeFFprobeIni(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FFprobeParse, SectionLinesAndPairs)
{
    TFFFormat format;
    format.ParseIniString(Ini({"Input #0, flv, from 'x.flv':", "  Duration: 00:00:04.08", "[FORMAT]",
                               "  filename =  /a/b.flv  ", "nb_streams=2", "no pair here", "; comment",
                               "=skipped", "empty=", "[format.tags]", "title=A = B"}));
    const TFFPairList info{{"filename", "/a/b.flv"}, {"nb_streams", "2"}, {"empty", ""}};
    // Lines before the first section, lines without "=", and pairs with an empty key are dropped.
    // Keys and values are trimmed, and an empty value is kept. A value splits at the first "=", so
    // "A = B" survives. The section name "[FORMAT]" matches regardless of case.
    EXPECT_EQ(format.FormatInfo, info);
    EXPECT_EQ(format.FormatTags, (TFFPairList{{"title", "A = B"}}));

    // The format part is replaced, not appended to.
    format.ParseIniString(Ini({"[format]", "k=v"}));
    EXPECT_EQ(format.FormatInfo, (TFFPairList{{"k", "v"}}));
    EXPECT_TRUE(format.FormatTags.isEmpty());
}

TEST(FFprobeParse, StreamsStopAtFirstGapAndAtTheCap)
{
    TFFStreams gap;
    gap.ParseIniString(SectionsText("streams.stream", {0, 1, 3}));
    // Index 3 is not read because index 2 is missing: reading stops at the first gap.
    EXPECT_EQ(gap.Items.size(), 2u);

    QList<int> eleven;
    for (int n = 0; n < 11; ++n)
        eleven << n;
    TFFStreams streams;
    streams.ParseIniString(SectionsText("streams.stream", eleven));
    ASSERT_EQ(streams.Items.size(), 11u);
    EXPECT_EQ(streams.Items[10].StreamInfo, (TFFPairList{{"index", "10"}}));

    QList<int> many;
    for (int n = 0; n < 230; ++n)
        many << n;
    TFFChapters chapters;
    chapters.ParseIniString(SectionsText("chapters.chapter", many));
    // 230 sections give 201 items, indexes 0 to 200.
    EXPECT_EQ(chapters.Items.size(), 201u);
    // Stream and chapter parses append.
    chapters.ParseIniString(SectionsText("chapters.chapter", {0}));
    // The second parse adds an item beyond 201, so the cap applies within one parse, not to the
    // total.
    EXPECT_EQ(chapters.Items.size(), 202u);
}

TEST(FFprobeParse, TagTextNeverBecomesStructure)
{
    // Each value is what ffprobe prints for a tag holding a line break followed by a section line,
    // a pair or a section line alone; a key may hold an escaped "=".
    TFFChapters chapters;
    chapters.ParseIniString(
        Ini({"[chapters.chapter.0]", "id=1", "[chapters.chapter.0.tags]",
             "title=first\\nsecond\\n[chapters.chapter.1]\\nid\\=9", "x=y", "[chapters.chapter.1]=z",
             "a\\=b=c", "w=one\\\\ntwo", "[chapters.chapter.1]"}));
    // Only the last bare section line starts a second chapter. Escaped line breaks stay inside
    // their value. A key is split at its first unescaped "=" and is kept escaped.
    ASSERT_EQ(chapters.Items.size(), 2u);
    EXPECT_EQ(chapters.Items[0].ChapterTags,
              (TFFPairList{{"title", "first\r\nsecond\r\n[chapters.chapter.1]\r\nid\\=9"},
                           {"x", "y"},
                           {"[chapters.chapter.1]", "z"},
                           {"a\\=b", "c"},
                           {"w", "one\\ntwo"}}));
    // A report section line stands alone; "[x y]" and "[a=b]" are not section names.
    TFFFormat format;
    format.ParseIniString(Ini({"[format]", "k=v", "[mov,mp4 @ 0x55] warning]", "[a=b]", "j=w"}));
    // "[mov,mp4 @ 0x55] warning]" is neither a section nor a pair, so it is skipped. "[a=b]"
    // splits as a pair, and "j=w" still lands in the format section.
    EXPECT_EQ(format.FormatInfo, (TFFPairList{{"k", "v"}, {"[a", "b]"}, {"j", "w"}}));
}

TEST(FFprobeParse, CapturedStreamsReport)
{
    TFFStreams streams;
    streams.ParseIniString(AnalysisFixtureLines("ffprobe_streams_mp4.txt").join(kCrLf));
    ASSERT_EQ(streams.Items.size(), 3u);
    const TFFStream& video = streams.Items[0];
    // StreamInfo keeps pairs in file order, so codec_name is the second pair of the captured video
    // stream.
    EXPECT_EQ(video.StreamInfo.value(1), (QPair<QString, QString>("codec_name", "h264")));
    EXPECT_TRUE(video.StreamInfo.contains(QPair<QString, QString>("profile", "High 4:4:4 Predictive")));
    EXPECT_TRUE(video.StreamInfo.contains(QPair<QString, QString>("display_aspect_ratio", "4:3")));
    EXPECT_EQ(video.StreamDisposition.value(0), (QPair<QString, QString>("default", "1")));
    EXPECT_TRUE(streams.Items[2].StreamTags.contains(QPair<QString, QString>("language", "pol")));
}

TEST(FFprobeReport, TextLayout)
{
    TFFFormat format;
    format.ParseIniString(Ini({"[format]", "a=1", "[format.tags]", "t=x"}));
    TFFStreams streams;
    streams.ParseIniString(Ini({"[streams.stream.0]", "i=0", "[streams.stream.0.disposition]", "d=1",
                                "[streams.stream.1]", "[streams.stream.1.tags]", "lang=pol"}));
    // Format pairs sit two indents deep, while stream and chapter pairs sit four deep. Each stream
    // ends with an empty line, and a part without pairs gets no heading.
    EXPECT_EQ(format.AsText("  "), "FORMAT\r\n  FORMAT INFO\r\n    a=1\r\n  FORMAT TAGS\r\n    t=x\r\n");
    EXPECT_EQ(streams.AsText("  "), "STREAMS (2) \r\n"
                                    "  STREAM 1\r\n    STREAM INFO\r\n        i=0\r\n"
                                    "    STREAM DISPOSITION\r\n        d=1\r\n\r\n"
                                    "  STREAM 2\r\n    STREAM TAGS\r\n        lang=pol\r\n\r\n");
    EXPECT_EQ(streams.AsText(""),
              "STREAMS (2) \r\nSTREAM 1\r\nSTREAM INFO\r\ni=0\r\nSTREAM DISPOSITION\r\nd=1\r\n\r\n"
              "STREAM 2\r\nSTREAM TAGS\r\nlang=pol\r\n\r\n");
    // An empty list still prints its heading with the count 0 and the trailing space, but an empty
    // stream prints nothing.
    EXPECT_EQ(TFFStreams().AsText("  "), "STREAMS (0) \r\n");
    EXPECT_EQ(TFFStream().AsText("  "), "");

    TFFChapters chapters;
    chapters.ParseIniString(Ini({"[chapters.chapter.0]", "id=1", "[chapters.chapter.0.tags]", "title=T"}));
    EXPECT_EQ(
        chapters.AsText("-"),
        "CHAPTERS (1) \r\n-CHAPTER 1\r\n--CHAPTER INFO\r\n----id=1\r\n--CHAPTER TAGS\r\n----title=T\r\n\r\n");
}

TEST(FFprobeReader, ReadsARealFileAndReportsIt)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ASSERT_FALSE(FFprobeExe().isEmpty());
    ConRun runner;
    TFFProbe probe;
    ASSERT_TRUE(probe.ReadFile(runner, FFprobeExe(), m.mkvChapters));
    EXPECT_EQ(probe.FileName(), m.mkvChapters);
    EXPECT_TRUE(probe.Format().FormatInfo.contains(QPair<QString, QString>("format_name", "matroska,webm")));
    ASSERT_EQ(probe.Streams().Items.size(), 1u);
    ASSERT_EQ(probe.Chapters().Items.size(), 3u);
    const QStringList titles = MediaFixtures::ChapterTitles();
    // Each chapter's title is its first tag, compared with the titles MediaFixtures lists.
    EXPECT_EQ(probe.Chapters().Items[0].ChapterTags.value(0).second, titles[0]);
    EXPECT_EQ(probe.Chapters().Items[1].ChapterTags.value(0).second, titles[1]);
    const QString text = probe.AsText("  ");
    EXPECT_TRUE(text.startsWith("FORMAT\r\n  FORMAT INFO\r\n    filename="));
    EXPECT_TRUE(
        text.contains("\r\n\r\nSTREAMS (1) \r\n  STREAM 1\r\n    STREAM INFO\r\n        index=0\r\n"));
    EXPECT_TRUE(text.contains("CHAPTERS (3) \r\n  CHAPTER 1\r\n"));

    // Without chapters the report ends after the streams block.
    ASSERT_TRUE(probe.ReadFile(runner, FFprobeExe(), m.wav));
    EXPECT_TRUE(probe.Chapters().Items.empty());
    EXPECT_FALSE(probe.AsText("  ").contains("CHAPTERS"));

    // Only the enabled queries run.
    TFFProbe formatOnly;
    formatOnly.ReadStreamsInfo = false;
    formatOnly.ReadChapters = false;
    ASSERT_TRUE(formatOnly.ReadFile(runner, FFprobeExe(), m.quotesName));
    EXPECT_FALSE(formatOnly.Format().FormatInfo.isEmpty());
    // With both flags off only the format query runs, so the stream list stays empty.
    EXPECT_TRUE(formatOnly.Streams().Items.empty());
}

TEST(FFprobeReader, BadInputLeavesAnEmptyModel)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    TFFProbe probe;
    ASSERT_TRUE(probe.ReadFile(runner, FFprobeExe(), m.mkvChapters));

    EXPECT_FALSE(probe.ReadFile(runner, FFprobeExe(), m.dir + "/missing.flv"));
    // A failed read clears what the previous successful read left.
    EXPECT_TRUE(probe.Format().FormatInfo.isEmpty());
    EXPECT_TRUE(probe.Streams().Items.empty());
    EXPECT_TRUE(probe.Chapters().Items.empty());
    // A path to no ffprobe at all returns false rather than throwing.
    EXPECT_FALSE(probe.ReadFile(runner, m.dir + "/no-ffprobe", m.wav));

    for (const QString& bad : {m.garbageFlv, m.empty}) {
        // For these files the read still returns true, but the model stays empty.
        EXPECT_TRUE(probe.ReadFile(runner, FFprobeExe(), bad));
        EXPECT_TRUE(probe.Format().FormatInfo.isEmpty());
        EXPECT_TRUE(probe.Streams().Items.empty());
    }
    probe.ClearAll();
    EXPECT_TRUE(probe.FileName().isEmpty());

    // A file that exists but cannot run is the runner's start failure.
    EXPECT_THROW(probe.ReadFile(runner, m.wav, m.wav), ConRunError);
}
