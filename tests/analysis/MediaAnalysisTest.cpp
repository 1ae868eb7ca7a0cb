// The analysers on generated media, checked against what ffprobe reports; bad input and missing tools.
#include "analysis/MediaAnalysis.h"
#include "AnalysisTestData.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "analysis/MediaInfoAnalysis.h"
#include "analysis/MediaInfoLib.h"
#include "process/ConRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Passed as a library name rather than a path to every analyser; the bad-input and death tests
// pass a path that does not exist or a file that is not a library in its place, to see the load
// fail.
const QString kMediaInfoLib = QStringLiteral("libmediainfo.so.0");

// findExecutable searches PATH and returns an empty string when the tool is absent, so a missing
// ffmpeg or ffprobe reaches the analysers as an empty path instead of failing here.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The order is ffmpeg, ffprobe, then the MediaInfo library, the same order as the three-member
// list ModesNoneAndFull builds with the first two left empty.
TAnalysisTools Tools()
{
    return {Tool("ffmpeg"), Tool("ffprobe"), kMediaInfoLib};
}

/// ffprobe's own view of a file, as the reference the analysers must agree with.
QJsonObject Probe(const QString& file)
{
    // Waits at most 30 seconds; if ffprobe fails or times out, the output is empty or cut short,
    // fromJson gives a null document and object() an empty one, so the reference reads as zero
    // streams and zero duration instead of crashing the test.
    QProcess p;
    p.start(Tool("ffprobe"),
            {"-v", "error", "-show_format", "-show_streams", "-show_chapters", "-of", "json", file});
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Keeps ffprobe's stream order, so the i-th entry is compared with the analyser's i-th stream of
// that type; streams of other types are skipped, so a position in this list is not ffprobe's
// "index" field.
QList<QJsonObject> StreamsOfType(const QJsonObject& probe, const QString& type)
{
    QList<QJsonObject> out;
    for (const QJsonValue& s : probe["streams"].toArray())
        if (s.toObject()["codec_type"].toString() == type)
            out << s.toObject();
    return out;
}

/// ffmpeg and ffprobe end their lines with LF alone on this platform; the analysers need the
/// runner to deliver those as lines.
void ExpectRunnerSplitsLfLines()
{
    // removeAll drops the empty lines a trailing newline may yield, so only the split itself is
    // checked; the tests that parse tool output call this first, so a runner fault shows as this
    // one message rather than as many field mismatches.
    ConRun runner;
    QStringList lines;
    runner.RunConsoleApp("/bin/sh", {"-c", "printf 'a\\nb\\n'"}, &lines);
    lines.removeAll(QString());
    EXPECT_EQ(lines, (QStringList{"a", "b"})) << "the console runner joins LF-ended lines into one";
}

// Content hash plus modification time, so a rewrite is caught even if the same bytes are written
// back; for a missing file both stay empty before and after, and the two states compare equal.
struct FileState
{
    QByteArray hash;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const QString& path)
{
    QFile f(path);
    FileState s;
    if (f.open(QIODevice::ReadOnly))
        s.hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    s.modified = QFileInfo(path).lastModified();
    return s;
}

void ExpectAgreesWithFFprobe(const TVideoFileInfo& info, const QString& file, bool fromBanner)
{
    SCOPED_TRACE(file.toStdString());
    const QJsonObject probe = Probe(file);
    // ffprobe gives the duration as text in seconds, e.g. "3.000000" times 1000 gives 3000 ms; the
    // 50 ms tolerance allows for the two tools rounding differently.
    const double probeMs = probe["format"].toObject()["duration"].toString().toDouble() * 1000;
    EXPECT_NEAR(info.Duration, probeMs, 50);

    const QList<QJsonObject> audio = StreamsOfType(probe, "audio");
    // An ASSERT in a void helper returns from the helper only; stopping on a count mismatch keeps
    // the loop below from indexing AudioStreams past the streams the analyser filled.
    ASSERT_EQ(info.NumberOfAudioStreams, audio.size());
    for (int i = 0; i < audio.size(); ++i) {
        const TAudioStreamInfo& a = info.AudioStreams[i];
        EXPECT_EQ(a.Channels, audio[i]["channels"].toInt()) << i;
        // ffprobe writes sample_rate as a JSON string, while channels is a number, hence the two
        // different conversions.
        EXPECT_EQ(a.SamplingRate, audio[i]["sample_rate"].toString().toInt()) << i;
        // The ffmpeg codec name and the stream index come only from ffmpeg's banner; the quick
        // mode runs MediaInfo alone, so these two are checked only when fromBanner is set.
        if (fromBanner) {
            EXPECT_EQ(a.CodecFF, audio[i]["codec_name"].toString()) << i;
            EXPECT_EQ(a.StreamIndex, audio[i]["index"].toInt()) << i;
        }
    }
    const QList<QJsonObject> video = StreamsOfType(probe, "video");
    ASSERT_EQ(info.NumberOfVideoStreams, video.size());
    for (int i = 0; i < video.size(); ++i) {
        EXPECT_EQ(info.VideoStreams[i].Width, video[i]["width"].toInt()) << i;
        EXPECT_EQ(info.VideoStreams[i].Height, video[i]["height"].toInt()) << i;
        if (fromBanner)
            EXPECT_EQ(info.VideoStreams[i].StreamIndex, video[i]["index"].toInt()) << i;
    }
}

void ExpectChaptersAgreeWithFFprobe(const TVideoFileInfo& info, const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    const QJsonArray chapters = Probe(file)["chapters"].toArray();
    ASSERT_EQ(info.ChapterCount, chapters.size());
    for (int i = 0; i < chapters.size(); ++i) {
        const QJsonObject c = chapters[i].toObject();
        const TMediaChapter& ch = info.Chapters[i];
        EXPECT_TRUE(ch.Exists);
        EXPECT_EQ(ch.Title, c["tags"].toObject()["title"].toString()) << i;
        // ffprobe's chapter id can exceed an int, hence toInteger; IDStr must be its plain decimal
        // text.
        EXPECT_EQ(ch.IDStr, QString::number(c["id"].toInteger())) << i;
        // The start time is text in seconds times 1000, which may differ from the stored whole
        // milliseconds by rounding, hence the 1 ms tolerance.
        EXPECT_NEAR(ch.StartTimeMs, c["start_time"].toString().toDouble() * 1000, 1) << i;
        EXPECT_NEAR(ch.EndTimeMs, c["end_time"].toString().toDouble() * 1000, 1) << i;
        // Exact equality: the duration must be derived from the two stored times, not parsed or
        // rounded on its own.
        EXPECT_EQ(ch.DurationMs, ch.EndTimeMs - ch.StartTimeMs) << i;
    }
    // The entry right after the last chapter must be marked absent; with no chapters this checks
    // Chapters[0].
    EXPECT_FALSE(info.Chapters[chapters.size()].Exists);
}

// Besides several containers, the list holds names with blanks, quotes and non-Latin characters,
// so the quoting and encoding of the path handed to the tools are exercised too.
QStringList GoodFiles(const MediaFixtures& m)
{
    return {m.flvMp3, m.flvAac,    m.mp4TwoAudio, m.mkvChapters, m.mp4Chapters,
            m.wav,    m.mp3Tagged, m.blanksName,  m.quotesName,  m.nonLatinName};
}

} // namespace

