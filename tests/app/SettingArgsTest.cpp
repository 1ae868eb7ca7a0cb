// The settings written back as parameters give the same settings again on a host whose own settings
// are anything else: the job file's lines depend on it.
#include "app/SettingArgs.h"

#include "app/SettingOptions.h"

#include <gtest/gtest.h>

namespace {

// What the parameters make of the given start settings.
RunSettings Applied(const QStringList& args, RunSettings start)
{
    // Every argument must be taken and none may raise an error; the options are then applied over
    // start, which is passed by value.
    SettingOptions options;
    for (const QString& arg : args)
        EXPECT_TRUE(options.Take(arg)) << arg.toStdString();
    EXPECT_TRUE(options.Errors().isEmpty()) << options.Errors().join(QChar('\n')).toStdString();
    options.ApplyTo(start);
    return start;
}

// A second set of values, used both as the wanted settings and as the host, so each field must be
// written out even where the host already holds something else.
RunSettings Unusual()
{
    RunSettings s;
    EncoderSettings& e = s.encoder;
    e.outputFormat = kOutputFormatFlac;
    e.bitrateMode = bmAbr;
    e.lamePreset = 0;
    e.audioBitrate = QStringLiteral("160");
    e.audioSampling = QStringLiteral("22050");
    e.audioChannels = AudioChannelsItems().at(0);
    e.volume = 150;
    e.opusBitrate = 64;
    e.aacBitrate = 96;
    e.flacLevel = 8;
    // -1 is the lowest value that -vorbisquality accepts.
    e.vorbisQuality = -1;
    e.loudness = kLoudnessNormalize;
    // Fractional values that EXPECT_EQ compares exactly, so the written text must reproduce the
    // double.
    e.loudnessTarget = -23.25;
    e.truePeak = -0.1;
    e.audioTrackNo = 2;
    e.downmix = kDownmixItu;
    e.trackLanguages = {QStringLiteral("pol"), QStringLiteral("eng")};
    s.cueEncoding = QStringLiteral("windows-1250");
    // The fields are enabled, hours, minutes, seconds and milliseconds: 1 m 2.345 s here, and one
    // hour and 5 ms for the end.
    e.timeStart = {true, 0, 1, 2, 345};
    e.timeEnd = {true, 1, 0, 0, 5};
    s.splitChapters = false;
    s.tags.tagMode = kTagCopyFromSource;
    // An apostrophe, angle brackets and a dollar sign must pass through the arguments unchanged;
    // toTitle makes the final check compare the title.
    s.tags.title = QStringLiteral("It's <FILE_NAME> $x");
    s.tags.overrides = toTitle;
    s.tags.autoNumbering = false;
    s.tags.addEncoderInfo = false;
    s.tags.mp3TagsToWrite = mttwID3v2;
    s.tags.aacTagsToWrite = atteBoth;
    return s;
}

} // namespace

TEST(SettingArgs, GiveTheSameSettingsOverOtherOnes)
{
    // Both wanted sets are written out and applied over both hosts, four pairs in all.
    for (const RunSettings& wanted : {RunSettings{}, Unusual()}) {
        const QStringList args = SettingArgs(wanted, wanted.encoder.autoText);
        for (const RunSettings& host : {RunSettings{}, Unusual()}) {
            const RunSettings got = Applied(args, host);
            const EncoderSettings &g = got.encoder, &w = wanted.encoder;
            EXPECT_EQ(g.outputFormat, w.outputFormat);
            EXPECT_EQ(g.bitrateMode, w.bitrateMode);
            EXPECT_EQ(g.lamePreset, w.lamePreset);
            EXPECT_EQ(g.audioBitrate, w.audioBitrate);
            EXPECT_EQ(g.audioSampling, w.audioSampling);
            EXPECT_EQ(g.audioChannels, w.audioChannels);
            EXPECT_EQ(g.volume, w.volume);
            EXPECT_EQ(g.audioTrackNo, w.audioTrackNo);
            EXPECT_EQ(g.downmix, w.downmix);
            EXPECT_EQ(g.trackLanguages, w.trackLanguages);
            EXPECT_EQ(got.cueEncoding, wanted.cueEncoding);
            EXPECT_EQ(g.opusBitrate, w.opusBitrate);
            EXPECT_EQ(g.aacBitrate, w.aacBitrate);
            EXPECT_EQ(g.flacLevel, w.flacLevel);
            EXPECT_EQ(g.vorbisQuality, w.vorbisQuality);
            // An end of the range that is off keeps whatever numbers it had: they are never used.
            EXPECT_EQ(g.timeStart.enabled, w.timeStart.enabled);
            EXPECT_EQ(g.timeEnd.enabled, w.timeEnd.enabled);
            if (w.timeStart.enabled)
                EXPECT_EQ(g.timeStart, w.timeStart);
            if (w.timeEnd.enabled)
                EXPECT_EQ(g.timeEnd, w.timeEnd);
            EXPECT_EQ(g.loudness, w.loudness);
            EXPECT_EQ(g.loudnessTarget, w.loudnessTarget);
            EXPECT_EQ(g.truePeak, w.truePeak);
            // Neither set changes albumGain, so it is compared at its initial value.
            EXPECT_EQ(g.albumGain, w.albumGain);
            EXPECT_EQ(got.splitChapters, wanted.splitChapters);
            EXPECT_EQ(got.tags.tagMode, wanted.tags.tagMode);
            EXPECT_EQ(got.tags.autoNumbering, wanted.tags.autoNumbering);
            EXPECT_EQ(got.tags.addEncoderInfo, wanted.tags.addEncoderInfo);
            EXPECT_EQ(got.tags.mp3TagsToWrite, wanted.tags.mp3TagsToWrite);
            EXPECT_EQ(got.tags.aacTagsToWrite, wanted.tags.aacTagsToWrite);
            // The title is compared only when its override bit is set in the wanted settings.
            if (wanted.tags.overrides & toTitle)
                EXPECT_EQ(got.tags.title, wanted.tags.title);
        }
    }
}

// In add mode every tag field is written, empty ones included, so an album left on the host is
// cleared.
TEST(SettingArgs, AddModeGivesEveryTagFieldEvenEmptyOnes)
{
    RunSettings wanted;
    wanted.tags.tagMode = kTagAddCustom;
    wanted.tags.artist = QStringLiteral("Ärtist");
    wanted.tags.trackNo = QStringLiteral("7");
    RunSettings host;
    host.tags.album = QStringLiteral("stale album of the host");
    const RunSettings got = Applied(SettingArgs(wanted, wanted.encoder.autoText), host);
    EXPECT_EQ(got.tags.artist, wanted.tags.artist);
    EXPECT_EQ(got.tags.trackNo, wanted.tags.trackNo);
    EXPECT_TRUE(got.tags.album.isEmpty());
}
