// Batch script and command-line view: the exact lines, safe quoting, and a script run by a real shell.
#include "job/BatchScript.h"
#include "MediaFixtures.h"
#include "analysis/VideoFileInfo.h"
#include "job/CmdLineView.h"
#include "job/EncodingParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every analysis field is cleared, so the encoding arguments depend on the settings alone.
TVideoFileInfo NoInfo()
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    return info;
}

// An MP3 job at 128 kbit/s built without a chapter row; its OnePass holds the command the scripts
// take.
TEncodingParams Mp3Job(const QString& in, const QString& out)
{
    EncoderSettings s;
    s.audioBitrate = "128";
    TEncodingParams ep;
    ep.fIn = in;
    ep.fOut = out;
    BuildEncodingParams(ep, s, NoInfo(), nullptr);
    return ep;
}

// Adds the header, then the encoder line, then one numbered comment and one command per
// input/output pair, then the pause. The i + 1 bound ignores an unpaired last path.
BatchScript TwoRowScript(TBatchScriptKind kind, const QString& ff, const QStringList& paths)
{
    BatchScript script(kind);
    script.AddHeader();
    script.AddEncoderLine(ff);
    for (int i = 0; i + 1 < paths.size(); i += 2) {
        script.AddFileComment(i / 2 + 1);
        EXPECT_TRUE(script.AddCommand(Mp3Job(paths[i], paths[i + 1]).OnePass));
    }
    script.AddPause();
    return script;
}

// The run of 93 slashes that ends each "file N" comment line.
const QString kSlashes = QString(93, QChar('/'));

} // namespace

TEST(BatchScript, TwoRowBatchFileByteForByte)
{
    const BatchScript script = TwoRowScript(TBatchScriptKind::Bat, "FF", {"I1", "O1", "I2", "O2"});
    // The batch form uses CRLF line ends and switches the console to code page 65001. It keeps
    // ffmpeg's path in a variable used as %ffmpeg%. The double blanks carry the empty seek and
    // extra-argument slots of the one-pass string.
    const QByteArray expected = "@echo off\r\n"
                                "chcp 65001\r\n"
                                "rem UTF-8 encoding\r\n"
                                "\r\n"
                                "set ffmpeg=\"FF\"\r\n"
                                "rem //////// file 1 " +
                                kSlashes.toLatin1() +
                                "\r\n"
                                "%ffmpeg% -y  -i \"I1\" -vn -sn -c:a libmp3lame -b:a 128k  \"O1\"\r\n"
                                "rem //////// file 2 " +
                                kSlashes.toLatin1() +
                                "\r\n"
                                "%ffmpeg% -y  -i \"I2\" -vn -sn -c:a libmp3lame -b:a 128k  \"O2\"\r\n"
                                "\r\n"
                                "pause\r\n";
    EXPECT_EQ(script.ToBytes(), expected);

    QTemporaryDir tmp;
    const QString path = tmp.path() + "/job.BAT";
    // The extension check ignores case, so ".BAT" still gives the batch kind.
    ASSERT_EQ(BatchScriptKindForFile(path), TBatchScriptKind::Bat);
    ASSERT_TRUE(script.SaveToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file must equal ToBytes exactly.
    EXPECT_EQ(f.readAll(), expected); // no byte-order mark
}

TEST(BatchScript, ShellScriptOfTheSameJob)
{
    // The output name holds a single quote. POSIX single quoting closes the quote, escapes the
    // quote character and reopens, written as '\''.
    const BatchScript script =
        TwoRowScript(TBatchScriptKind::Sh, "/usr/bin/ffmpeg", {"/i 1.flv", "/o'1.mp3"});
    const QStringList expected = {
        "#!/bin/sh",
        "# UTF-8 encoding",
        "",
        "ffmpeg='/usr/bin/ffmpeg'",
        "# //////// file 1 " + kSlashes,
        R"("$ffmpeg" -y  -i '/i 1.flv' -vn -sn -c:a libmp3lame -b:a 128k  '/o'\''1.mp3')",
        "",
        "printf 'Press Enter to continue . . . '; read -r answer || true"};
    EXPECT_EQ(script.Lines(), expected);
    // The shell form uses LF line ends only.
    EXPECT_FALSE(script.ToBytes().contains('\r'));
    EXPECT_EQ(BatchScriptKindForFile("/x/job.sh"), TBatchScriptKind::Sh);
}

TEST(BatchScript, QuotingOfAwkwardNames)
{
    struct Case
    {
        const char* value;
        const char* cmd;
        const char* posixSingle;
        const char* posixDouble;
    };
    // Each case gives the value, then its cmd, POSIX single and POSIX double forms. Cmd doubles %
    // and escapes & with ^ only where it reads the & as outside quotes, after a \". It doubles a
    // trailing backslash so the closing quote stays a quote. POSIX double quoting escapes \, $, `
    // and ".
    const std::vector<Case> cases = {
        {"C:\\Music\\talk.flv", R"("C:\Music\talk.flv")", R"('C:\Music\talk.flv')",
         R"("C:\\Music\\talk.flv")"},
        {"100% & more", R"("100%% & more")", R"('100% & more')", R"("100% & more")"},
        {R"(a "b" $(touch x) 'c'.flv)", R"("a \"b\" $(touch x) 'c'.flv")",
         R"('a "b" $(touch x) '\''c'\''.flv')", R"("a \"b\" \$(touch x) 'c'.flv")"},
        {R"(a"b & c)", R"("a\"b ^& c")", R"('a"b & c')", R"("a\"b & c")"},
        {"x`id`;y", R"("x`id`;y")", R"('x`id`;y')", R"("x\`id\`;y")"},
        {"dir\\", R"("dir\\")", R"('dir\')", R"("dir\\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QuoteArgument(c.value, TQuoting::Cmd).toStdString(), c.cmd);
        EXPECT_EQ(QuoteArgument(c.value, TQuoting::PosixSingle).toStdString(), c.posixSingle);
        EXPECT_EQ(QuoteArgument(c.value, TQuoting::PosixDouble).toStdString(), c.posixDouble);
    }
}

TEST(BatchScript, BatchLineForNamesWithQuotesAndPercent)
{
    // The input holds quotes, $() and single quotes. The output holds % and an & that follows an
    // escaped quote.
    const TEncodingParams ep = Mp3Job(R"(D:\a "b" $(touch x) 'c'.flv)", R"(D:\50% a"b & c.mp3)");
    BatchScript script(TBatchScriptKind::Bat);
    ASSERT_TRUE(script.AddCommand(ep.OnePass));
    // cmd sees the quote after "a\" as closing, so the & that follows in its view is escaped.
    EXPECT_EQ(
        script.Lines().last().toStdString(),
        R"(%ffmpeg% -y  -i "D:\a \"b\" $(touch x) 'c'.flv" -vn -sn -c:a libmp3lame -b:a 128k  "D:\50%% a\"b ^& c.mp3")");
}

TEST(BatchScript, BatchFileRefusesALineBreakInAName)
{
    BatchScript script(TBatchScriptKind::Bat);
    script.AddHeader();
    // A line break cannot be written in a batch line, so AddCommand returns false. After that,
    // saving fails with an error text and leaves no file behind.
    EXPECT_FALSE(script.AddCommand(Mp3Job("/a\nb.flv", "/o.mp3").OnePass));
    QTemporaryDir tmp;
    QString error;
    EXPECT_FALSE(script.SaveToFile(tmp.path() + "/x.bat", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/x.bat"));
}

// Runs the saved script with /bin/sh in the temporary folder. Names with quotes, $(), backticks,
// %, ; and line breaks must reach ffmpeg whole, and none of the embedded touch commands may run.
TEST(BatchScript, ShellScriptConvertsAwkwardNamesAndRunsNothingElse)
{
    const MediaFixtures& media = MediaFixtures::Get();
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    const QString in1 = d + R"(/a "b" $(touch x) 'c'.flv)";
    const QString in2 = d + "/new\nline `touch x` %p%; touch x.flv";
    ASSERT_TRUE(QFile::copy(media.flvMp3, in1));
    ASSERT_TRUE(QFile::copy(media.flvMp3, in2));
    const QString out1 = d + R"(/out "1" $(touch x).mp3)";
    const QString out2 = d + "/out\n'2'.mp3";

    const BatchScript script = TwoRowScript(TBatchScriptKind::Sh, ffmpeg, {in1, out1, in2, out2});
    const QString scriptPath = d + "/job.sh";
    ASSERT_TRUE(script.SaveToFile(scriptPath));

    QProcess sh;
    sh.setWorkingDirectory(d);
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start("/bin/sh", {scriptPath});
    // With stdin closed, the script's final read meets end of input instead of waiting for Enter.
    sh.closeWriteChannel();
    ASSERT_TRUE(sh.waitForFinished(120000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAll().toStdString();

    for (const QString& out : {out1, out2}) {
        // Both outputs being over 1000 bytes shows ffmpeg really converted each awkwardly named
        // file.
        EXPECT_GT(QFileInfo(out).size(), 1000) << out.toStdString();
    }
    // No x in either the temporary folder or the current folder means no embedded touch ran.
    EXPECT_FALSE(QFileInfo::exists(d + "/x"));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/x"));
}

TEST(CmdLineView, PlaceholderTextByteForByte)
{
    EncoderSettings s;
    s.audioBitrate = "128";
    TEncodingParams ep;
    ep.ffmpeg = "FF";
    // Both placeholders render without characters that need escaping. The PosixDouble and Cmd
    // views are therefore identical, and the output placeholder gets the MP3 extension.
    ep.fIn = kInputFilePlaceholder;
    ep.fOut = kOutputFilePlaceholder;
    BuildEncodingParams(ep, s, NoInfo(), nullptr);
    const char* expected =
        R"("FF" -y  -i "<input_file>" -vn -sn -c:a libmp3lame -b:a 128k  "output_file.mp3")";
    EXPECT_EQ(CmdLineViewText(ep, s, NoInfo(), TQuoting::PosixDouble).toStdString(), expected);
    EXPECT_EQ(CmdLineViewText(ep, s, NoInfo(), TQuoting::Cmd).toStdString(), expected);
}

TEST(CmdLineView, ExtractFallbackAndAwkwardName)
{
    EncoderSettings s;
    s.outputFormat = kOutputFormatExtract;
    TVideoFileInfo info = NoInfo();
    info.NumberOfAudioStreams = 1;
    // The extension table does not know this ffmpeg codec name, so the extract falls back to WAV.
    // The view drops -c:a copy, the output placeholder gets ".WAV", and the $ in the name is
    // escaped.
    info.AudioStreams[0].CodecFF = "weird_codec";
    TEncodingParams ep;
    ep.ffmpeg = "/usr/bin/ffmpeg";
    ep.fIn = R"(/m/a "b" $(touch x).flv)";
    ep.fOut = kOutputFilePlaceholder;
    BuildEncodingParams(ep, s, info, nullptr);
    EXPECT_EQ(CmdLineViewText(ep, s, info, TQuoting::PosixDouble).toStdString(),
              R"("/usr/bin/ffmpeg" -y  -i "/m/a \"b\" \$(touch x).flv" -vn -sn "output_file.WAV")");
}
