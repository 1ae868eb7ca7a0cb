// Profile files: what is written, how every key is read back, and the fall-backs of bad values.
#include "profiles/Profile.h"
#include "TestFiles.h"
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts from SetDefaultParams with "Auto" as the text that automatic bitrate and sampling take.
EncoderSettings Defaults()
{
    EncoderSettings s;
    SetDefaultParams(s, "Auto");
    return s;
}

} // namespace

// An automatic bitrate is written as an empty but present key and automatic sampling as "0".
// Loading them gives "Auto" back over 128 and 44100. The [MAIN] name and version are written too.
TEST(Profile, AutoBitrateAndSamplingAreStoredEmptyAndZeroAndComeBackAsAuto)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("auto.ini");
    EncoderSettings s = Defaults();
    ASSERT_TRUE(SaveProfile(path, s));
    const IniFile ini = IniFile::Load(path);
    EXPECT_TRUE(ini.HasKey("AUDIO", "AudioBitrate"));
    EXPECT_EQ(ini.ReadString("AUDIO", "AudioBitrate", "x"), "");
    EXPECT_EQ(ini.ReadString("AUDIO", "AudioSampling"), "0");
    EXPECT_EQ(ini.ReadString("MAIN", "AppName"), "Vorcasta");
    EXPECT_EQ(ini.ReadString("MAIN", "AppVer"), "1.3");

    EncoderSettings back = Defaults();
    back.audioBitrate = "128";
    back.audioSampling = "44100";
    ASSERT_TRUE(LoadProfile(path, back));
    EXPECT_EQ(back.audioBitrate, "Auto");
    EXPECT_EQ(back.audioSampling, "Auto");
}

// Each field is set away from its default, and the text forms written for the enumerations, the
// language list and the target are checked in the file.
TEST(Profile, EveryValueSurvivesASaveAndALoad)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("full.ini");
    EncoderSettings s = Defaults();
    s.outputFormat = kOutputFormatExtract;
    s.bitrateMode = bmAbr;
    s.lamePreset = 7;
    s.audioBitrate = " 192 ";
    s.audioSampling = "22050";
    s.audioChannels = "1 - Mono";
    s.volume = 250;
    s.timeStart = {true, 1, 2, 3, 456};
    s.timeEnd = {false, 10, 60, 60, 999};
    s.loudness = kLoudnessNormalize;
    s.loudnessTarget = -23.5;
    s.truePeak = -2;
    s.albumGain = true;
    s.downmix = kDownmixItu;
    s.trackLanguages = {"pol", "eng"};
    ASSERT_TRUE(SaveProfile(path, s));
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "Loudness"), "normalize");
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "Downmix"), "itu");
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "TrackLanguages"), "pol,eng");
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "LoudnessTarget"), "-23.5");
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "OutputFormat"), "extract");
    // The spaces around " 192 " are trimmed when saved, so the expected value is adjusted before
    // the full comparison.
    EXPECT_EQ(IniFile::Load(path).ReadString("AUDIO", "AudioBitrate"), "192");

    EncoderSettings back = Defaults();
    ASSERT_TRUE(LoadProfile(path, back));
    s.audioBitrate = "192";
    EXPECT_EQ(back, s);
}

TEST(Profile, SavingKeepsOtherKeysOfTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("named.ini");
    // The file starts with keys the saver does not own, and Volume 10 stands to show the saver
    // overwrites its own keys.
    WriteText(path, "[MAIN]\nDisplayName=Podcast\\nMono\nSortIndex=0.5\n[AUDIO]\nVolume=10\n[OTHER]\nx=1\n");
    // Saving rewrites the settings keys, so Volume becomes 100. It keeps DisplayName with its
    // escape unexpanded, SortIndex and the unknown section.
    ASSERT_TRUE(SaveProfile(path, Defaults()));
    const IniFile ini = IniFile::Load(path);
    EXPECT_EQ(ini.ReadString("MAIN", "DisplayName"), "Podcast\\nMono");
    EXPECT_EQ(ini.ReadString("MAIN", "SortIndex"), "0.5");
    EXPECT_EQ(ini.ReadString("OTHER", "x"), "1");
    EXPECT_EQ(ini.ReadInteger("AUDIO", "Volume", 0), 100);
}

// audio is the [AUDIO] text, check tests the loaded settings, and what names the case in a
// failure.
struct LoadCase
{
    const char* audio; // [AUDIO] lines
    std::function<bool(const EncoderSettings&)> check;
    const char* what;
};

