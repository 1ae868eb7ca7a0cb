// The built argument lists run by the real ffmpeg: ranges, stream copy and the extract fallback.
#include "MediaFixtures.h"
#include "analysis/VideoFileInfo.h"
#include "app/AppParams.h"
#include "filelist/FileRow.h"
#include "job/CmdLineView.h"
#include "job/EncodingParams.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

TVideoFileInfo OneStream(const QString& codecFF)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    info.NumberOfAudioStreams = 1;
    info.AudioStreams[0].CodecFF = codecFF;
    info.Seconds = 4;
    return info;
}

} // namespace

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
    GetEncodingParams(ep, s, OneStream("mp3"), nullptr, app);
    ASSERT_FALSE(ep.ffmpeg.isEmpty());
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
    ep.fOut = tmp.path() + "/a" + GetExt(s, aac, true);
    GetEncodingParams(ep, s, aac, nullptr, app);
    EXPECT_FALSE(ApplyExtractFallback(ep, s, GetExt(s, aac, true)));
    ASSERT_TRUE(RunTool(ep.ffmpeg, ep.OnePass.Arguments()));
    EXPECT_TRUE(ep.fOut.endsWith(".m4a"));
    EXPECT_GT(QFileInfo(ep.fOut).size(), 1000);

    const TVideoFileInfo odd = OneStream("odd_codec");
    const QString ext = GetExt(s, odd, true);
    ASSERT_EQ(ext, ".WAV");
    ep.fOut = tmp.path() + "/b" + ext;
    GetEncodingParams(ep, s, odd, nullptr, app);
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
    const QString none = BuildCmdLineView(s, nullptr, info, app, TQuoting::PosixDouble);
    EXPECT_EQ(none, "\"" + GetFFmpegExe(app) +
                        R"(" -y  -i "<input_file>" -vn -sn -c:a libmp3lame -b:a 128k  "output_file.mp3")");

    TFileRow row;
    row.colDirectory = "/music";
    row.colFileName = "talk.flv";
    const QString selected = BuildCmdLineView(s, &row, info, app, TQuoting::PosixDouble);
    EXPECT_TRUE(selected.contains(R"(-i "/music/talk.flv" )")) << selected.toStdString();
}
