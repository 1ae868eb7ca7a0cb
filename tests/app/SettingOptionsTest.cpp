// Settings on the command line: each option's values land in their field, bad values are named.
#include "app/SettingOptions.h"

#include <gtest/gtest.h>

namespace {

// Every parameter must be taken and none may raise an error; the options are then applied to a
// copy of start.
RunSettings Applied(const QStringList& params, const RunSettings& start = {})
{
    SettingOptions options;
    for (const QString& p : params)
        EXPECT_TRUE(options.Take(p)) << p.toStdString();
    EXPECT_TRUE(options.Errors().isEmpty()) << options.Errors().join('\n').toStdString();
    RunSettings s = start;
    options.ApplyTo(s);
    return s;
}

// name becomes the instance's test name, and holds checks the settings after the parameters are
// applied.
struct GoodCase
{
    const char* name;
    QStringList params;
    std::function<bool(const RunSettings&)> holds;
};

class GoodValues : public ::testing::TestWithParam<GoodCase>
{
};

// Start settings for every good case are bitrate mode bmPreset, a custom autoText and a stored
// bitrate of 192. With these, the cases can show a bitrate leaving that mode and "auto" turning
// into the autoText.
RunSettings StoredVbrWithCustomAuto()
{
    RunSettings s;
    s.encoder.bitrateMode = bmPreset;
    s.encoder.autoText = "Automatycznie";
    s.encoder.audioBitrate = "192";
    return s;
}

} // namespace

TEST_P(GoodValues, LandInTheirField)
{
    // Applies the case's parameters over the start settings, then checks its predicate.
    const RunSettings s = Applied(GetParam().params, StoredVbrWithCustomAuto());
    EXPECT_TRUE(GetParam().holds(s));
}

