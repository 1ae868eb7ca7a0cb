// The encoder panel as a value: output format, LAME mode and preset, audio texts, volume, track, range.
#pragma once

#include "job/OutputFormats.h"
#include "params/Types.h"

#include <QString>
#include <QStringList>

/// What happens once a conversion ended without errors: nothing, the program closes, the machine
/// powers off.
enum TAfterConversion : int { acDoNothing = 0, acCloseApplication = 1, acCloseWindows = 2 };

/// Loudness: left alone, the audio normalised to a target, or ReplayGain tags that tell players
/// the gain while the audio stays as encoded.
enum TLoudnessMode : int { kLoudnessOff = 0, kLoudnessNormalize = 1, kLoudnessReplayGain = 2 };

/// How more channels than the output takes become stereo: ffmpeg's own matrix (scaled down so no sum
/// can clip, some 8 LU quieter for 5.1), or ITU-R BS.775's coefficients with a measured clip guard.
enum TDownmix : int { kDownmixDefault = 0, kDownmixItu = 1 };

inline constexpr int kDefaultLamePreset = 3;
inline constexpr int kDefaultVolume = 100;
inline constexpr int kMinVolume = 1;
inline constexpr int kMaxVolume = 300;
inline constexpr int kDefaultOpusBitrate = 128; // kbit/s, VBR
inline constexpr int kMinOpusBitrate = 6;
inline constexpr int kMaxOpusBitrate = 510;
inline constexpr int kDefaultAacBitrate = 192; // kbit/s
inline constexpr int kMinAacBitrate = 16;
inline constexpr int kMaxAacBitrate = 512;
inline constexpr int kDefaultFlacLevel = 5;
inline constexpr int kMinFlacLevel = 0;
inline constexpr int kMaxFlacLevel = 8;
inline constexpr int kDefaultVorbisQuality = 5;
inline constexpr int kMinVorbisQuality = -1;
inline constexpr int kMaxVorbisQuality = 10;
// The ranges ffmpeg's loudnorm filter takes for its target and its true-peak ceiling.
inline constexpr double kDefaultLoudnessTarget = -16; // LUFS
inline constexpr double kMinLoudnessTarget = -70;
inline constexpr double kMaxLoudnessTarget = -5;
inline constexpr double kDefaultTruePeak = -1.5; // dBTP
inline constexpr double kMinTruePeak = -9;
inline constexpr double kMaxTruePeak = 0;

/// One end of the time range: its check box and the four values.
struct TimeRangePoint
{
    bool enabled = false;
    int hours = 0;   // 0-10
    int minutes = 0; // 0-60
    int seconds = 0; // 0-60
    int ms = 0;      // 0-999

    int TotalMs() const { return ms + 60000 * minutes + 3600000 * hours + 1000 * seconds; }
    bool operator==(const TimeRangePoint&) const = default;
};

/// What the Audio and Additional panels hold, whether or not a control is enabled. The window,
/// the profiles and the command line fill it; the argument builder only reads it.
struct EncoderSettings
{
    TOutputFormat outputFormat = kOutputFormatMp3;  // cbOutputFormat
    TMP3BitrateMode bitrateMode = bmCbr;            // cbBitrateMode
    int lamePreset = kDefaultLamePreset;            // cbPresets, 0-10
    QString audioBitrate = QStringLiteral("Auto");  // cbAudioBitrate text, kbit/s or Auto
    QString audioSampling = QStringLiteral("Auto"); // cbAudioSampling text, Hz or Auto
    QString audioChannels = QStringLiteral("Auto"); // cbAudioChannels text ("2 - Stereo") or Auto
    int volume = kDefaultVolume;                    // tbAudioVolume, percent
    int audioTrackNo = 0;                           // cbAudioTrackNo: 0 Auto, k = k-th audio stream
    TimeRangePoint timeStart;                       // chTimeStart + udTimeStart*
    TimeRangePoint timeEnd;                         // chTimeEnd + udTimeEnd*
    TAfterConversion afterConversion = acDoNothing; // cbAfterConversion
    int opusBitrate = kDefaultOpusBitrate;          // Opus, kbit/s
    int aacBitrate = kDefaultAacBitrate;            // AAC, kbit/s
    int flacLevel = kDefaultFlacLevel;              // FLAC compression level
    int vorbisQuality = kDefaultVorbisQuality;      // Ogg Vorbis quality
    TLoudnessMode loudness = kLoudnessOff;          // off, normalise, ReplayGain tags
    double loudnessTarget = kDefaultLoudnessTarget; // normalise: integrated loudness, LUFS
    double truePeak = kDefaultTruePeak;             // normalise: ceiling, dBTP
    bool albumGain = false;                         // one gain for all checked rows
    TDownmix downmix = kDownmixDefault;             // how surround becomes stereo
    QStringList trackLanguages;                     // preferred audio languages, in order (empty: none)
    /// The language's Auto text that the lists show as their first item.
    QString autoText = QStringLiteral("Auto");

    bool operator==(const EncoderSettings&) const = default;
};

/// The defaults of the encoder panel (the metadata, output folder and overwrite settings are not
/// part of it). The three list texts become the given Auto text.
void SetDefaultParams(EncoderSettings& settings, const QString& autoText);
/// A list text counts as Auto when, trimmed and upper-cased, it equals the upper-cased Auto text.
bool IsAutoText(const QString& text, const QString& autoText);

/// Items of the fixed lists after their Auto item (the window puts the Auto text first).
QStringList AudioBitrateItems();
QStringList AudioSamplingItems();
QStringList AudioChannelsItems();
/// The downmix choice's words on the command line and in profiles, in its value order.
QStringList DownmixWords();
/// The eleven LAME preset texts (not translated).
QStringList LamePresetItems();
