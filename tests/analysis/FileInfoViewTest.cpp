// The file properties' values, tree and report over real readings of generated media: stream lines
// split in two columns, empty values for zero numbers, every audio stream in the report, the
// checksum limit, and a damaged file's findings.
#include "analysis/FileInfoView.h"
#include "MediaFixtures.h"
#include "analysis/FileInfoData.h"
#include "lang/AppStrings.h"
#include "process/ConRun.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Supplies the ffmpeg and ffprobe paths found on the PATH, and the MediaInfo library by its shared
// object name.
TAnalysisTools Tools()
{
    return {Tool("ffmpeg"), Tool("ffprobe"), QStringLiteral("libmediainfo.so.0")};
}

const TFileInfoModuleStrings& Texts()
{
    // Built once as a function-local static, so the returned reference stays valid for every test.
    static const TAppStrings strings;
    return strings.FileInfo;
}

// Runs ffprobe separately to produce JSON, which the reading is checked against. If that run fails
// or outlasts 30 s, the parsed document is empty and so is the array.
QJsonArray ProbedStreams(const QString& file)
{
    QProcess p;
    p.start(Tool("ffprobe"), {"-v", "error", "-show_streams", "-of", "json", file});
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()["streams"].toArray();
}

QStringList RootTexts(const QList<TFileInfoNode>& roots)
{
    QStringList texts;
    for (const TFileInfoNode& node : roots)
        texts << node.text;
    return texts;
}

} // namespace

TEST(FileInfoView, StreamLinesSplitAtTheSecondColon)
{
    const struct
    {
        const char* line;
        const char* stream;
        const char* details;
    } cases[] = {
        {"Stream #0:1(eng): Audio: aac (LC), 44100 Hz", "Stream #0:1(eng)", "Audio: aac (LC), 44100 Hz"},
        {"Stream #0:0: Video: h264", "Stream #0:0", "Video: h264"},
        {"Metadata: title", "", "Metadata: title"},
        {"no colon at all", "", "no colon at all"},
    };
    // The split falls at the second colon and drops the ": " after it. With fewer than two colons
    // the stream column is empty and the whole line goes to details.
    for (const auto& c : cases) {
        const TFileInfoStreamRow row = SplitStreamLine(QString::fromLatin1(c.line));
        EXPECT_EQ(row.stream, QString::fromLatin1(c.stream)) << c.line;
        EXPECT_EQ(row.details, QString::fromLatin1(c.details)) << c.line;
    }
}

TEST(FileInfoView, ZeroNumbersShowNothing)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    info.NumberOfAudioStreams = 1;
    TAudioStreamInfo& s = info.AudioStreams[0];
    s.Codec = QStringLiteral("AAC");
    s.CodecID = QStringLiteral("mp4a-40-2");
    s.Frames = 176400;
    s.StreamSizeStr = QStringLiteral("0");
    // Numbers of 0 and a stream size text of "0" give empty cells. The codec ID is appended in
    // parentheses. The sample count is marked approximate and grouped by thousands with spaces.
    const TFileInfoAudio zero = FileInfoAudio(info, 1);
    EXPECT_EQ(zero.codec, QStringLiteral("AAC (ID: mp4a-40-2)"));
    EXPECT_EQ(zero.bitrate, QString());
    EXPECT_EQ(zero.samplingRate, QString());
    EXPECT_EQ(zero.bitsPerSample, QString());
    EXPECT_EQ(zero.streamSize, QString());
    EXPECT_EQ(zero.samples, QStringLiteral("~ 176 400"));

    s.Bitrate = 1411;
    s.BitrateMode = QStringLiteral("CBR");
    s.SamplingRate = 44100;
    // The bitrate mode follows the grouped number after two spaces.
    EXPECT_EQ(FileInfoAudio(info, 1).bitrate, QStringLiteral("1 411 kbit/s  CBR"));
    EXPECT_EQ(FileInfoAudio(info, 1).samplingRate, QStringLiteral("44 100 Hz"));
    // Streams are numbered from 1, and a number beyond NumberOfAudioStreams gives an empty record.
    EXPECT_EQ(FileInfoAudio(info, 2).codec, QString()); // no second stream
}

