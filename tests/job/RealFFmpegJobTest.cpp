// The built argument lists run by the real ffmpeg: ranges, stream copy and the extract fallback.
#include "MediaFixtures.h"
#include "analysis/FileRow.h"
#include "analysis/VideoFileInfo.h"
#include "job/CmdLineView.h"
#include "job/EncodingParams.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a tool with stdin closed and only errors printed. It succeeds only if the tool finishes
// within 60 s, exits normally and returns 0.
bool RunTool(const QString& exe, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, QStringList{"-nostdin", "-loglevel", "error"} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double DurationSeconds(const QString& file)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble();
}

// A minimal analysis result: one audio stream with the given ffmpeg codec name and a length of 4
// s. Everything else is left as ClearVideoFileInfo sets it.
TVideoFileInfo OneStream(const QString& codecFF)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    info.NumberOfAudioStreams = 1;
    info.AudioStreams[0].CodecFF = codecFF;
    info.Seconds = 4;
    return info;
}

// Returns the codec name of the first audio stream, or an empty string if there is none or ffprobe
// fails.
QString ProbeCodec(const QString& file)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name", "-of",
                        "csv=p=0", file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What ffmpeg says while decoding the whole file; empty when it plays back cleanly.
QString DecodeErrors(const QString& file)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    // A timeout or a nonzero exit returns a non-empty message, so the caller's comparison with ""
    // fails and shows ffmpeg's own text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("ffmpeg could not decode: ") + QString::fromUtf8(p.readAll());
    return QString::fromUtf8(p.readAll()).trimmed();
}

// One parameter of ExtractCopy; name becomes the test's suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct CopyCase
{
    const char* name;
    QStringList encoder; // audio encoder arguments of the source
    const char* source;  // source container (file extension)
    const char* ext;     // extension extract mode chooses
};

class ExtractCopy : public ::testing::TestWithParam<CopyCase>
{
};

} // namespace

// Cuts from 1 s to 3 s, so the result should last 2 s within 0.15 s. Both the input and the output
// names carry quotes and a dollar sign.
TEST(RealFFmpegJob, RangeOfAnAwkwardlyNamedFile)
{
    const MediaFixtures& media = MediaFixtures::Get();
    TAppParams app;
    InitAppParams(app);
    QTemporaryDir tmp;
    EncoderSettings s;
    s.timeStart = {true, 0, 0, 1, 0};
    s.timeEnd = {true, 0, 0, 3, 0};
    TEncodingParams ep;
    ep.fIn = media.quotesName;
    ep.fOut = tmp.path() + "/range \"out\" $x.mp3";
    GetEncodingParams(ep, s, OneStream("mp3"), nullptr, ToolLocator(app));
    ASSERT_FALSE(ep.ffmpeg.isEmpty());
    // The arguments go to QProcess as a list, so no shell reads the quotes or "$x" in the names.
    // The one-pass text is printed only on failure.
    ASSERT_TRUE(RunTool(ep.ffmpeg, ep.OnePass.Arguments())) << ep.Params_OnePass.toStdString();
    EXPECT_NEAR(DurationSeconds(ep.fOut), 2.0, 0.15);
}

TEST(RealFFmpegJob, ExtractCopiesAacAndFallsBackToWav)
{
    const MediaFixtures& media = MediaFixtures::Get();
    TAppParams app;
    InitAppParams(app);
    QTemporaryDir tmp;
    EncoderSettings s;
    s.outputFormat = kOutputFormatExtract;

    const TVideoFileInfo aac = OneStream("aac");
    TEncodingParams ep;
    ep.fIn = media.flvAac;
    // The output extension is the one extract mode picks for an aac stream; the later check
    // requires it to be .m4a.
    ep.fOut = tmp.path() + "/a" + GetExt(s, aac, true);
    GetEncodingParams(ep, s, aac, nullptr, ToolLocator(app));
    // A codec that a container accepts needs no fallback, so this call must report false.
    EXPECT_FALSE(ApplyExtractFallback(ep, s, GetExt(s, aac, true)));
    ASSERT_TRUE(RunTool(ep.ffmpeg, ep.OnePass.Arguments()));
    EXPECT_TRUE(ep.fOut.endsWith(".m4a"));
    EXPECT_GT(QFileInfo(ep.fOut).size(), 1000);

    const TVideoFileInfo odd = OneStream("odd_codec");
    const QString ext = GetExt(s, odd, true);
    // The fallback extension is upper case, unlike the lower-case extensions chosen for known
    // codecs in the parameterised cases.
    ASSERT_EQ(ext, ".WAV");
    ep.fOut = tmp.path() + "/b" + ext;
    GetEncodingParams(ep, s, odd, nullptr, ToolLocator(app));
    // For the unknown codec the fallback must apply, and ffmpeg must then produce a WAV file of
    // more than 1000 bytes.
    EXPECT_TRUE(ApplyExtractFallback(ep, s, ext));
    ASSERT_TRUE(RunTool(ep.ffmpeg, ep.OnePass.Arguments())) << ep.Params_OnePass.toStdString();
    EXPECT_GT(QFileInfo(ep.fOut).size(), 1000);
}