// Each case starts from the defaults with WAV and volume 77. So the MP3 result for a missing
// format key shows that key is reset, while "abc" keeping 77 shows the volume is not. A volume
// over 300 is capped, an Opus bitrate of 900 gives 128, and channels outside the list become empty
// rather than "Auto".
TEST(Profile, ReadingFallsBackForValuesOutsideTheLists)
{
    const std::vector<LoadCase> cases{
        {"AudioBitrate=100", [](auto& s) { return s.audioBitrate == "Auto"; }, "bitrate not in list"},
        {"AudioBitrate=fast", [](auto& s) { return s.audioBitrate == "Auto"; }, "bitrate not a number"},
        {"AudioBitrate=320", [](auto& s) { return s.audioBitrate == "320"; }, "bitrate in list"},
        {"AudioSampling=0", [](auto& s) { return s.audioSampling == "Auto"; }, "sampling 0"},
        {"AudioSampling=48000", [](auto& s) { return s.audioSampling == "48000"; }, "sampling in list"},
        {"AudioSampling=44000", [](auto& s) { return s.audioSampling == "Auto"; }, "sampling not in list"},
        {"OutputFormat= wAv ", [](auto& s) { return s.outputFormat == kOutputFormatWav; }, "WAV any case"},
        {"OutputFormat=Extract", [](auto& s) { return s.outputFormat == kOutputFormatExtract; }, "extract"},
        {"OutputFormat=WMA", [](auto& s) { return s.outputFormat == kOutputFormatMp3; }, "unknown format"},
        {"OutputFormat=flac\nFlacLevel=8",
         [](auto& s) { return s.outputFormat == kOutputFormatFlac && s.flacLevel == 8; },
         "an added format with its level"},
        {"OutputFormat=Opus\nOpusBitrate=900",
         [](auto& s) { return s.outputFormat == kOutputFormatOpus && s.opusBitrate == 128; },
         "an Opus bitrate out of range is the default"},
        {"Volume=55", [](auto& s) { return s.outputFormat == kOutputFormatMp3; }, "format key missing"},
        {"AudioBitrateMode=7", [](auto& s) { return s.bitrateMode == 2; }, "mode outside list"},
        {"AudioBitrateMode=-1", [](auto& s) { return s.bitrateMode == 2; }, "negative mode"},
        {"LamePreset=20", [](auto& s) { return s.lamePreset == 3; }, "preset outside list"},
        {"LamePreset=10", [](auto& s) { return s.lamePreset == 10; }, "last preset"},
        {"AudioChannels=2", [](auto& s) { return s.audioChannels == "2 - Stereo"; }, "stereo"},
        {"AudioChannels=0", [](auto& s) { return s.audioChannels == "Auto"; }, "channels auto"},
        {"AudioChannels=5", [](auto& s) { return s.audioChannels.isEmpty(); }, "channels outside list"},
        {"Volume=500", [](auto& s) { return s.volume == 300; }, "volume above 300"},
        {"Volume=-5", [](auto& s) { return s.volume == kMinVolume; }, "negative volume"},
        {"Volume=abc", [](auto& s) { return s.volume == 77; }, "volume not a number keeps current"},
        {"Loudness=ReplayGain\nAlbumGain=1",
         [](auto& s) { return s.loudness == kLoudnessReplayGain && s.albumGain; },
         "replaygain with album gain"},
        {"Loudness=louder", [](auto& s) { return s.loudness == kLoudnessOff; }, "unknown loudness is off"},
        {"LoudnessTarget=-4\nTruePeak=x",
         [](auto& s) { return s.loudnessTarget == kDefaultLoudnessTarget && s.truePeak == kDefaultTruePeak; },
         "target and ceiling out of range keep the current values"},
    };
    QTemporaryDir tmp;
    const QString path = tmp.filePath("case.ini");
    for (const LoadCase& c : cases) {
        // The same file is rewritten for each case.
        WriteText(path, QString("[AUDIO]\n") + c.audio + "\n");
        EncoderSettings s = Defaults();
        s.outputFormat = kOutputFormatWav;
        s.volume = 77;
        ASSERT_TRUE(LoadProfile(path, s));
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

TEST(Profile, MissingKeysKeepTheCurrentValues)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("sparse.ini");
    // Only the end time is present: TimeEnd=1 enables it and 75 seconds is clamped to 60. Every
    // other field keeps its value, and another program's AppName does not stop the load.
    WriteText(path, "[MAIN]\nAppName=Other\n[ADDITIONAL]\nTimeEndS=75\nTimeEnd=1\n");
    EncoderSettings s = Defaults();
    s.audioBitrate = "256";
    s.audioSampling = "32000";
    s.audioChannels = "2 - Stereo";
    s.bitrateMode = bmAbr;
    s.lamePreset = 9;
    s.timeStart = {true, 0, 1, 2, 3};
    EncoderSettings expected = s;
    expected.timeEnd.enabled = true;
    expected.timeEnd.seconds = 60;     // clamped to the field's range
    ASSERT_TRUE(LoadProfile(path, s)); // AppName of another program: still loaded
    EXPECT_EQ(s, expected);
}

TEST(Profile, MissingFileChangesNothing)
{
    EncoderSettings s = Defaults();
    s.volume = 42;
    const EncoderSettings before = s;
    // LoadProfile returns false for a missing path and for a folder, and the comparison with the
    // copy shows nothing changed.
    EXPECT_FALSE(LoadProfile("/nonexistent/profile.ini", s));
    QTemporaryDir tmp;
    EXPECT_FALSE(LoadProfile(tmp.path(), s)); // a folder
    EXPECT_EQ(s, before);
}

TEST(Profile, UnwritablePlaceFailsAndLeavesTheOldFile)
{
    QTemporaryDir tmp;
    WriteText(tmp.filePath("file"), "x");
    // Saving fails when the parent is a plain file or when the target is a folder, and the folder
    // stays in place.
    EXPECT_FALSE(SaveProfile(tmp.filePath("file/p.ini"), Defaults()));
    ASSERT_TRUE(QDir(tmp.path()).mkdir("dir.ini"));
    EXPECT_FALSE(SaveProfile(tmp.filePath("dir.ini"), Defaults()));
    EXPECT_TRUE(QFileInfo(tmp.filePath("dir.ini")).isDir());
}