TEST(MediaAnalysis, FullAnalysisAgreesWithFFprobe)
{
    ExpectRunnerSplitsLfLines();
    const MediaFixtures& m = MediaFixtures::Get();
    // One runner serves every file, so nothing left behind by one run may change the result of the
    // next.
    ConRun runner;
    for (const QString& file : GoodFiles(m)) {
        TVideoFileInfo info;
        GetVideoFileInfo_FFmpeg(info, file, Tool("ffmpeg"), kMediaInfoLib, runner);
        // Name and size come from the file itself, not from tool output, and must be filled for
        // every good file.
        EXPECT_EQ(info.FileName, file);
        EXPECT_EQ(info.FileSize, QFileInfo(file).size());
        // A non-empty MediaInfoFull shows the MediaInfo pass ran alongside ffmpeg in the full
        // analysis.
        EXPECT_FALSE(info.MediaInfoFull.isEmpty()) << file.toStdString();
        ExpectAgreesWithFFprobe(info, file, true);
    }
}

TEST(MediaAnalysis, QuickAnalysisUsesMediaInfoAlone)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    for (const QString& file : GoodFiles(m)) {
        TVideoFileInfo info;
        QStringList tagReads;
        // The last argument is the tag reader; the quick mode must call it exactly once, with the
        // file's own name.
        AnalyseAddedFile(info, file, faQuick, false, Tools(), runner,
                         [&](const QString& f) { tagReads << f; });
        EXPECT_EQ(tagReads, QStringList{file});
        EXPECT_FALSE(info.Format.isEmpty()) << file.toStdString();
        EXPECT_TRUE(info.AudioStreams[0].CodecFF.isEmpty()); // no ffmpeg run
        ExpectAgreesWithFFprobe(info, file, false);
    }
}

