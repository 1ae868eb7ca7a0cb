// Loudness after EBU R128: what the measuring decode writes, one gain or loudnorm's dynamic mode
// normalising, and the gains ReplayGain and Opus tags carry.
#include "job/Loudness.h"

#include "job/OutputFormats.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// loudnorm's widest loudness range target: its dynamic mode then compresses as little as it can.
constexpr double kLoudnormRange = 50;
// Loudness below the absolute gate of BS.1770 is silence to the measurement.
constexpr double kGateLufs = -70;

QString Number(double value)
{
    return QString::number(value, 'f', 2);
}

// loudnorm refuses measured values outside its ranges.
QString Clamped(double value, double low, double high)
{
    return Number(std::isfinite(value) ? std::clamp(value, low, high) : low);
}

} // namespace

bool NormalizeApplies(const EncoderSettings& settings)
{
    return settings.loudness == kLoudnessNormalize && FormatRow(settings.outputFormat).normalizable;
}

QStringList LoudnessModeWords()
{
    return {QStringLiteral("off"), QStringLiteral("normalize"), QStringLiteral("replaygain")};
}

bool ReplayGainApplies(const EncoderSettings& settings)
{
    return settings.loudness == kLoudnessReplayGain && FormatRow(settings.outputFormat).replayGain;
}

QString LoudnessPcmOutput()
{
    // Floats keep what a volume before the measurement pushes over full scale.
    return QStringLiteral("-c:a pcm_f32le -f wav -");
}

bool HasUsableLoudness(const TLoudnessMeasure& measure)
{
    return std::isfinite(measure.integrated) && measure.integrated > kGateLufs &&
           std::isfinite(measure.truePeak);
}

double NormalizingGain(const EncoderSettings& settings, const TLoudnessMeasure& measured)
{
    return settings.loudnessTarget - measured.integrated;
}

double NormalizingPeak(const EncoderSettings& settings)
{
    return settings.truePeak - FormatRow(settings.outputFormat).peakMarginDb;
}

bool OneGainFits(const EncoderSettings& settings, const TLoudnessMeasure& measured)
{
    return measured.truePeak + NormalizingGain(settings, measured) <= NormalizingPeak(settings);
}

QString NormalizeFilter(const EncoderSettings& settings, const TLoudnessMeasure* measured)
{
    if (measured && OneGainFits(settings, *measured))
        return QStringLiteral("volume=%1dB").arg(Number(NormalizingGain(settings, *measured)));
    const QString targets =
        QStringLiteral("loudnorm=I=%1:TP=%2:LRA=%3")
            .arg(Number(settings.loudnessTarget), Number(NormalizingPeak(settings)), Number(kLoudnormRange));
    if (!measured)
        return targets;
    // Told what the whole file measures, loudnorm starts from the right gain instead of guessing it
    // from the first seconds (one pass misses speech by more than a loudness unit). Its report tells
    // what it reached, which can fall short of the target.
    return targets + QStringLiteral(":measured_I=%1:measured_TP=%2:measured_LRA=%3:measured_thresh=%4"
                                    ":offset=0.00:linear=true:print_format=json")
                         .arg(Clamped(measured->integrated, -99, 0), Clamped(measured->truePeak, -99, 99),
                              Clamped(measured->range, 0, 99), Clamped(measured->threshold, -99, 0));
}

std::optional<double> ReadLoudnormOutputLoudness(const QStringList& lines)
{
    // The report's line:	"output_i" : "-16.04",
    static const QRegularExpression kLine(QStringLiteral(R"re(^\s*"output_i"\s*:\s*"(-?[0-9.]+|-inf)")re"));
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch match = kLine.match(lines[i]);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const double value = match.captured(1).toDouble(&ok);
        return ok ? std::optional<double>(value) : -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

bool NormalizeFilterResamples(const EncoderSettings& settings, const TLoudnessMeasure* measured)
{
    return !(measured && OneGainFits(settings, *measured));
}

TLoudnessMeasure AlbumMeasure(const TLoudnessMeasure& own, double albumLoudness)
{
    // The gain is target - integrated: the album's loudness gives every file the same one.
    TLoudnessMeasure album = own;
    album.integrated = albumLoudness;
    return album;
}

QString ReplayGainText(double gainDb)
{
    return QString::number(gainDb, 'f', 2) + QStringLiteral(" dB");
}

QString ReplayGainPeakText(double truePeakDb)
{
    return QString::number(std::pow(10.0, truePeakDb / 20), 'f', 6);
}

QString R128GainText(double loudness)
{
    const long value = std::lround((kR128Reference - loudness) * 256);
    return QString::number(std::clamp<long>(value, -32768, 32767));
}

TTagValues LoudnessTagValues(const QString& output, const std::optional<TLoudnessMeasure>& track,
                             const std::optional<TLoudnessMeasure>& album)
{
    const OutputFormatRow* format = FormatRowForExt(QFileInfo(output).suffix());
    const bool opus = format && format->gainTags == GainTags::R128;
    const auto value = [](bool wanted, const std::optional<TLoudnessMeasure>& m, auto text) {
        return wanted && m ? text(*m) : QString();
    };
    const auto gain = [](const TLoudnessMeasure& m) {
        return ReplayGainText(kReplayGainReference - m.integrated);
    };
    const auto peak = [](const TLoudnessMeasure& m) { return ReplayGainPeakText(m.truePeak); };
    const auto r128 = [](const TLoudnessMeasure& m) { return R128GainText(m.integrated); };
    return {
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), value(!opus, track, gain)},
        {QStringLiteral("REPLAYGAIN_TRACK_PEAK"), value(!opus, track, peak)},
        {QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), value(!opus && track, album, gain)},
        {QStringLiteral("REPLAYGAIN_ALBUM_PEAK"), value(!opus && track, album, peak)},
        {QStringLiteral("R128_TRACK_GAIN"), value(opus, track, r128)},
        {QStringLiteral("R128_ALBUM_GAIN"), value(opus && track, album, r128)},
    };
}
