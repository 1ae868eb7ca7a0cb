// The output formats as one table: each format's words, label, codec, extension, setting and rules.
#include "job/OutputFormats.h"

#include "analysis/VideoFileInfo.h"
#include "job/EncoderSettings.h"
#include "lang/AppStrings.h"

#include <algorithm>
#include <array>

namespace {

// Opus's bitrate is the only quality marked per stereo pair, so FormatOptions scales it with the
// channel count through SurroundBitrate; the fields are, in order, the setting, caption, range,
// default, ffmpeg option, unit, profile key and that flag.
constexpr FormatQuality kOpusBitrate{&EncoderSettings::opusBitrate,
                                     &TMainModuleStrings::lblFormatBitrate,
                                     kMinOpusBitrate,
                                     kMaxOpusBitrate,
                                     kDefaultOpusBitrate,
                                     " -b:a ",
                                     "k",
                                     "OpusBitrate",
                                     true};
// AAC's bitrate goes to ffmpeg as set whatever the channel count: a setting of 192 gives " -b:a
// 192k".
constexpr FormatQuality kAacBitrate{&EncoderSettings::aacBitrate,
                                    &TMainModuleStrings::lblFormatBitrate,
                                    kMinAacBitrate,
                                    kMaxAacBitrate,
                                    kDefaultAacBitrate,
                                    " -b:a ",
                                    "k",
                                    "AacBitrate",
                                    false};
// The FLAC level has no unit: a level of 5 gives " -compression_level 5".
constexpr FormatQuality kFlacLevel{&EncoderSettings::flacLevel,
                                   &TMainModuleStrings::lblFlacLevel,
                                   kMinFlacLevel,
                                   kMaxFlacLevel,
                                   kDefaultFlacLevel,
                                   " -compression_level ",
                                   "",
                                   "FlacLevel",
                                   false};
// Vorbis quality is passed as ffmpeg's -q:a number, with no unit.
constexpr FormatQuality kVorbisQuality{&EncoderSettings::vorbisQuality,
                                       &TMainModuleStrings::lblVorbisQuality,
                                       kMinVorbisQuality,
                                       kMaxVorbisQuality,
                                       kDefaultVorbisQuality,
                                       " -q:a ",
                                       "",
                                       "VorbisQuality",
                                       false};

// Opus takes these channel layouts; the filter turns any other (5.1 with side channels, as AC-3
// carries it) into the nearest one instead of the encoder refusing the file.
constexpr const char* kOpusLayouts = "aformat=channel_layouts=7.1|6.1|5.1|5.0|quad|3.0|stereo|mono";
// LAME takes mono and stereo: ffmpeg would mix any other layout down after our filters; normalising
// mixes it down first, so that the loudness measured and set is the one encoded.
constexpr const char* kMp3Layouts = "aformat=channel_layouts=stereo|mono";
// A lossy encoder's peaks come out a little above those it was fed (Opus by 0.1-0.2 dB): its
// normalising aims this far under the true-peak ceiling.
constexpr double kLossyPeakMargin = 0.5; // dB

// clang-format off
constexpr std::array<OutputFormatRow, kOutputFormatCount> kRows = {{
    {.format = kOutputFormatMp3, .word = "mp3", .storedWord = "MP3", .name = "MP3 - MPEG-1 Layer 3",
     .label = nullptr, .codec = "libmp3lame", .wideCodec = nullptr, .extension = "mp3",
     .qualityKind = QualityKind::Lame, .quality = nullptr, .note = nullptr, .muxerOptions = "",
     .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = kMp3Layouts, .sampleFormat = SampleFormatRule::Encoder,
     .tags = FormatTags::Mp3Kinds, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = false, .peakMarginDb = kLossyPeakMargin},
    // ffmpeg's default for .wav: 16-bit PCM.
    {.format = kOutputFormatWav, .word = "wav", .storedWord = "WAV", .name = "WAV - Uncompressed audio",
     .label = nullptr, .codec = "", .wideCodec = nullptr, .extension = "wav",
     .qualityKind = QualityKind::None, .quality = nullptr, .note = nullptr, .muxerOptions = "",
     .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Encoder,
     .tags = FormatTags::None, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = false, .cover = false, .lossless = true, .peakMarginDb = 0},
    {.format = kOutputFormatExtract, .word = "copy", .storedWord = "extract", .name = "",
     .label = &TMainModuleStrings::ExtractAudioStream, .codec = "copy", .wideCodec = nullptr, .extension = "",
     .qualityKind = QualityKind::None, .quality = nullptr, .note = nullptr, .muxerOptions = "",
     .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Source,
     .tags = FormatTags::Container, .gainTags = GainTags::ReplayGain,
     .normalizable = false, .replayGain = true, .cover = true, .lossless = true, .peakMarginDb = 0},
    // Opus is always written at 48 kHz, the rate the format decodes to anyway.
    {.format = kOutputFormatOpus, .word = "opus", .storedWord = "Opus", .name = "Opus",
     .label = nullptr, .codec = "libopus", .wideCodec = nullptr, .extension = "opus",
     .qualityKind = QualityKind::Number, .quality = &kOpusBitrate, .note = &TMainModuleStrings::OpusRateNote,
     .muxerOptions = "", .fixedRate = 48000, .layoutFilter = kOpusLayouts, .downmixFilter = nullptr,
     .sampleFormat = SampleFormatRule::Encoder, .tags = FormatTags::Container, .gainTags = GainTags::R128,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = false, .peakMarginDb = kLossyPeakMargin},
    {.format = kOutputFormatAac, .word = "aac", .storedWord = "AAC", .name = "AAC (.m4a)",
     .label = nullptr, .codec = "aac", .wideCodec = nullptr, .extension = "m4a",
     .qualityKind = QualityKind::Number, .quality = &kAacBitrate, .note = nullptr, .muxerOptions = "",
     .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Encoder,
     .tags = FormatTags::AacKinds, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = false, .peakMarginDb = kLossyPeakMargin},
    {.format = kOutputFormatFlac, .word = "flac", .storedWord = "FLAC", .name = "FLAC - Lossless",
     .label = nullptr, .codec = "flac", .wideCodec = nullptr, .extension = "flac",
     .qualityKind = QualityKind::Number, .quality = &kFlacLevel, .note = &TMainModuleStrings::LosslessNote,
     .muxerOptions = "", .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Source,
     .tags = FormatTags::Container, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = true, .peakMarginDb = 0},
    {.format = kOutputFormatVorbis, .word = "vorbis", .storedWord = "Vorbis", .name = "Ogg Vorbis",
     .label = nullptr, .codec = "libvorbis", .wideCodec = nullptr, .extension = "ogg",
     .qualityKind = QualityKind::Number, .quality = &kVorbisQuality, .note = nullptr, .muxerOptions = "",
     .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Encoder,
     .tags = FormatTags::Container, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = false, .peakMarginDb = kLossyPeakMargin},
    {.format = kOutputFormatAlac, .word = "alac", .storedWord = "ALAC", .name = "ALAC - Lossless (.m4a)",
     .label = nullptr, .codec = "alac", .wideCodec = nullptr, .extension = "m4a",
     .qualityKind = QualityKind::None, .quality = nullptr, .note = &TMainModuleStrings::LosslessNote,
     .muxerOptions = "", .fixedRate = 0, .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::Source,
     .tags = FormatTags::AacKinds, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = true, .peakMarginDb = 0},
    // Big-endian PCM; the muxer keeps an ID3 chunk, which the tag step then fills.
    {.format = kOutputFormatAiff, .word = "aiff", .storedWord = "AIFF", .name = "",
     .label = &TMainModuleStrings::FormatAiff, .codec = "pcm_s16be", .wideCodec = "pcm_s24be",
     .extension = "aiff", .qualityKind = QualityKind::None, .quality = nullptr,
     .note = &TMainModuleStrings::AiffDepthNote, .muxerOptions = " -write_id3v2 1", .fixedRate = 0,
     .layoutFilter = nullptr, .downmixFilter = nullptr, .sampleFormat = SampleFormatRule::SourceDepth,
     .tags = FormatTags::Container, .gainTags = GainTags::ReplayGain,
     .normalizable = true, .replayGain = true, .cover = true, .lossless = true, .peakMarginDb = 0},
}};
// clang-format on

constexpr bool RowsInValueOrder()
{
    // Each row's format value must equal its index, which FormatRow's direct indexing and the
    // value order of FormatWords and FormatLabels rely on; a row put out of order fails the build.
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (kRows[i].format != i)
            return false;
    return true;
}
static_assert(RowsInValueOrder(), "the rows are looked up by their format's value");

// PCM, or the codec of a lossless format of ours: its depth is the audio's, where a lossy codec's is
// only that of its decoder (MediaInfo gives AC-3 as 32 bits).
bool LosslessSource(const TAudioStreamInfo& stream)
{
    // The ffmpeg codec name is preferred, falling back to the other analysis's codec name when
    // ffmpeg gave none.
    const QString codec = (stream.CodecFF.isEmpty() ? stream.Codec : stream.CodecFF).trimmed();
    // Any PCM variant counts by its prefix, case ignored, e.g. "pcm_s24le".
    if (codec.startsWith(QLatin1String("pcm"), Qt::CaseInsensitive))
        return true;
    // Rows with an empty codec (WAV) are skipped so an empty name never matches; among the rest,
    // names such as flac and alac match the lossless rows.
    for (const OutputFormatRow& row : kRows)
        if (row.lossless && *row.codec && codec.compare(QLatin1String(row.codec), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The member pointer lets one loop search the word, the stored word or the extension; rows whose
// field is empty never match, so an empty text finds nothing, and the first match wins, which for
// "m4a" is AAC ahead of ALAC.
const OutputFormatRow* Find(const QString& text, const char* OutputFormatRow::*field)
{
    for (const OutputFormatRow& row : kRows)
        if (*(row.*field) && text.compare(QLatin1String(row.*field), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

} // namespace

std::span<const OutputFormatRow> OutputFormatRows()
{
    // The span views the static table itself, so it stays valid for the whole run.
    return kRows;
}

const OutputFormatRow& FormatRow(TOutputFormat format)
{
    const int i = int(format);
    // A value out of range, such as a damaged stored number, reads as the MP3 row instead of
    // reading past the table.
    return i >= 0 && i < kOutputFormatCount ? kRows[i] : kRows[kOutputFormatMp3];
}

const OutputFormatRow* FormatRowForWord(const QString& word)
{
    // Blanks around the word are dropped before the case-insensitive comparison.
    return Find(word.trimmed(), &OutputFormatRow::word);
}

const OutputFormatRow* FormatRowForStoredWord(const QString& word)
{
    return Find(word.trimmed(), &OutputFormatRow::storedWord);
}

const OutputFormatRow* FormatRowForExt(const QString& ext)
{
    const QString e = ext.trimmed();
    // One leading dot is dropped, so ".flac" and "flac" find the same row; Extract's empty
    // extension is never matched.
    return Find(e.startsWith(QChar('.')) ? e.mid(1) : e, &OutputFormatRow::extension);
}

QStringList FormatWords()
{
    QStringList words;
    // The table's order is value order (checked by the static_assert), so the list's index is the
    // format's value.
    for (const OutputFormatRow& row : kRows)
        words << QLatin1String(row.word);
    return words;
}

QStringList FormatLabels(const TMainModuleStrings& texts)
{
    QStringList labels;
    // A row with a language text takes it from texts through the member pointer; the others keep
    // their fixed name.
    for (const OutputFormatRow& row : kRows)
        labels << (row.label ? texts.*row.label : QString::fromUtf8(row.name));
    return labels;
}

bool CopiesStream(const OutputFormatRow& row)
{
    // Only the Extract row has "copy" as its codec.
    return QLatin1String(row.codec) == QLatin1String("copy");
}

QString FormatCodec(const OutputFormatRow& row, const TVideoFileInfo& info, int audioTrackNo)
{
    // Only a SourceDepth row with a wide codec chooses between two; every other row returns its
    // single codec, which may be empty for the container's default.
    if (row.sampleFormat != SampleFormatRule::SourceDepth || !row.wideCodec)
        return QLatin1String(row.codec);
    // Track numbers count from 1; 0 or a negative number reads as the first stream.
    const int k = qMax(audioTrackNo - 1, 0);
    // A track number past the stream array, or a lossy source, keeps the 16-bit codec, since a
    // lossy decoder's depth says nothing of the audio's.
    if (k >= kMaxAudioStreams || !LosslessSource(info.AudioStreams[k]))
        return QLatin1String(row.codec);
    // The analysis gives a 24-bit source as 24 (MediaInfo) or as its 32-bit sample format (ffmpeg).
    return QLatin1String(info.AudioStreams[k].BitsPerSample > 16 ? row.wideCodec : row.codec);
}

QString FormatOptions(const OutputFormatRow& row, const EncoderSettings& settings, int channels)
{
    QString options;
    if (const FormatQuality* q = row.quality) {
        // The setting is read through the member pointer, so one path serves every numbered
        // quality.
        const int value = settings.*q->field;
        // Opus at 128 for 6 channels gives " -b:a 320k"; an unknown count of 0 keeps the stereo
        // value.
        options = QLatin1String(q->option) +
                  QString::number(q->perStereoPair ? SurroundBitrate(value, channels) : value) +
                  QLatin1String(q->unit);
    }
    // The muxer options follow the quality options, each with its own leading blank; a row with
    // neither gives an empty string.
    return options + QLatin1String(row.muxerOptions);
}

int SurroundBitrate(int stereoBitrate, int channels)
{
    // 0 (unknown), mono and stereo keep the setting as it is.
    if (channels <= 2)
        return stereoBitrate;
    // Vorbis channel mapping 1, as Opus writes 3 to 8 channels: the coupled pairs by channel count.
    constexpr std::array<int, 9> kCoupled = {0, 0, 1, 1, 2, 2, 2, 3, 3};
    // Counts above 8 clamp to the last entry, 3 coupled pairs; counts of 2 or less never get here,
    // so the index is never below 3.
    const int coupled = kCoupled[std::min<size_t>(size_t(channels), kCoupled.size() - 1)];
    // The lone channels are the count, clamped to 8, minus two per pair: 7 channels give 3 pairs
    // and 1 lone channel.
    const int lone = std::min(channels, 8) - 2 * coupled;
    // Both shares are integer divisions taken before multiplying: 127 for 5.1 gives 95 x 2 + 63 x
    // 2 = 316, and 128 for 8 channels gives 96 x 3 + 64 x 2 = 416.
    return (stereoBitrate * 3 / 4) * coupled + (stereoBitrate / 2) * lone;
}
