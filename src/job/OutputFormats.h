// The output formats as one table: each format's words, label, codec, extension, setting and rules.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

struct EncoderSettings;
struct TMainModuleStrings;
struct TVideoFileInfo;

/// The output format box: MP3, WAV, or the source's audio stream copied as it is; then the formats
/// added after those three. The numbers are stored (settings file, row plans): a new format takes the
/// next one, the numbers of the others stay.
enum TOutputFormat : int {
    kOutputFormatMp3 = 0,
    kOutputFormatWav = 1,
    kOutputFormatExtract = 2,
    kOutputFormatOpus = 3,
    kOutputFormatAac = 4,
    kOutputFormatFlac = 5,
    kOutputFormatVorbis = 6,
    kOutputFormatAlac = 7,
    kOutputFormatAiff = 8,
};
inline constexpr int kOutputFormatCount = 9;

/// How the format's quality is chosen: LAME's modes and presets (the MP3 rows of the panel), one
/// number of the format's own, or nothing to choose.
enum class QualityKind { None, Lame, Number };
/// The sample format the output gets: the encoder's own, the source's (lossless encoders and stream
/// copies keep it), or one of two codecs by the source's depth (16 bits, or 24 for a lossless source
/// of more than 16 bits).
enum class SampleFormatRule { Encoder, Source, SourceDepth };
/// The tag kinds written into the output: none (the tag step does not run), MP3's chosen ID3 kinds,
/// the chosen kinds of AAC files, or the container's own kind.
enum class FormatTags { None, Mp3Kinds, AacKinds, Container };
/// How a loudness gain is told to players: ReplayGain tags, or Opus's R128 gains.
enum class GainTags { ReplayGain, R128 };

/// A format's own number setting: where it is kept, what it is called, its range, and the ffmpeg
/// option it becomes (option, value, unit: " -b:a 128k").
struct FormatQuality
{
    int EncoderSettings::*field;
    QString TMainModuleStrings::*caption;
    int minimum;
    int maximum;
    int defaultValue;
    const char* option;
    const char* unit;
    const char* profileKey; // its key in [AUDIO] of a profile
    bool perStereoPair;     // a bitrate for stereo, which more channels share out (surroundBitrate)
};

/// One output format.
struct OutputFormatRow
{
    TOutputFormat format;
    const char* word;                   // on the command line (-format=)
    const char* storedWord;             // in profiles
    const char* name;                   // the format box's item where it is a name no language changes
    QString TMainModuleStrings::*label; // else the item's language text
    const char* codec;                  // ffmpeg's encoder; empty: the container's default; "copy"
    const char* wideCodec;              // SourceDepth: the encoder for a source wider than 16 bits
    const char* extension;              // without dot; empty: the copied stream's
    QualityKind qualityKind;            // LAME, a number (quality), or nothing
    const FormatQuality* quality;       // QualityKind::Number
    QString TMainModuleStrings::*note;  // shown beside the setting (null: none)
    const char* muxerOptions;           // after the quality options (empty: none)
    int fixedRate;                      // Hz the output is always written at (0: the chosen rate)
    const char* layoutFilter;           // turns layouts the encoder refuses into ones it takes
    const char* downmixFilter;          // normalising: the layouts ffmpeg would pick for the encoder
    SampleFormatRule sampleFormat;
    FormatTags tags;
    GainTags gainTags;
    bool normalizable; // the audio can be normalised (it is encoded, not copied)
    bool replayGain;   // the output keeps ReplayGain tags
    bool cover;        // the output keeps a cover picture
    bool lossless;
    double peakMarginDb; // normalising aims this far under the true-peak ceiling (lossy encoders)
};

/// Every format, in value order.
std::span<const OutputFormatRow> OutputFormatRows();
/// The format's row; an unknown value reads as MP3.
const OutputFormatRow& FormatRow(TOutputFormat format);
/// The row of a command-line word (any case), null for none.
const OutputFormatRow* FormatRowForWord(const QString& word);
/// The row of a stored word (any case, blanks around ignored), null for none.
const OutputFormatRow* FormatRowForStoredWord(const QString& word);
/// The first row writing files with this extension (with or without dot, any case), null for none.
const OutputFormatRow* FormatRowForExt(const QString& ext);

/// The command-line words, in value order.
QStringList FormatWords();
/// The format box's items, in value order, in the language of the texts.
QStringList FormatLabels(const TMainModuleStrings& texts);
/// The format copies the source's audio stream as it is.
bool CopiesStream(const OutputFormatRow& row);
/// The encoder the row runs for the chosen audio track of the file ("pcm_s24be" for a 24-bit PCM or
/// lossless source of a SourceDepth format).
QString FormatCodec(const OutputFormatRow& row, const TVideoFileInfo& info, int audioTrackNo);
/// The options of the format's own setting and its muxer, each with a leading blank ("" for none).
/// channels: what the encoder gets (0 unknown), for a bitrate given per stereo pair.
QString FormatOptions(const OutputFormatRow& row, const EncoderSettings& settings, int channels);
/// The bitrate of a stereo bitrate setting for more channels, laid out as Opus's surround mapping
/// does (5.1: two coupled pairs, centre and LFE alone): 3/4 of it per coupled pair, 1/2 per lone
/// channel; mono and stereo keep it (128 for 5.1: 2 x 96 + 2 x 64 = 320).
int SurroundBitrate(int stereoBitrate, int channels);
