// Loudness after EBU R128: what the measuring decode writes, one gain or loudnorm's dynamic mode
// normalising, and the gains ReplayGain and Opus tags carry.
#pragma once

#include "analysis/Metadata.h"
#include "job/EncoderSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// What a measurement after BS.1770 finds over a whole run.
struct TLoudnessMeasure
{
    double integrated = 0;  // LUFS; -70 (the gate) for silence or audio under 0.4 s
    double truePeak = 0;    // dBTP; -inf for silence
    double range = 0;       // LU, the loudness range (0 when not measured)
    double threshold = -70; // LUFS, the relative gate the integrated loudness was taken above

    bool operator==(const TLoudnessMeasure&) const = default;
};

/// The loudness players reach with a ReplayGain tag's gain (ReplayGain 2.0).
inline constexpr double kReplayGainReference = -18; // LUFS
/// The loudness Opus players reach with R128_TRACK_GAIN (RFC 7845 names EBU R128's -23 LUFS).
inline constexpr double kR128Reference = -23; // LUFS

/// The row's audio is normalised: the choice is made and the format encodes (a stream copy cannot).
bool NormalizeApplies(const EncoderSettings& settings);
/// ReplayGain tags are written: the choice is made and the output takes tags (not WAV).
bool ReplayGainApplies(const EncoderSettings& settings);
/// The choice's words in profiles and on the command line, in its value order.
QStringList LoudnessModeWords();

/// The measuring decode's output options: WAV of 32-bit floats on the standard output, which the
/// program measures as it comes.
QString LoudnessPcmOutput();
/// A measurement a gain can be derived from: a finite loudness above the absolute gate.
bool HasUsableLoudness(const TLoudnessMeasure& measure);

/// The gain that brings the measured loudness to the target, dB.
double NormalizingGain(const EncoderSettings& settings, const TLoudnessMeasure& measured);
/// The true peak normalising aims at: the ceiling, less the format's margin for its encoder.
double NormalizingPeak(const EncoderSettings& settings);
/// That gain keeps the true peak under the ceiling (and the format's margin), so one gain can
/// normalise the file.
bool OneGainFits(const EncoderSettings& settings, const TLoudnessMeasure& measured);
/// The normalising filter: the measured gain ("volume=…dB") when one gain fits; else ffmpeg's loudnorm
/// in its dynamic mode, which keeps the ceiling by compressing: given the measured values (its second
/// pass) when the row was measured, on its own (one pass) when it was not.
QString NormalizeFilter(const EncoderSettings& settings, const TLoudnessMeasure* measured);
/// The loudness loudnorm's dynamic mode reached ("output_i" of its report); none without a report.
std::optional<double> ReadLoudnormOutputLoudness(const QStringList& lines);
/// The filter resamples to 192 kHz (loudnorm does): the output's rate must be set again.
bool NormalizeFilterResamples(const EncoderSettings& settings, const TLoudnessMeasure* measured);

/// The album's measurement for one of its files: the album's loudness, the file's own peak and range,
/// so that the file is moved by the album's gain and the peak check stays the file's.
TLoudnessMeasure AlbumMeasure(const TLoudnessMeasure& own, double albumLoudness);

/// ReplayGain's texts: "-3.21 dB" and the peak as a linear ratio "0.912011".
QString ReplayGainText(double gainDb);
QString ReplayGainPeakText(double truePeakDb);
/// Opus's R128 gain: Q7.8 fixed point dB towards -23 LUFS, as its text.
QString R128GainText(double loudness);

/// The gain tags of an output, by its name: a format whose gains are R128's (".opus") gets
/// R128_TRACK_GAIN and R128_ALBUM_GAIN, every other REPLAYGAIN_TRACK_GAIN/PEAK and
/// REPLAYGAIN_ALBUM_GAIN/PEAK. Every key of both families is listed, those without a value empty, so that a
/// source's stale gains copied with its tags are removed; without a track value the list only removes.
TTagValues LoudnessTagValues(const QString& output, const std::optional<TLoudnessMeasure>& track,
                             const std::optional<TLoudnessMeasure>& album);