TEST(RealFFmpegJob, CommandLineViewForTheSelectedRow)
{
    TAppParams app;
    InitAppParams(app);
    EncoderSettings s;
    s.audioBitrate = "128";
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    // Without a row, the view uses "<input_file>" and "output_file.mp3" and quotes the ffmpeg
    // path. The expected text, including its double spaces, is pinned exactly.
    const QString none = BuildCmdLineView(s, nullptr, info, ToolLocator(app), TQuoting::PosixDouble);
    EXPECT_EQ(none, "\"" + ToolLocator(app).GetFFmpegExe() +
                        R"(" -y  -i "<input_file>" -vn -sn -c:a libmp3lame -b:a 128k  "output_file.mp3")");

    TFileRow row;
    row.colDirectory = "/music";
    row.colFileName = "talk.flv";
    // With a row, the directory and file name are joined and quoted as the -i argument.
    const QString selected = BuildCmdLineView(s, &row, info, ToolLocator(app), TQuoting::PosixDouble);
    EXPECT_TRUE(selected.contains(R"(-i "/music/talk.flv" )")) << selected.toStdString();
}

// Each codec is copied, not decoded, into a file of its extension that ffmpeg plays back cleanly.
TEST_P(ExtractCopy, StreamLandsInAContainerThatTakesIt)
{
    const CopyCase& c = GetParam();
    TAppParams app;
    InitAppParams(app);
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("source.") + c.source);
    QString error;
    // The source is a 2 s 440 Hz sine from ffmpeg's lavfi input, encoded with the case's encoder
    // arguments into the case's container. On failure, error holds the reason.
    ASSERT_TRUE(
        RunFfmpegForTest(QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2"} +
                             c.encoder + QStringList{source},
                         &error))
        << error.toStdString();
    // The extension check is driven by the probed codec name, the same kind of name the analysis
    // reports, rather than by the encoder name in the case.
    const QString codec = ProbeCodec(source);
    TVideoFileInfo info = OneStream(codec);
    info.FileName = source;
    EncoderSettings s;
    s.outputFormat = kOutputFormatExtract;
    const QString ext = GetExt(s, info, true);
    EXPECT_EQ(ext, QChar('.') + QString::fromLatin1(c.ext)) << codec.toStdString();

    TEncodingParams ep;
    ep.fIn = source;
    ep.fOut = tmp.filePath(QStringLiteral("out") + ext);
    GetEncodingParams(ep, s, info, nullptr, ToolLocator(app));
    // None of these codecs needs the WAV fallback.
    EXPECT_FALSE(ApplyExtractFallback(ep, s, ext));
    ASSERT_TRUE(RunTool(ep.ffmpeg, ep.OnePass.Arguments())) << ep.Params_OnePass.toStdString();
    // The output codec matches the source, which shows the stream was copied. A clean decode and a
    // length of 2 s within 0.1 s show the container holds it properly.
    EXPECT_EQ(ProbeCodec(ep.fOut), codec);
    EXPECT_EQ(DecodeErrors(ep.fOut), "");
    EXPECT_NEAR(DurationSeconds(ep.fOut), 2.0, 0.1);
}

// The same codec can land differently depending on its source: Speex from Ogg gives .spx but from
// FLV gives .mka. Little-endian PCM and MS ADPCM give .wav, while big-endian PCM gives .aiff.
INSTANTIATE_TEST_SUITE_P(
    Codecs, ExtractCopy,
    ::testing::Values(CopyCase{"OpusFromWebm", {"-c:a", "libopus"}, "webm", "opus"},
                      CopyCase{"OpusFromMkv", {"-c:a", "libopus"}, "mkv", "opus"},
                      CopyCase{"SpeexFromOgg", {"-c:a", "libspeex", "-ar", "16000"}, "ogg", "spx"},
                      CopyCase{"SpeexFromFlv", {"-c:a", "libspeex", "-ar", "16000"}, "flv", "mka"},
                      CopyCase{"VorbisFromMkv", {"-c:a", "libvorbis"}, "mkv", "ogg"},
                      CopyCase{"FlacFromMkv", {"-c:a", "flac"}, "mkv", "flac"},
                      CopyCase{"AlacFromMkv", {"-c:a", "alac"}, "mkv", "m4a"},
                      CopyCase{"Ac3FromMkv", {"-c:a", "ac3"}, "mkv", "ac3"},
                      CopyCase{"Eac3FromMkv", {"-c:a", "eac3"}, "mkv", "eac3"},
                      CopyCase{"DtsFromMkv", {"-c:a", "dca", "-strict", "-2"}, "mkv", "dts"},
                      CopyCase{"Mp2FromMkv", {"-c:a", "mp2"}, "mkv", "mp2"},
                      CopyCase{"WmaFromMkv", {"-c:a", "wmav2"}, "mkv", "wma"},
                      CopyCase{"WavpackFromMkv", {"-c:a", "wavpack"}, "mkv", "wv"},
                      CopyCase{"Pcm24FromMkv", {"-c:a", "pcm_s24le"}, "mkv", "wav"},
                      CopyCase{"BigEndianPcmFromMkv", {"-c:a", "pcm_s24be"}, "mkv", "aiff"},
                      CopyCase{"AdpcmMsFromMkv", {"-c:a", "adpcm_ms"}, "mkv", "wav"}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });
