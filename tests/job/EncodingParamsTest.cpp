// Encoder arguments: the worked cases, the edge rules, and what the argument list holds.
#include "job/EncodingParams.h"
#include "analysis/FileRow.h"
#include "analysis/VideoFileInfo.h"
#include "job/EncoderValues.h"
#include "params/ToolLocator.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives one existing audio stream per pair, with the bitrate and stream index as listed and a
// default length of 100 s. Streams past the list stay cleared.
TVideoFileInfo FileWithAudio(std::initializer_list<std::pair<int, int>> bitrateAndIndex,
                             quint32 seconds = 100)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    int i = 0;
    for (auto [bitrate, index] : bitrateAndIndex) {
        info.AudioStreams[i].Exists = true;
        info.AudioStreams[i].Bitrate = bitrate;
        info.AudioStreams[i].StreamIndex = static_cast<quint8>(index);
        ++i;
    }
    info.NumberOfAudioStreams = static_cast<quint8>(i);
    info.Seconds = seconds;
    return info;
}

// Only the MP3 bitrate box is set. Every other field keeps its default, which the worked cases
// below show to be a CBR MP3.
EncoderSettings Mp3Cbr(const QString& bitrate)
{
    EncoderSettings s;
    s.audioBitrate = bitrate;
    return s;
}

// A chapter row, file type 1, with its start and end in milliseconds. Only the start and end enter
// the expected arguments below.
TFileRow ChapterRow(int startMs, int endMs)
{
    TFileRow row;
    row.colFileType = 1;
    row.colChapterNo = 2;
    row.colChapterStart = startMs;
    row.colChapterEnd = endMs;
    return row;
}

// Fixed IN and OUT names let the expected strings be plain literals.
TEncodingParams Build(const EncoderSettings& s, const TVideoFileInfo& info, const TFileRow* row = nullptr)
{
    TEncodingParams ep;
    ep.fIn = "IN";
    ep.fOut = "OUT";
    BuildEncodingParams(ep, s, info, row);
    return ep;
}

// One row of the worked-case table.
struct WorkedCase
{
    const char* name;
    EncoderSettings settings;
    TVideoFileInfo info;
    std::optional<TFileRow> row;
    bool fullString; // the table gives Params_OnePass, else ParamsAudio
    const char* expected;
};

std::vector<WorkedCase> WorkedCases()
{
    const TVideoFileInfo plain = FileWithAudio({{96, 1}});
    std::vector<WorkedCase> cases;
    // The double blanks mark the empty seek slot before -i and the empty extra-argument slot
    // before the output.
    cases.push_back(
        {"a", Mp3Cbr("128"), plain, {}, true, R"(-y  -i "IN" -vn -sn -c:a libmp3lame -b:a 128k  "OUT")"});
    // Auto raises the source's 97 kbit/s to the next standard MP3 bitrate, 112.
    cases.push_back(
        {"b", Mp3Cbr("Auto"), FileWithAudio({{97, 1}}), {}, false, "-vn -sn -c:a libmp3lame -b:a 112k"});
    // ABR adds -abr 1. "44100" and "1 - Mono" give -ar 44100 and -ac 1, and volume 150 becomes
    // volume=1.50.
    EncoderSettings c = Mp3Cbr("192");
    c.bitrateMode = bmAbr;
    c.audioSampling = "44100";
    c.audioChannels = "1 - Mono";
    c.volume = 150;
    cases.push_back({"c",
                     c,
                     plain,
                     {},
                     false,
                     "-vn -sn -c:a libmp3lame -b:a 192k -abr 1 -ar 44100 -ac 1 -af volume=1.50"});
    // Preset index 3 becomes -q:a 2. This agrees with item 8 of LamePresetItems, which reads -V 7.
    EncoderSettings d;
    d.bitrateMode = bmPreset;
    d.lamePreset = 3;
    cases.push_back({"d", d, plain, {}, false, "-vn -sn -c:a libmp3lame -q:a 2"});
    // WAV adds no codec arguments, which leaves a double blank before the output.
    EncoderSettings e;
    e.outputFormat = kOutputFormatWav;
    cases.push_back({"e", e, plain, {}, true, R"(-y  -i "IN" -vn -sn  "OUT")"});
    // Track 2 picks the second stream, whose stream index is 1, hence -map 0:1 with a stream copy.
    EncoderSettings f;
    f.outputFormat = kOutputFormatExtract;
    f.audioTrackNo = 2;
    cases.push_back({"f", f, FileWithAudio({{96, 0}, {64, 1}}), {}, false, "-vn -sn -c:a copy -map 0:1"});
    // A start of 1 min 30 s, 90 s, splits into a 50 s seek before -i and a 40 s seek after it.
    EncoderSettings g = Mp3Cbr("128");
    g.timeStart = {true, 0, 1, 30, 0};
    cases.push_back({"g",
                     g,
                     plain,
                     {},
                     true,
                     R"(-y -ss 50.000 -i "IN" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 128k  "OUT")"});
    // The whole 20 s start fits in the seek after -i, and -t gives the length, 50 − 20 = 30 s.
    EncoderSettings h = Mp3Cbr("128");
    h.timeStart = {true, 0, 0, 20, 0};
    h.timeEnd = {true, 0, 0, 50, 0};
    cases.push_back({"h",
                     h,
                     plain,
                     {},
                     true,
                     R"(-y  -i "IN" -ss 20.000 -vn -sn -c:a libmp3lame -b:a 128k -t 30.000 "OUT")"});
    EncoderSettings i = Mp3Cbr("128");
    i.timeStart = {true, 0, 0, 5, 0}; // ignored for a chapter row
    // The chapter runs from 125.000 to 250.500 s: its start splits as 85 + 40 and its length is
    // 125.5 s. The book's chapter list and duration tag are dropped.
    cases.push_back({"i", i, plain, ChapterRow(125000, 250500), true,
                     R"(-y -ss 85.000 -i "IN" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 128k -t 125.500 )"
                     R"(-map_chapters -1 -metadata:s:a DURATION= "OUT")"});
    return cases;
}

} // namespace

TEST(EncodingParams, WorkedCasesRenderByteForByte)
{
    // Each case also checks that the argument list renders back to exactly the one-pass string.
    for (const WorkedCase& wc : WorkedCases()) {
        SCOPED_TRACE(wc.name);
        const TEncodingParams ep = Build(wc.settings, wc.info, wc.row ? &*wc.row : nullptr);
        EXPECT_EQ((wc.fullString ? ep.Params_OnePass : ep.ParamsAudio).toStdString(), wc.expected);
        EXPECT_EQ(ep.OnePass.Render(), ep.Params_OnePass);
    }
}

// Paths holding quotes, $() and even "-c:a copy" stay single list entries. The list has no entries
// for the empty slots that show as double blanks in the string.
TEST(EncodingParams, ArgumentListKeepsEachPathWhole)
{
    EncoderSettings s = Mp3Cbr("128");
    s.timeStart = {true, 0, 1, 30, 0};
    TEncodingParams ep;
    ep.fIn = R"(/music/a "b" $(touch x) -c:a copy 'c'.flv)";
    ep.fOut = "/out/my song.mp3";
    BuildEncodingParams(ep, s, FileWithAudio({{96, 1}}), nullptr);
    const QStringList expected = {"-y",  "-ss", "50.000", "-i",         ep.fIn, "-ss",  "40.000",
                                  "-vn", "-sn", "-c:a",   "libmp3lame", "-b:a", "128k", ep.fOut};
    EXPECT_EQ(ep.OnePass.Arguments(), expected);
}

TEST(EncodingParams, AudioArgumentEdgeCases)
{
    struct Case
    {
        const char* name;
        EncoderSettings settings;
        int sourceBitrate;
        const char* expected;
    };
    EncoderSettings abrAuto = Mp3Cbr("Auto");
    abrAuto.bitrateMode = bmAbr;
    EncoderSettings vol1 = Mp3Cbr("128");
    vol1.volume = 1;
    EncoderSettings badBitrate = Mp3Cbr("");
    EncoderSettings badSampling = Mp3Cbr("128");
    badSampling.audioSampling = "44k";
    EncoderSettings badChannels = Mp3Cbr("128");
    badChannels.audioChannels = "stereo";
    EncoderSettings extractBad = badBitrate;
    extractBad.outputFormat = kOutputFormatExtract;
    extractBad.audioSampling = "x";
    extractBad.volume = 150;
    EncoderSettings wavStereo;
    wavStereo.outputFormat = kOutputFormatWav;
    wavStereo.audioSampling = "44100";
    wavStereo.audioChannels = "2 - Stereo";
    wavStereo.audioBitrate = "nonsense"; // not read for WAV
    EncoderSettings trackBeyond = Mp3Cbr("Auto");
    trackBeyond.audioTrackNo = 5;
    EncoderSettings lowerAuto = Mp3Cbr(" auto ");
    // Auto CBR keeps the result between 64 and 320 (50 → 64, 330 → 320), and an unknown source
    // bitrate gives 128. ABR Auto keeps the exact 97. An empty bitrate or a non-numeric sampling
    // rate yields ERROR, while unreadable channels count as Auto. A stream copy ignores all of
    // these boxes. "Auto" is matched whatever its case and blanks.
    const std::vector<Case> cases = {
        {"default on 96 kbit/s", Mp3Cbr("Auto"), 96, "-vn -sn -c:a libmp3lame -b:a 96k"},
        {"CBR auto 50", Mp3Cbr("Auto"), 50, "-vn -sn -c:a libmp3lame -b:a 64k"},
        {"CBR auto 330", Mp3Cbr("Auto"), 330, "-vn -sn -c:a libmp3lame -b:a 320k"},
        {"CBR auto 128", Mp3Cbr("Auto"), 128, "-vn -sn -c:a libmp3lame -b:a 128k"},
        {"CBR auto missing", Mp3Cbr("Auto"), 0, "-vn -sn -c:a libmp3lame -b:a 128k"},
        {"ABR auto 97", abrAuto, 97, "-vn -sn -c:a libmp3lame -b:a 97k -abr 1"},
        {"volume 1", vol1, 96, "-vn -sn -c:a libmp3lame -b:a 128k -af volume=0.01"},
        {"empty bitrate", badBitrate, 96, "ERROR"},
        {"bad sampling", badSampling, 96, "ERROR"},
        {"bad channels are Auto", badChannels, 96, "-vn -sn -c:a libmp3lame -b:a 128k"},
        {"extract ignores errors", extractBad, 96, "-vn -sn -c:a copy"},
        {"WAV keeps the double blank", wavStereo, 96, "-vn -sn  -ar 44100 -ac 2"},
        {"track beyond the streams", trackBeyond, 96, "-vn -sn -c:a libmp3lame -b:a 128k"},
        {"Auto in any case", lowerAuto, 96, "-vn -sn -c:a libmp3lame -b:a 96k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEncodingParams ep;
        // Each source is a single stream with index 0. A track number beyond it has no source
        // bitrate, hence 128k.
        EXPECT_EQ(GetAudioParamsStr(ep, c.settings, FileWithAudio({{c.sourceBitrate, 0}})).toStdString(),
                  c.expected);
    }
}

TEST(EncodingParams, InvalidSettingsAreFlaggedForTheConversion)
{
    EncoderSettings badBitrate = Mp3Cbr("");
    EncoderSettings extractBad = badBitrate;
    extractBad.outputFormat = kOutputFormatExtract;
    const struct
    {
        const char* name;
        EncoderSettings settings;
        bool invalid;
    } cases[] = {
        {"valid MP3", Mp3Cbr("128"), false},
        {"empty bitrate", badBitrate, true},
        {"extract ignores the bitrate", extractBad, false},
    };
    // Default application parameters feed ToolLocator; only the SettingsInvalid flag is checked.
    const TAppParams app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEncodingParams ep;
        ep.fIn = QStringLiteral("/in.flv");
        ep.fOut = QStringLiteral("/out.mp3");
        GetEncodingParams(ep, c.settings, FileWithAudio({{96, 0}}), nullptr, ToolLocator(app));
        EXPECT_EQ(ep.SettingsInvalid, c.invalid);
    }
}

// The message names the box by its label without the colon, also where a language puts a blank
// before the colon (French writes "Débit :").
TEST(EncodingParams, InvalidNumberMessageNamesTheBoxWithoutItsColon)
{
    const struct
    {
        QString label;
        QString said;
    } cases[] = {
        {QStringLiteral("Bitrate:"), QStringLiteral("Bitrate \"12o\"")},
        {QStringLiteral("D\u00e9bit\u00a0:"), QStringLiteral("D\u00e9bit \"12o\"")},
        {QStringLiteral("Bitrate :"), QStringLiteral("Bitrate \"12o\"")},
        {QStringLiteral("Bitrate"), QStringLiteral("Bitrate \"12o\"")},
    };
    TMainModuleStrings texts = TAppStrings().Main;
    // A two-%s pattern: the first receives the trimmed label and the second the rejected text
    // "12o".
    texts.NotANumber = QStringLiteral("%s \"%s\"");
    for (const auto& c : cases) {
        texts.lblAudioBitrate = c.label;
        EXPECT_EQ(InvalidNumberMessage(Mp3Cbr("12o"), texts).toStdString(), c.said.toStdString());
    }
}

TEST(EncodingParams, RangeEdgeCases)
{
    struct Case
    {
        const char* name;
        TimeRangePoint start;
        TimeRangePoint end;
        const char* additional;
        const char* onePassStart; // Params_OnePass up to the input path
        const char* afterInput;   // what follows the input path up to the audio arguments
    };
    // Up to 40 s of the start is done after -i, and only the excess goes before it: 40.001 splits
    // as 0.001 + 40. An end before the start gives -t 0.000, with the 50 s start split as 10 + 40.
    // An end alone is a plain length, and an all-zero end still gives -t 0.000. An all-zero start
    // adds nothing, and unchecked points are ignored whatever they hold.
    const std::vector<Case> cases = {
        {"start exactly 40 s", {true, 0, 0, 40, 0}, {}, "", "-y  -i ", " -ss 40.000 -vn"},
        {"start 40.001 s", {true, 0, 0, 40, 1}, {}, "", "-y -ss 0.001 -i ", " -ss 40.000 -vn"},
        {"end before start",
         {true, 0, 0, 50, 0},
         {true, 0, 0, 20, 0},
         "-t 0.000",
         "-y -ss 10.000 -i ",
         " -ss 40.000 -vn"},
        {"end only", {}, {true, 0, 0, 30, 0}, "-t 30.000", "-y  -i ", " -vn"},
        {"end all zero", {}, {true, 0, 0, 0, 0}, "-t 0.000", "-y  -i ", " -vn"},
        {"start all zero", {true, 0, 0, 0, 0}, {}, "", "-y  -i ", " -vn"},
        {"unchecked values ignored", {false, 1, 2, 3, 4}, {false, 0, 0, 9, 0}, "", "-y  -i ", " -vn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderSettings s = Mp3Cbr("128");
        s.timeStart = c.start;
        s.timeEnd = c.end;
        const TEncodingParams ep = Build(s, FileWithAudio({{96, 0}}));
        EXPECT_EQ(ep.ParamsAdditional.toStdString(), c.additional);
        EXPECT_TRUE(ep.Params_OnePass.startsWith(QString(c.onePassStart) + "\"IN\"" + c.afterInput))
            << ep.Params_OnePass.toStdString();
    }
}

TEST(EncodingParams, RangeFieldsFeedPreviewAndProgress)
{
    EncoderSettings s = Mp3Cbr("128");
    // Without a range, DurationMs comes from Seconds, 100 → 100000, and StartOffsetMs is -1.
    TEncodingParams whole = Build(s, FileWithAudio({{96, 0}}, 100));
    EXPECT_EQ(whole.DurationMs, 100000);
    EXPECT_EQ(whole.StartOffsetMs, -1);

    s.timeStart = {true, 0, 0, 30, 0};
    // With only a start, the end and duration offsets stay -1. StartOffsetSlowMs equals the whole
    // 30000 as well.
    const TEncodingParams startOnly = Build(s, FileWithAudio({{96, 0}}, 100));
    EXPECT_EQ(startOnly.StartOffsetMs, 30000);
    EXPECT_EQ(startOnly.EndOffsetMs, -1);
    EXPECT_EQ(startOnly.DurationMs, -1);
    EXPECT_EQ(startOnly.StartOffsetSlowMs, 30000);
}

TEST(EncodingParams, DegenerateChapterDoesNotInheritThePreviousRange)
{
    EncoderSettings s = Mp3Cbr("128");
    TEncodingParams ep;
    ep.fIn = "IN";
    ep.fOut = "OUT";
    // The same parameter object is built twice. This shows the second build replaces the first
    // chapter's -t instead of keeping it.
    const TFileRow good = ChapterRow(10000, 20000);
    BuildEncodingParams(ep, s, FileWithAudio({{96, 0}}), &good);
    // A piece takes neither the book's chapter list nor its length.
    ASSERT_EQ(ep.ParamsAdditional, "-t 10.000 -map_chapters -1 -metadata:s:a DURATION=");
    // A zero-length chapter, 30 s to 30 s, gets no -t at all, but its 30 s seek after -i remains.
    const TFileRow empty = ChapterRow(30000, 30000);
    BuildEncodingParams(ep, s, FileWithAudio({{96, 0}}), &empty);
    EXPECT_EQ(ep.ParamsAdditional, "-map_chapters -1 -metadata:s:a DURATION=");
    EXPECT_EQ(ep.StartOffsetMs, 30000);
    EXPECT_EQ(ep.Params_OnePass, R"(-y  -i "IN" -ss 30.000 -vn -sn -c:a libmp3lame -b:a 128k )"
                                 R"(-map_chapters -1 -metadata:s:a DURATION= "OUT")");
}

TEST(EncodingParams, ExtensionAndExtractFallback)
{
    EncoderSettings s;
    TVideoFileInfo info = FileWithAudio({{96, 0}, {128, 1}});
    info.AudioStreams[0].CodecFF = "aac";
    info.AudioStreams[1].Codec = "Something odd";
    // The boolean adds the leading dot. An extract of the first stream follows its ffmpeg codec,
    // aac → .m4a.
    EXPECT_EQ(GetExt(s, info, true), ".mp3");
    s.outputFormat = kOutputFormatWav;
    EXPECT_EQ(GetExt(s, info, false), "wav");
    s.outputFormat = kOutputFormatExtract;
    EXPECT_EQ(GetExt(s, info, true), ".m4a");

    TEncodingParams ep = Build(s, info);
    // False when the extension is the codec's own, so the stream copy stays.
    EXPECT_FALSE(ApplyExtractFallback(ep, s, GetExt(s, info, true)));
    EXPECT_TRUE(ep.Params_OnePass.contains("-c:a copy"));

    // The second stream has only a MediaInfo codec name and no ffmpeg one, so its extract falls
    // back to WAV. The fallback then drops -c:a copy, keeping the -map.
    s.audioTrackNo = 2;
    ASSERT_EQ(GetExt(s, info, true), ".WAV");
    ep = Build(s, info);
    ep.fIn = "IN";
    EXPECT_TRUE(ApplyExtractFallback(ep, s, ".WAV"));
    EXPECT_EQ(ep.Params_OnePass, R"(-y  -i "IN" -vn -sn  -map 0:1  "OUT")");
    EXPECT_EQ(ep.OnePass.Arguments(), QStringList({"-y", "-i", "IN", "-vn", "-sn", "-map", "0:1", "OUT"}));
}

TEST(EncodingParams, ExtractFallbackNeverTouchesAFileName)
{
    EncoderSettings s;
    s.outputFormat = kOutputFormatExtract;
    TEncodingParams ep;
    // The input name itself contains "-c:a copy". The fallback edits the argument list, so the
    // name comes through unchanged.
    ep.fIn = "/in/x -c:a copy y.flv";
    ep.fOut = "/out/x.WAV";
    BuildEncodingParams(ep, s, FileWithAudio({{96, 0}}), nullptr);
    ASSERT_TRUE(ApplyExtractFallback(ep, s, ".WAV"));
    EXPECT_EQ(ep.OnePass.Arguments(), QStringList({"-y", "-i", ep.fIn, "-vn", "-sn", ep.fOut}));
}

TEST(EncoderValues, VolumeSnapAndCodecRules)
{
    // Volume percent becomes a factor with two decimals, including 0 and values above 100.
    EXPECT_EQ(VolumeToStr(100), "1.00");
    EXPECT_EQ(VolumeToStr(150), "1.50");
    EXPECT_EQ(VolumeToStr(5), "0.05");
    EXPECT_EQ(VolumeToStr(300), "3.00");
    EXPECT_EQ(VolumeToStr(0), "0.00");

    // The input is held between the given minimum and maximum, then raised to the next standard
    // MP3 bitrate: 1 → 64, 65 → 80, 2000 → 320.
    const std::vector<std::pair<int, int>> snaps = {
        {1, 64}, {64, 64}, {65, 80}, {97, 112}, {128, 128}, {257, 320}, {320, 320}, {321, 320}, {2000, 320}};
    for (auto [in, out] : snaps)
        EXPECT_EQ(SnapMp3Bitrate(in, 64, 64, 320), out) << in;
    // With a wider range, 321 reaches 384. Where no standard bitrate is as high as 1500, the
    // second argument, 7, comes back.
    EXPECT_EQ(SnapMp3Bitrate(321, 7, 0, 5000), 384);
    EXPECT_EQ(SnapMp3Bitrate(1500, 7, 0, 5000), 7);

    // Names from ffmpeg and from MediaInfo both map to extensions. Case and surrounding blanks do
    // not matter, but any other added text does. So "aac (LC)", unknown codecs and the empty
    // string give the fallback X.
    const std::vector<std::pair<const char*, const char*>> codecs = {{"pcm_s16be", "aiff"},
                                                                     {"PCM_S24LE ", "wav"},
                                                                     {"pcm_u8", "wav"},
                                                                     {"mp3float", "mp3"},
                                                                     {"MPEG Audio (MP3)", "mp3"},
                                                                     {"truehd", "thd"},
                                                                     {"liba52", "ac3"},
                                                                     {"E-AC-3", "ac3"},
                                                                     {"wmav2", "wma"},
                                                                     {"aac", "m4a"},
                                                                     {"mp4a", "m4a"},
                                                                     {"aac (LC)", "X"},
                                                                     {"mp2", "mp2"},
                                                                     {"mp1", "mpa"},
                                                                     {"flac", "flac"},
                                                                     {"vorbis", "ogg"},
                                                                     {"alac", "m4a"},
                                                                     {"dts_hd", "dts"},
                                                                     {"amr_nb", "amr"},
                                                                     {"pcm_alaw", "wav"},
                                                                     {"wavpack", "wv"},
                                                                     {"opus", "opus"},
                                                                     {"speex", "spx"},
                                                                     {"eac3", "eac3"},
                                                                     {"mlp", "mlp"},
                                                                     {"pcm_s24be", "aiff"},
                                                                     {"adpcm_ms", "wav"},
                                                                     {"adpcm_swf", "X"},
                                                                     {"nellymoser", "X"},
                                                                     {"", "X"}};
    for (auto [codec, ext] : codecs)
        EXPECT_EQ(CodecToExt(codec, "X").toStdString(), ext) << codec;
}

TEST(EncoderSettings, DefaultsAndLists)
{
    // Non-default values are set first, so the reset is visible. The bitrate box takes the text
    // passed in.
    EncoderSettings s;
    s.outputFormat = kOutputFormatExtract;
    s.volume = 7;
    s.timeEnd = {true, 1, 1, 1, 1};
    s.afterConversion = acCloseWindows;
    SetDefaultParams(s, "Auto-PL");
    EXPECT_EQ(s.audioBitrate, "Auto-PL");
    EXPECT_EQ(s.lamePreset, 3);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.outputFormat, 0);
    EXPECT_EQ(s.afterConversion, 0);
    EXPECT_FALSE(s.timeEnd.enabled);
    EXPECT_EQ(s.timeEnd.TotalMs(), 0);
    // Eleven LAME presets and seventeen bitrate entries.
    EXPECT_EQ(LamePresetItems().size(), 11);
    EXPECT_EQ(LamePresetItems().at(8), "-V 7 :  80-120 kbit/s");
    EXPECT_EQ(AudioBitrateItems().size(), 17);
}