TEST(FileInfoData, TwoAudioStreamsAgreeWithFFprobeAndBothAreReported)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    ConRun runner;
    const TFileInfoData data = ReadFileInfoData(media.mp4TwoAudio, Tools(), runner, Texts());
    EXPECT_TRUE(data.problems.isEmpty()) << data.problems.join('\n').toStdString();

    const QJsonArray streams = ProbedStreams(media.mp4TwoAudio);
    QList<QJsonObject> audio;
    for (const QJsonValue& v : streams)
        if (v.toObject()["codec_type"].toString() == QStringLiteral("audio"))
            audio << v.toObject();
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(FileInfoGeneral(data.info).numberOfAudioStreams, QStringLiteral("2"));
    // There is one row per stream ffprobe lists, whatever its type.
    EXPECT_EQ(FileInfoStreamRows(data.info).size(), streams.size());
    for (int n = 1; n <= 2; ++n) {
        const TFileInfoAudio a = FileInfoAudio(data.info, n);
        EXPECT_EQ(a.channels, QString::number(audio[n - 1]["channels"].toInt())) << n;
        // The expectation treats any tag other than "eng" as Polish, so each track must carry one
        // of those two languages.
        EXPECT_EQ(a.language,
                  audio[n - 1]["tags"].toObject()["language"].toString() == "eng" ? "English" : "Polish")
            << n;
    }
    const QList<TFileInfoNode> tree = FFprobeTree(data.probe);
    EXPECT_EQ(RootTexts(tree), QStringList({QStringLiteral("FORMAT - mov,mp4,m4a,3gp,3g2,mj2"),
                                            QStringLiteral("STREAMS (%1)").arg(streams.size())}));
    // Streams in the tree are numbered from 1, so child 1 reads "Stream 2".
    EXPECT_EQ(tree[1].children[1].text, QStringLiteral("Stream 2 - audio - aac"));

    const QString report =
        ReadFileInfoReport(media.mp4TwoAudio, Tools(), runner, Texts(),
                           QStringLiteral("Vorcasta 1.3  [64-bit]"), QStringLiteral("tools"));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    // The first argument heads the report, and the last one ends it.
    EXPECT_EQ(lines.first(), QStringLiteral("Vorcasta 1.3  [64-bit] - File information report"));
    EXPECT_TRUE(lines.contains(QStringLiteral("AUDIO STREAM 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AUDIO STREAM 2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Number of audio streams: 2")));
    EXPECT_TRUE(lines.contains(QString(71, QChar('-'))));
    EXPECT_TRUE(lines.contains(QStringLiteral("DATA STREAMS:   (FFmpeg)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("   1: ") + FileInfoStreamRows(data.info)[0].stream + " - " +
                               FileInfoStreamRows(data.info)[0].details));
    // The report must hold exactly one CRC32 line, made of a dollar sign and eight hex digits. It
    // must also hold one "Samples:~ " line for each of the two audio streams.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^CRC32: \\$[0-9A-F]{8}$"))).size(), 1);
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^Samples:~ "))).size() == 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("MediaInfo")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FFprobe")));
    EXPECT_EQ(lines.last(), QStringLiteral("tools"));
    // Every line break in the report must be CR LF; a bare LF matches this pattern.
    EXPECT_FALSE(report.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

TEST(FileInfoData, ChaptersMakeATreeRootOfTheirOwn)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ConRun runner;
    const TFileInfoData data = ReadFileInfoData(media.mkvChapters, Tools(), runner, Texts());
    const QList<TFileInfoNode> tree = FFprobeTree(data.probe);
    ASSERT_EQ(tree.size(), 3);
    // Unlike "STREAMS (n)", the chapters root shows its count without parentheses.
    EXPECT_EQ(tree[2].text, QStringLiteral("CHAPTERS 3"));
    EXPECT_EQ(tree[2].children[0].text, QStringLiteral("Chapter 1"));
}

TEST(FileInfoData, ADamagedFileShowsWhatWasReadAndSaysWhatWasNot)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ConRun runner;
    for (const QString& file : {media.garbageFlv, media.empty}) {
        SCOPED_TRACE(file.toStdString());
        const TFileInfoData data = ReadFileInfoData(file, Tools(), runner, Texts());
        // File size and name are expected even though none of the tools can read the file.
        EXPECT_EQ(data.info.FileSize, QFileInfo(file).size());
        EXPECT_EQ(FileInfoGeneral(data.info).fileName, QFileInfo(file).fileName());
        for (const char* line : {"ffmpeg: Invalid data found when processing input",
                                 "MediaInfo could not read the file", "ffprobe could not read the file"})
            EXPECT_TRUE(data.problems.contains(QString::fromLatin1(line)))
                << data.problems.join('\n').toStdString();
        // Even with nothing read, the tree keeps its FORMAT and STREAMS (0) roots, and has no
        // chapters root.
        EXPECT_EQ(RootTexts(FFprobeTree(data.probe)), QStringList({"FORMAT", "STREAMS (0)"}));
    }
    // A sound file gives no findings.
    EXPECT_TRUE(ReadFileInfoData(media.wav, Tools(), runner, Texts()).problems.isEmpty());
}

TEST(FileInfoData, AFileAboveThreeHundredMebibytesHasNoChecksumLine)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.flv"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(400LL * 1024 * 1024)); // sparse: no disk space taken
    file.close();
    ConRun runner;
    const QString report = ReadFileInfoReport(big, Tools(), runner, Texts(), QString(), QString());
    EXPECT_TRUE(report.contains(QStringLiteral("File size: 419 430 400 bytes")));
    // 400 MiB is 419 430 400 bytes, above the 300 MiB of 314 572 800 bytes, so no CRC32 line is
    // written.
    EXPECT_FALSE(report.contains(QStringLiteral("CRC32")));
}