TEST(MediaAnalysis, FlvDetails)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    TVideoFileInfo info;
    // The MP3-in-FLV fixture, analysed by the full path, so MediaInfo's parameters and the
    // banner's are both present.
    GetVideoFileInfo_FFmpeg(info, m.flvMp3, Tool("ffmpeg"), kMediaInfoLib, runner);
    EXPECT_EQ(info.Format, "Flash Video");
    EXPECT_EQ(info.NumberOfDataStreams, 2);
    const TAudioStreamInfo& a = info.AudioStreams[0];
    EXPECT_TRUE(a.Codec.startsWith("MPEG Audio")) << a.Codec.toStdString();
    EXPECT_EQ(a.Profile, "Layer 3");
    EXPECT_EQ(a.BitrateMode, "CBR");
    // Bitrate is in kb/s and has gone through the CBR rounding checked in
    // MediaInfoRules.BitrateTexts.
    EXPECT_EQ(a.Bitrate, 128);
    EXPECT_GT(a.StreamSize, 0);
    // MediaInfo's "KiB" is shown as "KB", as ApplyStreamSizeText does.
    EXPECT_TRUE(a.StreamSizeStr.endsWith(" KB")) << a.StreamSizeStr.toStdString();
    EXPECT_GT(a.StreamSizeInPercent, 0);
    const TVideoStreamInfo& v = info.VideoStreams[0];
    EXPECT_EQ(v.PixelFormat, "yuv420p(progressive)"); // the banner's, kept under MediaInfo
    EXPECT_GT(v.Bitrate, 0);
    EXPECT_DOUBLE_EQ(v.FPS, 15);
    EXPECT_EQ(info.StreamsStr[0].StreamExists, true);

    // Mono AAC in FLV: MediaInfo's "Channel(s)" says 2, the original count 1 wins.
    GetVideoFileInfo_FFmpeg(info, m.flvAac, Tool("ffmpeg"), kMediaInfoLib, runner);
    EXPECT_EQ(info.AudioStreams[0].Channels, 1);
}

TEST(MediaAnalysis, ChaptersAgreeWithFFprobe)
{
    ExpectRunnerSplitsLfLines();
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    for (const QString& file : {m.mkvChapters, m.mp4Chapters}) {
        TVideoFileInfo info;
        // The fourth argument true asks for chapters; the same call with false below must leave
        // none even for files that have them.
        AnalyseAddedFile(info, file, faFull, true, Tools(), runner);
        EXPECT_TRUE(info.MenuExists) << file.toStdString();
        ExpectChaptersAgreeWithFFprobe(info, file);
        // Titles are also checked against the fixtures' own list, so a title lost by ffprobe and
        // the analyser alike still fails.
        EXPECT_EQ(info.Chapters[0].Title, MediaFixtures::ChapterTitles()[0]);
        EXPECT_EQ(info.Chapters[2].Title, MediaFixtures::ChapterTitles()[2]);

        TVideoFileInfo unsplit;
        AnalyseAddedFile(unsplit, file, faFull, false, Tools(), runner);
        EXPECT_EQ(unsplit.ChapterCount, 0);
        EXPECT_FALSE(unsplit.Chapters[0].Exists);
    }
}