// Option names and values match in any case, as -FORMAT=Copy and -keeptree=ON show; Copy selects
// kOutputFormatExtract.
INSTANTIATE_TEST_SUITE_P(SettingOptions, GoodValues,
                         ::testing::Values(
                             GoodCase{"FormatCopy",
                                      {"-FORMAT=Copy"},
                                      [](auto& s) { return s.encoder.outputFormat == kOutputFormatExtract; }},
                             GoodCase{"FormatWav",
                                      {"-format=wav"},
                                      [](auto& s) { return s.encoder.outputFormat == kOutputFormatWav; }},
                             GoodCase{"FormatOpusWithItsBitrate",
                                      {"-format=opus", "-opusbitrate=64"},
                                      [](auto& s) {
                                          return s.encoder.outputFormat == kOutputFormatOpus &&
                                                 s.encoder.opusBitrate == 64;
                                      }},
                             GoodCase{"FormatFlacWithItsLevel",
                                      {"-format=FLAC", "-flaclevel=8"},
                                      [](auto& s) {
                                          // FLAC level 8, the top of the 0-8 range, is accepted.
                                          return s.encoder.outputFormat == kOutputFormatFlac &&
                                                 s.encoder.flacLevel == 8;
                                      }},
                             GoodCase{"FormatVorbisWithTheLowestQuality",
                                      {"-format=vorbis", "-vorbisquality=-1"},
                                      [](auto& s) {
                                          // -1, the bottom of the Vorbis quality range, is
                                          // accepted.
                                          return s.encoder.outputFormat == kOutputFormatVorbis &&
                                                 s.encoder.vorbisQuality == -1;
                                      }},
                             GoodCase{"FormatAacAndAlac",
                                      {"-format=alac", "-aacbitrate=256"},
                                      [](auto& s) {
                                          // The AAC bitrate is stored even though the format
                                          // chosen is ALAC.
                                          return s.encoder.outputFormat == kOutputFormatAlac &&
                                                 s.encoder.aacBitrate == 256;
                                      }},
                             GoodCase{"LoudnessNormalizeWithItsTargetCeilingAndAlbum",
                                      {"-loudness=Normalize", "-lufs=-23", "-truepeak=-2,5", "-albumgain=on"},
                                      [](auto& s) {
                                          // The true peak accepts a comma as decimal mark: -2,5
                                          // gives -2.5.
                                          return s.encoder.loudness == kLoudnessNormalize &&
                                                 s.encoder.loudnessTarget == -23 &&
                                                 s.encoder.truePeak == -2.5 && s.encoder.albumGain;
                                      }},
                             GoodCase{"LoudnessReplayGain",
                                      {"-loudness=replaygain"},
                                      [](auto& s) { return s.encoder.loudness == kLoudnessReplayGain; }},
                             GoodCase{"BitrateLeavesVbrForCbr",
                                      {"-bitrate=128"},
                                      [](auto& s) {
                                          // Starting from bmPreset, a bitrate given on its own
                                          // switches the mode to bmCbr.
                                          return s.encoder.audioBitrate == "128" &&
                                                 s.encoder.bitrateMode == bmCbr;
                                      }},
                             GoodCase{"BitrateWithAbr",
                                      {"-bitrate=96", "-bitratemode=abr"},
                                      [](auto& s) {
                                          // An explicit -bitratemode=abr is kept instead of the
                                          // CBR that a bitrate alone gives.
                                          return s.encoder.audioBitrate == "96" &&
                                                 s.encoder.bitrateMode == bmAbr;
                                      }},
                             GoodCase{"BitrateAutoIsTheLanguagesAutoText",
                                      {"-bitrate=AUTO", "-bitratemode=vbr"},
                                      [](auto& s) {
                                          // AUTO becomes the start settings' autoText (here
                                          // Automatycznie) rather than a fixed word, and vbr maps
                                          // to bmPreset.
                                          return s.encoder.audioBitrate == "Automatycznie" &&
                                                 s.encoder.bitrateMode == bmPreset;
                                      }},
                             GoodCase{"PresetSelectsVbr",
                                      {"-bitratemode=cbr", "-preset=v0"},
                                      [](auto& s) {
                                          // v0 is stored as lamePreset 1, and the -bitratemode=cbr
                                          // given before it stays in force.
                                          return s.encoder.lamePreset == 1 && s.encoder.bitrateMode == bmCbr;
                                      }},
                             GoodCase{"PresetAloneSelectsVbr",
                                      {"-preset=insane"},
                                      [](auto& s) {
                                          // insane is lamePreset 0, and the mode is bmPreset, as
                                          // in the start settings.
                                          return s.encoder.lamePreset == 0 &&
                                                 s.encoder.bitrateMode == bmPreset;
                                      }},
                             GoodCase{"Sampling",
                                      {"-sampling=22050"},
                                      [](auto& s) { return s.encoder.audioSampling == "22050"; }},
                             GoodCase{"ChannelsMono",
                                      {"-channels=mono"},
                                      [](auto& s) { return s.encoder.audioChannels == "1 - Mono"; }},
                             GoodCase{"ChannelsTwo",
                                      {"-channels=2"},
                                      [](auto& s) { return s.encoder.audioChannels == "2 - Stereo"; }},
                             GoodCase{"VolumeWithPercent",
                                      {"-volume=150%"},
                                      [](auto& s) { return s.encoder.volume == 150; }},
                             GoodCase{"AudioTrack",
                                      {"-audiotrack=2"},
                                      [](auto& s) { return s.encoder.audioTrackNo == 2; }},
                             GoodCase{"DownmixItuAndPreferredLanguages",
                                      {"-downmix=ITU", "-tracklang=pol, ENG"},
                                      [](auto& s) {
                                          // The downmix name matches in any case. The language
                                          // list is split at commas, with blanks trimmed and codes
                                          // lower-cased.
                                          return s.encoder.downmix == kDownmixItu &&
                                                 s.encoder.trackLanguages == QStringList({"pol", "eng"});
                                      }},
                             GoodCase{"CueEncodingNamed",
                                      {"-cueencoding=windows-1250"},
                                      [](auto& s) { return s.cueEncoding == "windows-1250"; }},
                             GoodCase{"AudioTrackAuto",
                                      {"-audiotrack=3", "-audiotrack=auto"},
                                      [](auto& s) { return s.encoder.audioTrackNo == 0; }},
                             GoodCase{"StartInSecondsWithMs",
                                      {"-start=75.5"},
                                      [](auto& s) {
                                          // 75.5 seconds is split into 0 h, 1 m, 15 s and 500 ms;
                                          // the end is not given and stays off.
                                          return s.encoder.timeStart == TimeRangePoint{true, 0, 1, 15, 500} &&
                                                 !s.encoder.timeEnd.enabled;
                                      }},
                             GoodCase{"EndAsClockTime",
                                      {"-end=1:02:03.04"},
                                      [](auto& s) {
                                          // 1:02:03.04 gives 1 h, 2 m, 3 s and 40 ms. The digits
                                          // after the dot are a fraction of a second, so .04 is 40
                                          // ms, not 4.
                                          return s.encoder.timeEnd == TimeRangePoint{true, 1, 2, 3, 40};
                                      }},
                             GoodCase{"EndOff",
                                      {"-end=3", "-end=off"},
                                      [](auto& s) { return !s.encoder.timeEnd.enabled; }},
                             GoodCase{"SplitChaptersOff",
                                      {"-splitchapters=no"},
                                      [](auto& s) { return !s.splitChapters; }},
                             GoodCase{"OutDirMode",
                                      {"-outdirmode=music"},
                                      [](auto& s) { return s.output.outDirMode == kOutDirMusic; }},
                             GoodCase{"CustomDirSelectsCustom",
                                      {"-customdir=/tmp/out/"},
                                      [](auto& s) {
                                          // A custom folder also selects kOutDirCustom, and its
                                          // trailing slash is dropped.
                                          return s.output.outDirMode == kOutDirCustom &&
                                                 s.output.outDir == "/tmp/out";
                                      }},
                             GoodCase{"KeepTreeOn",
                                      {"-keeptree=ON"},
                                      [](auto& s) {
                                          // Keeping the tree leaves outDirMode at
                                          // kOutDirSameAsInput.
                                          return s.output.keepFolderTree &&
                                                 s.output.outDirMode == kOutDirSameAsInput;
                                      }},
                             GoodCase{"KeepTreeOff",
                                      {"-keeptree=on", "-keeptree=no"},
                                      [](auto& s) { return !s.output.keepFolderTree; }},
                             GoodCase{"TagFieldKeepsQuotesAndBlanksAndGoesOverTheCopiedTags",
                                      {"-title= \"Live\" at <FILE_NAME> "},
                                      [](auto& s) {
                                          // A tag value is kept exactly, quotes and blanks
                                          // included. Giving it leaves the mode at
                                          // kTagCopyFromSource and sets only the title's override
                                          // bit, so the value goes over the copied one.
                                          return s.tags.title == " \"Live\" at <FILE_NAME> " &&
                                                 s.tags.tagMode == kTagCopyFromSource &&
                                                 s.tags.overrides == toTitle;
                                      }},
                             GoodCase{"CoverGoesOverTheCopiedTags",
                                      {"-tags=copy", "-cover=c.png"},
                                      [](auto& s) {
                                          // -cover works the same way and sets only toCover.
                                          return s.tags.tagMode == kTagCopyFromSource &&
                                                 s.tags.overrides == toCover;
                                      }},
                             GoodCase{"TagFieldsKeepAnExplicitMode",
                                      {"-tags=none", "-artist=Band"},
                                      [](auto& s) {
                                          // With -tags=none given explicitly, the field is still
                                          // stored but the mode stays kTagNoMetadata.
                                          return s.tags.artist == "Band" && s.tags.tagMode == kTagNoMetadata;
                                      }},
                             GoodCase{"TrackNumbersTurnAutoNumberingOff",
                                      {"-trackno=3", "-tracks=12"},
                                      [](auto& s) {
                                          // Giving a track number or a track count turns automatic
                                          // numbering off.
                                          return s.tags.trackNo == "3" && s.tags.trackCount == "12" &&
                                                 !s.tags.autoNumbering;
                                      }},
                             GoodCase{"AutoNumberGivenWins",
                                      {"-trackno=3", "-autonumber=on"},
                                      [](auto& s) { return s.tags.autoNumbering; }},
                             GoodCase{"EveryTagField",
                                      {"-album=A", "-year=1999", "-genre=Audiobook", "-comment=c",
                                       "-encoderinfo=off"},
                                      [](auto& s) {
                                          // Each tag field given adds its own override bit, and
                                          // -encoderinfo=off clears addEncoderInfo.
                                          return s.tags.album == "A" && s.tags.year == "1999" &&
                                                 s.tags.genre == "Audiobook" && s.tags.comment == "c" &&
                                                 !s.tags.addEncoderInfo &&
                                                 s.tags.tagMode == kTagCopyFromSource &&
                                                 s.tags.overrides == (toAlbum | toYear | toGenre | toComment);
                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each bad value must give exactly one error that begins with the parameter as written and names
// what the option accepts. It must also leave the encoder settings at their defaults.
TEST(SettingOptions, BadValuesNameTheParameterAndWhatItAccepts)
{
    const struct
    {
        const char* param;
        const char* says;
    } cases[] = {
        {"-format=wma", "-format=wma: -format accepts mp3|wav|copy|opus|aac|flac|vorbis|alac|aiff"},
        {"-flaclevel=9", "-flaclevel=9: -flaclevel accepts 0-8"},
        {"-opusbitrate=5", "accepts 6-510"},
        {"-vorbisquality=11", "accepts -1-10"},
        {"-bitrate=100", "-bitrate=100: -bitrate accepts auto|8|16|"},
        {"-bitratemode=vbr2", "accepts cbr|abr|vbr"},
        {"-preset=v10", "accepts insane|v0|"},
        {"-sampling=44000", "-sampling accepts auto|8000|"},
        {"-channels=3", "accepts auto|1|2|mono|stereo"},
        {"-volume=0", "accepts 1-300"},
        {"-volume=301", "accepts 1-300"},
        {"-audiotrack=0", "accepts auto|1-98"},
        {"-start=1:60", "-start accepts SECONDS|M:SS|H:MM:SS[.mmm]|off"},
        {"-end=11:00:00", "-end accepts"},
        {"-end=1.2345", "-end accepts"},
        {"-splitchapters=maybe", "accepts on|off"},
        {"-loudness=loud", "-loudness accepts off|normalize|replaygain"},
        {"-lufs=-3", "-lufs=-3: -lufs accepts -70..-5"},
        {"-lufs=quiet", "-lufs accepts -70..-5"},
        {"-truepeak=0.5", "-truepeak accepts -9..0"},
        {"-albumgain=yes please", "accepts on|off"},
        {"-outdirmode=home", "accepts same|desktop|music|documents|custom"},
        {"-customdir=", "-customdir accepts FOLDER"},
        {"-keeptree=tree", "-keeptree accepts on|off"},
        {"-tags=some", "accepts copy|add|none"},
        {"-trackno=3/12", "-trackno accepts NUMBER"},
        {"-downmix=loud", "-downmix accepts default|itu"},
        {"-tracklang=pol,polish", "-tracklang accepts LANG[,LANG...]|none"},
        {"-cueencoding=no-such-page", "-cueencoding accepts CODEPAGE|system"},
    };
    // Among the values refused are 60 seconds in M:SS, four digits after the dot in -end, track 0,
    // a target above -5 LUFS, a true peak above 0 and a track number written as 3/12.
    for (const auto& c : cases) {
        SettingOptions options;
        // Take still returns true for a bad value, because the option is its own; the problem is
        // reported through Errors instead.
        EXPECT_TRUE(options.Take(c.param)) << c.param;
        ASSERT_EQ(options.Errors().size(), 1) << c.param;
        EXPECT_TRUE(options.Errors().front().startsWith(c.param)) << options.Errors().front().toStdString();
        EXPECT_TRUE(options.Errors().front().contains(c.says)) << options.Errors().front().toStdString();
        RunSettings s;
        options.ApplyTo(s);
        // Only the encoder part is compared with a default RunSettings.
        EXPECT_EQ(s.encoder, RunSettings{}.encoder) << c.param << ": a bad value changed a setting";
    }
}

TEST(SettingOptions, OtherParametersAreLeftAlone)
{
    SettingOptions options;
    for (const char* p : {"-outdir=/x", "-profile=a", "-formatx=mp3", "title=x", "file.flv", "-format"})
        EXPECT_FALSE(options.Take(p)) << p;
    EXPECT_TRUE(options.IsEmpty());
}

TEST(SettingOptions, ApplyingTwiceGivesTheSameSettings)
{
    // Applying the same options twice must give what applying once gave, including options such as
    // -trackno and -customdir that also change other fields.
    SettingOptions options;
    for (const char* p : {"-preset=v4", "-title=T", "-trackno=2", "-customdir=/o", "-start=5"})
        options.Take(p);
    RunSettings once;
    options.ApplyTo(once);
    RunSettings twice = once;
    options.ApplyTo(twice);
    EXPECT_EQ(twice.encoder, once.encoder);
    EXPECT_EQ(twice.tags, once.tags);
    EXPECT_EQ(twice.output, once.output);
}
