// The ffmpeg job of one row: encoder settings and the analysed file turned into arguments.
#pragma once

#include "job/CommandLine.h"
#include "job/EncoderSettings.h"
#include "job/Loudness.h"
#include "lang/AppStrings.h"
#include "params/Types.h"

#include <QString>
#include <optional>

class ToolLocator;
struct TFileRow;
struct TVideoFileInfo;

/// Everything one build produces. OnePass is what ffmpeg runs (OnePass.Arguments());
/// Params_OnePass is the same command rendered as display text, byte for byte the classic string.
struct TEncodingParams
{
    QString AudioCodec; // "libmp3lame", empty for WAV, "copy" when extracting
    int AudioBitrate = -1;
    int AudioQuality = 0; // kept for the record; no step sets it
    int AudioSampling = -1;
    int AudioChannels = -1;
    int AudioVolume = kDefaultVolume;
    int AudioTrack = 0; // kept for the record; no step sets it
    TMP3BitrateMode MP3BitrateMode = bmCbr;
    int LamePreset = -1;
    QString ParamsAudio;          // audio arguments, or exactly "ERROR" for invalid settings
    QString AudioFilter;          // the "-af" filter chain when it must be one quoted argument, or empty
    QString ParamsAdditional;     // range arguments ("-t ...") or empty
    bool SettingsInvalid = false; // the settings give no arguments (ParamsAudio shows the marker)
    QString ParamsALL;
    QString ffmpeg; // resolved encoder path, empty when none was found
    QString ffplay; // resolved player path
    QString fIn;    // set by the caller before the build
    QString fOut;   // set by the caller before the build
    bool DisableSubtitles = false;
    CommandLine OnePass;    // the encoder's arguments
    QString Params_OnePass; // OnePass rendered for display
    CommandLine FFplay;     // the player's arguments
    QString ParamsFFplay;   // FFplay rendered for display
    QString ParamsPreviewEncoding;
    int StartOffsetMs = -1;
    int EndOffsetMs = -1;
    int DurationMs = -1;
    int StartOffsetQuickMs = -1;
    int StartOffsetSlowMs = -1;
    QString OutputExt;
    /// Normalising: the first pass's measurement, which OnePass applies as one gain. Without one OnePass
    /// normalises in one pass (a script, the command-line view) by loudnorm's dynamic mode.
    std::optional<TLoudnessMeasure> Loudness;
    CommandLine MeasurePass; // normalising or the ITU downmix: the first pass, which measures; else empty
    bool ItuDownmix = false; // surround becomes stereo by ITU-R BS.775, guarded by the measured true peak
    QString CutFilter;       // a CUE track's exact range as the first filter (atrim by samples), or empty
};

/// The marker ParamsAudio takes for settings that cannot be turned into arguments.
inline constexpr const char* kParamsError = "ERROR";
/// Seconds before the start that the input is entered quickly; the rest is decoded exactly.
inline constexpr int kSlowSeekSeconds = 40;

/// The true peak the guarded ITU downmix stays under, dBTP (less a lossy format's margin).
inline constexpr double kDownmixCeiling = -1;

/// "libmp3lame" for MP3, "copy" for extract mode, empty for WAV, the encoder of an added format.
QString GetAudioCodecStr(const EncoderSettings& settings);
/// "-map 0:<stream index>" of the chosen audio track when 1 <= track <= the file's audio streams.
QString GetMapParams(const EncoderSettings& settings, const TVideoFileInfo& currentFileInfo);
/// The audio arguments; fills the audio fields of ep. "ERROR" for an invalid bitrate or sampling
/// text (never in extract mode).
QString GetAudioParamsStr(TEncodingParams& ep, const EncoderSettings& settings,
                          const TVideoFileInfo& currentFileInfo);
/// Says which box holds a text that is not a number where one is needed (the bitrate, then the
/// sampling rate), or empty when both are usable. texts: the boxes' captions and the message.
QString InvalidNumberMessage(const EncoderSettings& settings, const TMainModuleStrings& texts);
/// The range arguments for the row (null: no row); fills StartOffsetMs, EndOffsetMs, DurationMs.
QString GetAdditionalParamsStr(TEncodingParams& ep, const EncoderSettings& settings, const TFileRow* row);
/// Output extension: "mp3", "wav", the added formats' ("opus", "m4a", "flac", "ogg"), or for extract mode the
/// chosen stream's codec extension, with the upper-case "WAV" marking a stream that no known container takes.
QString GetExt(const EncoderSettings& settings, const TVideoFileInfo& currentFileInfo, bool bIncludeDot);

/// Builds every argument field of ep for the row (null: no row) from fIn, fOut (set by the caller)
/// and the analysed file. Leaves ep.ffmpeg and ep.ffplay as they are.
void BuildEncodingParams(TEncodingParams& ep, const EncoderSettings& settings,
                         const TVideoFileInfo& currentFileInfo, const TFileRow* row);
/// As BuildEncodingParams, after looking ep.ffmpeg and ep.ffplay up afresh.
void GetEncodingParams(TEncodingParams& ep, const EncoderSettings& settings,
                       const TVideoFileInfo& currentFileInfo, const TFileRow* row, const ToolLocator& tools);

/// The ITU downmix's filter: BS.775's matrix to stereo (centre and surrounds at -3 dB, no LFE), in
/// floats and not scaled down, so that a sum over full scale survives until the guard's gain.
QString ItuDownmixFilter();
/// The gain the clip guard gives a downmix of that measured true peak: 0 dB, or as far down as the
/// peak must go to stay under kDownmixCeiling less the format's margin.
double DownmixGuardGain(const EncoderSettings& settings, const TLoudnessMeasure& measured);

/// Extract mode with the extension ".WAV" (exactly): the first "-c:a copy" leaves the encoder's
/// arguments, so ffmpeg writes its default WAV coding. True when it was removed.
/// True when the command for a file does not hang on ffmpeg's view of its streams (no stream copy,
/// whose extension is the stream's; no chosen track or preferred language, whose stream number it maps), so
/// that view can wait for the banner the encoder run prints.
bool CommandWaitsForNoStreams(const EncoderSettings& settings);

bool ApplyExtractFallback(TEncodingParams& ep, const EncoderSettings& settings, const QString& extWithDot);