TEST(MediaAnalysis, ChapterSectionRules)
{
    TVideoFileInfo info;
    // Worked through the rules: chapter 0 has end "1,5", a comma decimal read as 1500 ms, and a
    // title whose "\:", "\=" and "\\" escapes become ":", "=" and "\"; chapter 1 has no tags and
    // an empty title; chapter 2 has tags without a title and is named "Chapter 3" from its
    // position, and 3.0004 s becomes 3000 ms; chapter 3 has no start time, so the list stops there
    // and the complete chapter 4 is not taken, giving 3.
    ParseFFprobeChapters({"[chapters.chapter.0]", "id=1", "start_time=0.000000", "end_time=1,5",
                          "[chapters.chapter.0.tags]", "title=A\\: \\=b\\\\", "[chapters.chapter.1]",
                          "start_time=1.5", "end_time=2.0", "[chapters.chapter.2]", "start_time=2.000000",
                          "end_time=3.0004", "[chapters.chapter.2.tags]", "artist=x", "[chapters.chapter.3]",
                          "end_time=4.0", "[chapters.chapter.4]", "start_time=4", "end_time=5"},
                         info);
    ASSERT_EQ(info.ChapterCount, 3);
    EXPECT_EQ(info.Chapters[0].Title, "A: =b\\");
    EXPECT_EQ(info.Chapters[0].EndTimeMs, 1500);
    EXPECT_EQ(info.Chapters[0].DurationMs, 1500);
    EXPECT_TRUE(info.Chapters[1].Title.isEmpty()); // no tags section
    EXPECT_EQ(info.Chapters[2].Title, "Chapter 3");
    EXPECT_EQ(info.Chapters[2].EndTimeMs, 3000);
    // No start time ends the list at that index.
    EXPECT_FALSE(info.Chapters[3].Exists);
    EXPECT_FALSE(info.Chapters[4].Exists);

    TVideoFileInfo none;
    // Captured ffprobe outputs kept as fixture files, one without chapters and one from an MKV
    // with three.
    ParseFFprobeChapters(AnalysisFixtureLines("ffprobe_chapters_none.txt"), none);
    EXPECT_EQ(none.ChapterCount, 0);
    TVideoFileInfo captured;
    ParseFFprobeChapters(AnalysisFixtureLines("ffprobe_chapters_mkv.txt"), captured);
    ASSERT_EQ(captured.ChapterCount, 3);
    EXPECT_EQ(captured.Chapters[0].Title, "Intro: the start");
    EXPECT_EQ(captured.Chapters[1].Title, "Back\\slash");
    EXPECT_TRUE(captured.Chapters[2].Title.isEmpty());
    EXPECT_EQ(captured.Chapters[2].IDStr, "3");
    EXPECT_EQ(captured.Chapters[2].StartTimeMs, 6000);
}

TEST(MediaAnalysis, VideoStreamSizeEstimate)
{
    const struct
    {
        const char* name;
        int videoCount;
        qint64 videoSize;
        qint64 audio0, audio1;
        qint64 size;
        const char* sizeStr;
        int percent;
    } cases[] = {
        {"the file less its audio", 1, 0, 1000, 500, 8500, "8.30 KB", 85},
        {"a size of its own stays", 1, 7000, 1000, 500, 7000, "", 0},
        {"two video streams", 2, 0, 1000, 500, 0, "", 0},
        {"no audio sizes", 1, 0, 0, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVideoFileInfo info;
        info.FileSize = 10000;
        info.NumberOfVideoStreams = quint8(c.videoCount);
        info.VideoStreams[0].StreamSize = c.videoSize;
        info.NumberOfAudioStreams = 2;
        info.AudioStreams[0].StreamSize = c.audio0;
        info.AudioStreams[1].StreamSize = c.audio1;
        EstimateVideoStreamSize(info);
        EXPECT_EQ(info.VideoStreams[0].StreamSize, c.size);
        EXPECT_EQ(info.VideoStreams[0].StreamSizeStr, QString::fromUtf8(c.sizeStr));
        EXPECT_EQ(info.VideoStreams[0].StreamSizeInPercent, c.percent);
    }
}

TEST(MediaAnalysis, ModesNoneAndFull)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    TVideoFileInfo info;
    bool tagsRead = false;
    // faNone must not read tags and fills only the name and size from the file itself, with no
    // tool run.
    AnalyseAddedFile(info, m.flvMp3, faNone, true, Tools(), runner, [&](const QString&) { tagsRead = true; });
    EXPECT_FALSE(tagsRead);
    EXPECT_EQ(info.FileName, m.flvMp3);
    EXPECT_EQ(info.FileSize, QFileInfo(m.flvMp3).size());
    EXPECT_EQ(info.Duration, 0);
    EXPECT_TRUE(info.Format.isEmpty());

    // An FLV's MediaInfo video data are complete: full mode starts no ffmpeg for it.
    AnalyseAddedFile(info, m.flvMp3, faFull, false, Tools(), runner);
    EXPECT_FALSE(info.StreamsStr[0].StreamExists);
    // Without ffmpeg the full mode keeps what MediaInfo found.
    AnalyseAddedFile(info, m.wav, faFull, false, {QString(), QString(), kMediaInfoLib}, runner);
    EXPECT_EQ(info.Format, "Wave");
    EXPECT_NEAR(info.Duration, 3000, 50);
}

