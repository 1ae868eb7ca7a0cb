// The encoder panel as a value: output format, LAME mode and preset, audio texts, volume, track, range.
#include "job/EncoderSettings.h"

void SetDefaultParams(EncoderSettings& settings, const QString& autoText)
{
    // autoText is both remembered and stored as the bitrate, sampling and channel value, so those
    // three fields read as Auto; IsAutoText recognises it later.
    settings.autoText = autoText;
    settings.audioBitrate = autoText;
    settings.audioSampling = autoText;
    settings.audioChannels = autoText;
    settings.bitrateMode = bmCbr;
    settings.lamePreset = kDefaultLamePreset;
    settings.volume = kDefaultVolume;
    settings.outputFormat = kOutputFormatMp3;
    // 0 means Auto; with trackLanguages cleared below, PreferredAudioTrack returns 0 and Auto
    // stays in place.
    settings.audioTrackNo = 0;
    settings.afterConversion = acDoNothing;
    settings.timeStart = {};
    settings.timeEnd = {};
    settings.opusBitrate = kDefaultOpusBitrate;
    settings.aacBitrate = kDefaultAacBitrate;
    settings.flacLevel = kDefaultFlacLevel;
    settings.vorbisQuality = kDefaultVorbisQuality;
    settings.loudness = kLoudnessOff;
    settings.loudnessTarget = kDefaultLoudnessTarget;
    settings.truePeak = kDefaultTruePeak;
    settings.albumGain = false;
    settings.downmix = kDownmixDefault;
    settings.trackLanguages.clear();
}

bool IsAutoText(const QString& text, const QString& autoText)
{
    // Only text is trimmed; both sides are upper-cased, so " auto " matches "Auto".
    return text.trimmed().toUpper() == autoText.toUpper();
}

QStringList DownmixWords()
{
    return {QStringLiteral("default"), QStringLiteral("itu")};
}

QStringList AudioBitrateItems()
{
    // Bitrate choices as item texts, lowest first.
    return {"8",  "16",  "24",  "32",  "40",  "48",  "56",  "64", "80",
            "96", "112", "128", "160", "192", "224", "256", "320"};
}

QStringList AudioSamplingItems()
{
    // Sample rates in Hz as item texts, lowest first.
    return {"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"};
}

QStringList AudioChannelsItems()
{
    // Each item starts with its channel count, followed by a name.
    return {"1 - Mono", "2 - Stereo"};
}

QStringList LamePresetItems()
{
    // Eleven presets: the 320 kbit/s CBR item, then -V 0 through -V 9 with their bitrate ranges.
    return {"320 kbit/s CBR - Insane", "-V 0 : 220-260 kbit/s - Extreme",
            "-V 1 : 190-250 kbit/s",   "-V 2 : 170-210 kbit/s - Standard",
            "-V 3 : 150-195 kbit/s",   "-V 4 : 140-185 kbit/s - Medium",
            "-V 5 : 120-150 kbit/s",   "-V 6 : 100-130 kbit/s",
            "-V 7 :  80-120 kbit/s",   "-V 8 :  70-105 kbit/s",
            "-V 9 :  45-85 kbit/s"};
}