TEST(EncodingParams, AddedFormatsTakeTheirOwnSettings)
{
    // Each added format uses its own fields. Opus always samples at 48000 Hz, AAC takes
    // aacBitrate, FLAC takes flacLevel and Vorbis takes vorbisQuality. AIFF picks its PCM depth
    // from the source: 16 bits or a lossy source gives pcm_s16be, and 24 bits as read by either
    // tool gives pcm_s24be.
    const struct
    {
        const char* name;
        std::function<void(EncoderSettings&)> set;
        const char* audio; // the audio arguments
        const char* ext;
        int sourceBits = 0;        // the analysis's bits per sample of the source
        const char* codec = "aac"; // and its codec
    } cases[] = {
        {"opus ignores the sampling box",
         [](auto& s) { s.outputFormat = kOutputFormatOpus, s.audioSampling = "22050"; },
         "-vn -sn -c:a libopus -b:a 128k -ar 48000", "opus"},
        {"aac",
         [](auto& s) { s.outputFormat = kOutputFormatAac, s.aacBitrate = 256, s.audioChannels = "1 - Mono"; },
         "-vn -sn -c:a aac -b:a 256k -ac 1", "m4a"},
        {"flac", [](auto& s) { s.outputFormat = kOutputFormatFlac, s.flacLevel = 8, s.volume = 200; },
         "-vn -sn -c:a flac -compression_level 8 -af volume=2.00", "flac"},
        {"vorbis",
         [](auto& s) {
             s.outputFormat = kOutputFormatVorbis, s.vorbisQuality = -1, s.audioSampling = "44100";
         },
         "-vn -sn -c:a libvorbis -q:a -1 -ar 44100", "ogg"},
        {"alac ignores the MP3 bitrate",
         [](auto& s) { s.outputFormat = kOutputFormatAlac, s.audioBitrate = "320"; }, "-vn -sn -c:a alac",
         "m4a"},
        {"aiff of a 16-bit source",
         [](auto& s) { s.outputFormat = kOutputFormatAiff, s.audioSampling = "44100"; },
         "-vn -sn -c:a pcm_s16be -write_id3v2 1 -ar 44100", "aiff", 16, "pcm_s16le"},
        // A lossy source's depth is its decoder's (MediaInfo gives AC-3 as 32 bits).
        {"aiff of a lossy source", [](auto& s) { s.outputFormat = kOutputFormatAiff; },
         "-vn -sn -c:a pcm_s16be -write_id3v2 1", "aiff", 32, "AC-3"},
        // ffmpeg's banner gives a 24-bit source as its 32-bit sample format, MediaInfo as 24.
        {"aiff keeps 24 bits (banner)", [](auto& s) { s.outputFormat = kOutputFormatAiff; },
         "-vn -sn -c:a pcm_s24be -write_id3v2 1", "aiff", 32, "pcm_s24le"},
        {"aiff keeps 24 bits (MediaInfo)", [](auto& s) { s.outputFormat = kOutputFormatAiff, s.volume = 50; },
         "-vn -sn -c:a pcm_s24be -write_id3v2 1 -af volume=0.50", "aiff", 24, "FLAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderSettings s = Mp3Cbr("Auto");
        c.set(s);
        TVideoFileInfo info = FileWithAudio({{96, 1}});
        // Depth and codec are set only on the info used for the build. The extension check uses a
        // fresh info and still gets the format's extension.
        info.AudioStreams[0].BitsPerSample = static_cast<quint8>(c.sourceBits);
        info.AudioStreams[0].Codec = c.codec;
        const TEncodingParams ep = Build(s, info, nullptr);
        EXPECT_EQ(ep.ParamsAudio.toStdString(), c.audio);
        EXPECT_EQ(GetExt(s, FileWithAudio({{96, 1}}), false).toStdString(), c.ext);
        EXPECT_FALSE(ep.SettingsInvalid);
    }
}

TEST(EncodingParams, OpusChannelFilterIsOneArgumentAndQuotedInScripts)
{
    EncoderSettings s = Mp3Cbr("Auto");
    s.outputFormat = kOutputFormatOpus;
    s.volume = 150;
    TEncodingParams ep;
    ep.fIn = "/in/film.mkv";
    ep.fOut = "/out/film.opus";
    BuildEncodingParams(ep, s, FileWithAudio({{384, 1}}), nullptr);
    // The volume and the channel-layout list form one -af argument joined by a comma. The |
    // characters in it make the POSIX form quote it.
    const QString chain = "volume=1.50,aformat=channel_layouts=7.1|6.1|5.1|5.0|quad|3.0|stereo|mono";
    const QStringList args = ep.OnePass.Arguments();
    ASSERT_TRUE(args.contains(chain)) << args.join(' ').toStdString();
    EXPECT_EQ(args.at(args.indexOf(chain) - 1), "-af");
    EXPECT_TRUE(ep.OnePass.Render(TQuoting::PosixSingle).contains("'" + chain + "'"));
}

TEST(EncodingParams, SurroundGetsOpusBitratePerChannelAndTheItuDownmixItsGuard)
{
    // Opus: 3/4 of the stereo bitrate per coupled pair, 1/2 per lone channel; two channels keep it.
    const struct
    {
        int channels;
        const char* audio;
    } opus[] = {{0, "-b:a 128k"}, {2, "-b:a 128k"}, {3, "-b:a 160k"},
                {4, "-b:a 192k"}, {6, "-b:a 320k"}, {8, "-b:a 416k"}};
    for (const auto& c : opus) {
        EncoderSettings s = Mp3Cbr("Auto");
        s.outputFormat = kOutputFormatOpus;
        TVideoFileInfo info = FileWithAudio({{384, 1}});
        info.AudioStreams[0].Channels = quint8(c.channels);
        EXPECT_TRUE(Build(s, info, nullptr).ParamsAudio.contains(c.audio)) << c.channels;
    }

    // The ITU downmix measures first; with the measurement its chain lowers the gain only as needed.
    EncoderSettings s = Mp3Cbr("Auto");
    s.downmix = kDownmixItu;
    TVideoFileInfo info = FileWithAudio({{384, 1}});
    info.AudioStreams[0].Channels = 6;
    const struct
    {
        double peak; // measured true peak of the downmix, dBTP
        const char* gain;
    } guard[] = {{+0.6, "volume=-2.10dB,"}, {-1.2, "volume=-0.30dB,"}, {-3, ""}};
    for (const auto& c : guard) {
        TEncodingParams ep;
        ep.fIn = "/in/film.mkv";
        ep.fOut = "/out/film.mp3";
        TLoudnessMeasure measured;
        measured.integrated = -20;
        measured.truePeak = c.peak;
        ep.Loudness = measured;
        BuildEncodingParams(ep, s, info, nullptr);
        EXPECT_TRUE(ep.ItuDownmix);
        EXPECT_EQ(ep.AudioFilter, c.gain + ItuDownmixFilter()) << c.peak;
        // A measuring command is prepared alongside the conversion.
        EXPECT_FALSE(ep.MeasurePass.IsEmpty());
    }
    // Stereo sources, stream copies and the default downmix are left as they were.
    info.AudioStreams[0].Channels = 2;
    // Two channels need no downmix, so ItuDownmix stays false.
    EXPECT_FALSE(Build(s, info, nullptr).ItuDownmix);
    info.AudioStreams[0].Channels = 6;
    s.downmix = kDownmixDefault;
    EXPECT_FALSE(Build(s, info, nullptr).ItuDownmix);
    s.downmix = kDownmixItu;
    s.outputFormat = kOutputFormatWav; // six channels stay six
    EXPECT_FALSE(Build(s, info, nullptr).ItuDownmix);
}