TEST(MediaAnalysis, BadInputStaysEmptyAndUntouched)
{
    const MediaFixtures& m = MediaFixtures::Get();
    ConRun runner;
    // A path in the fixtures folder that was never created.
    const QString missing = m.dir + "/missing.flv";
    for (const QString& file : {m.empty, m.garbageFlv, m.truncatedFlv, missing}) {
        SCOPED_TRACE(file.toStdString());
        const FileState before = StateOf(file);
        TVideoFileInfo info;
        EXPECT_NO_THROW(GetVideoFileInfo_FFmpeg(info, file, Tool("ffmpeg"), kMediaInfoLib, runner));
        EXPECT_NO_THROW(AnalyseAddedFile(info, file, faFull, true, Tools(), runner));
        EXPECT_NO_THROW(GetChapters_FFprobe(file, Tool("ffprobe"), info, runner));
        // The state is compared after all three calls, so none of them may write to the input,
        // whatever it holds.
        EXPECT_EQ(StateOf(file), before);
        EXPECT_EQ(info.ChapterCount, 0);
        // A truncated FLV still has a readable start, so its duration and streams are not checked;
        // like every other bad input, it must yield no chapters.
        if (file != m.truncatedFlv) {
            EXPECT_EQ(info.Duration, 0);
            EXPECT_EQ(info.NumberOfAudioStreams + info.NumberOfVideoStreams, 0);
            EXPECT_TRUE(info.AudioStreams[0].Codec.isEmpty());
        }
    }
    TVideoFileInfo info;
    // An ffmpeg path that does not exist raises nothing: the size is still filled from the file,
    // and nothing else.
    GetVideoFileInfo_FFmpeg(info, m.flvMp3, m.dir + "/no-ffmpeg", kMediaInfoLib, runner);
    EXPECT_EQ(info.FileSize, QFileInfo(m.flvMp3).size());
    EXPECT_EQ(info.Duration, 0);
    EXPECT_TRUE(info.Format.isEmpty());

    TVideoFileInfo untouched;
    // A library path that does not exist fills nothing, not even the raw MediaInfo text.
    GetVideoFileInfo_MediaInfo(m.flvMp3, m.dir + "/libmediainfo.so.0", untouched);
    EXPECT_TRUE(untouched.Format.isEmpty());
    EXPECT_TRUE(untouched.MediaInfoFull.isEmpty());

    // A file that exists but cannot run is the runner's start failure, passed on.
    EXPECT_THROW(GetVideoFileInfo_FFmpeg(info, m.flvMp3, m.wav, kMediaInfoLib, runner), ConRunError);
}

// Run in a fresh process: once bound, the library stays for the life of the process.
TEST(MediaInfoLibDeathTest, UnloadableLibraryLeavesTheRecordEmpty)
{
    // The threadsafe style starts the test binary anew for the child, so the child's library state
    // starts empty; the child reports its checks through the exit code, 0 only if every one held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MediaFixtures& m = MediaFixtures::Get();
    const auto run = [&] {
        TVideoFileInfo info;
        // Not a library at all, then a library without MediaInfo's entry points.
        const bool bad = LoadMediaInfoLib(m.wav) || LoadMediaInfoLib("libz.so.1");
        // An analysis asked to use the non-library file as its library must leave the record
        // empty.
        GetVideoFileInfo_MediaInfo(m.flvMp3, m.wav, info);
        std::exit(
            !bad && !MediaInfoLibLoaded() && info.Format.isEmpty() && info.NumberOfAudioStreams == 0 ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(MediaInfoLibDeathTest, NonAsciiNamesOpenUnderTheCLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MediaFixtures& m = MediaFixtures::Get();
    const auto run = [&] {
        // Under the "C" locale, narrow-character conversions cover ASCII only; the non-Latin file
        // name must still open and give a full result.
        std::setlocale(LC_ALL, "C");
        TVideoFileInfo info;
        GetVideoFileInfo_MediaInfo(m.nonLatinName, kMediaInfoLib, info);
        std::exit(info.Format == QStringLiteral("Flash Video") && info.NumberOfAudioStreams == 1 ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// Tags written by ffmpeg itself that read like tool output: the real analysis keeps them as text.
TEST(MediaAnalysis, TagsThatReadLikeToolOutputStayText)
{
    QTemporaryDir tmp;
    const QString mp3 = tmp.filePath("stream title.mp3");
    // The title imitates an ffmpeg stream line, and the comment holds line breaks followed by a
    // "Duration:" line and a video stream line; the banner parser must not take these as the
    // file's own data.
    ASSERT_TRUE(RunFfmpegForTest(
        {"-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-c:a", "libmp3lame", "-metadata",
         "title=Stream #0:0: Audio: pcm_s16le, 44100 Hz, stereo, s16, 1411 kb/s", "-metadata",
         "comment=one\n  Duration: 99:00:00.00, start: 0.000000, bitrate: 9 kb/s\nStream #0:1: Video: h264",
         mp3}));
    ConRun runner;
    TVideoFileInfo info;
    GetVideoFileInfo_FFmpeg(info, mp3, Tool("ffmpeg"), kMediaInfoLib, runner);
    ASSERT_EQ(info.NumberOfAudioStreams, 1);
    EXPECT_EQ(info.AudioStreams[0].CodecFF, "mp3");
    EXPECT_EQ(info.NumberOfVideoStreams, 0);
    // Two seconds from sine=duration=2, not the 99 hours in the comment tag.
    EXPECT_EQ(info.Seconds, 2u);

    // A chapter title whose line break is followed by another chapter's section and start time.
    const QString meta = tmp.filePath("chapters.txt");
    // In ffmetadata, a backslash before a line break keeps the break in the value, so the first
    // title holds two line breaks followed by text shaped like a chapter section header and
    // "start_time=none".
    WriteText(meta, QByteArray(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\n"
                               "title=first\\\n[chapters.chapter.1]\\\nstart_time\\=none\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=second\n"));
    const QString mkv = tmp.filePath("chapters.mkv");
    ASSERT_TRUE(RunFfmpegForTest({"-v", "error", "-f", "lavfi", "-i", "sine=duration=2", "-i", meta,
                                  "-map_metadata", "1", "-map_chapters", "1", "-c:a", "libvorbis", mkv}));
    TVideoFileInfo chapters;
    GetChapters_FFprobe(mkv, Tool("ffprobe"), chapters, runner);
    ASSERT_EQ(chapters.ChapterCount, 2);
    // The title's line breaks come back as CRLF, with the section-like text still inside it.
    EXPECT_EQ(chapters.Chapters[0].Title, "first\r\n[chapters.chapter.1]\r\nstart_time=none");
    // The second real chapter still starts at 1000 ms: the text inside the first title did not
    // become chapter 1.
    EXPECT_EQ(chapters.Chapters[1].StartTimeMs, 1000);
    EXPECT_EQ(chapters.Chapters[1].Title, "second");
}

TEST(MediaAnalysis, AbsurdChapterTimesCountAsUnknown)
{
    TVideoFileInfo info;
    // An end time of 1e300 seconds cannot be a real time; that chapter is dropped and the list
    // ends before it.
    ParseFFprobeChapters({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.1]",
                          "start_time=1", "end_time=1e300"},
                         info);
    EXPECT_EQ(info.ChapterCount, 1);
    EXPECT_FALSE(info.Chapters[1].Exists);
    TVideoFileInfo long600h;
    // 2160000 seconds is 600 hours; even a single chapter this long counts as unknown.
    ParseFFprobeChapters({"[chapters.chapter.0]", "start_time=0", "end_time=2160000"}, long600h);
    EXPECT_EQ(long600h.ChapterCount, 0);
}

// Files added on several workers are analysed by MediaInfo at the same time: each analysis gives
// what it gives alone.
TEST(MediaInfoSessions, RunAtOnceOnSeveralThreadsWithTheSameResults)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QStringList files{m.flvMp3, m.flvAac, m.wav, m.mkvChapters, m.mp3Tagged, m.nonLatinName};
    // Results from one thread first; the ASSERT makes sure the later comparisons are not between
    // empty texts.
    QStringList alone;
    for (const QString& file : files) {
        TVideoFileInfo info;
        GetVideoFileInfo_MediaInfo(file, kMediaInfoLib, info);
        ASSERT_FALSE(info.MediaInfoFull.isEmpty()) << file.toStdString();
        alone << info.MediaInfoFull;
    }
    constexpr int kThreads = 4;
    constexpr int kRounds = 15;
    std::atomic_int mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                for (qsizetype k = 0; k < files.size(); ++k) {
                    // With 6 files and 4 threads, at step k thread t takes file (k + t) % 6, e.g.
                    // at k = 0 threads 0 to 3 take files 0 to 3, so different files are analysed
                    // at the same moment.
                    const qsizetype i = (k + t) % files.size(); // each thread in another order
                    TVideoFileInfo info;
                    GetVideoFileInfo_MediaInfo(files[i], kMediaInfoLib, info);
                    if (info.MediaInfoFull != alone[i])
                        ++mismatches;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    // A count over all 4 × 15 × 6 = 360 analyses, each of which must equal its single-thread text.
    EXPECT_EQ(mismatches, 0);
}
