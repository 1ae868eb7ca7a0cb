// Loudness after EBU R128: ffmpeg's loudnorm filter measuring and applying, its report read, and
// the gains ReplayGain and Opus tags carry.
#include "job/Loudness.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace {

// The widest loudness range loudnorm accepts as its target: in linear mode the range plays no part,
// but a measured range above the target would make loudnorm leave linear mode.
constexpr double kLoudnormRange = 50;
// loudnorm counts a measured value of exactly 0 as "not given"; a file of one steady tone measures
// a range of 0.00 and would be handled dynamically without this floor.
constexpr double kMinGivenRange = 0.01;
// Loudness below the absolute gate of BS.1770 is silence to the measurement.
constexpr double kGateLufs = -70;

QString Number(double value)
{
    return QString::number(value, 'f', 2);
}

double ReportValue(const QJsonObject& report, const char* key, bool* ok)
{
    const QString text = report.value(QLatin1String(key)).toString().trimmed();
    if (text == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    if (text == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    bool number = false;
    const double value = text.toDouble(&number);
    *ok = *ok && number;
    return value;
}

QString TargetOptions(const EncoderSettings& settings)
{
    return QStringLiteral("loudnorm=I=%1:TP=%2:LRA=%3")
        .arg(Number(settings.loudnessTarget), Number(settings.truePeak), Number(kLoudnormRange));
}

} // namespace

bool NormalizeApplies(const EncoderSettings& settings)
{
    return settings.loudness == kLoudnessNormalize && settings.outputFormat != kOutputFormatExtract;
}

bool ReplayGainApplies(const EncoderSettings& settings)
{
    return settings.loudness == kLoudnessReplayGain && settings.outputFormat != kOutputFormatWav;
}

std::optional<TLoudnessMeasure> ReadLoudnormReport(const QStringList& lines)
{
    // The report is a JSON object on lines of its own after a "[Parsed_loudnorm_N @ 0x…]" line; the
    // last one wins (a redone run prints it again).
    qsizetype open = -1;
    for (qsizetype i = lines.size() - 1; i >= 0 && open < 0; --i) {
        if (lines[i].trimmed() == QLatin1String("{") && i > 0 &&
            lines[i - 1].contains(QLatin1String("[Parsed_loudnorm_")))
            open = i;
    }
    if (open < 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = open; i < lines.size(); ++i) {
        text += lines[i] + QChar('\n');
        if (lines[i].trimmed() == QLatin1String("}"))
            break;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject report = doc.object();
    bool ok = true;
    TLoudnessMeasure measure;
    measure.integrated = ReportValue(report, "input_i", &ok);
    measure.truePeak = ReportValue(report, "input_tp", &ok);
    measure.range = ReportValue(report, "input_lra", &ok);
    measure.threshold = ReportValue(report, "input_thresh", &ok);
    measure.targetOffset = ReportValue(report, "target_offset", &ok);
    measure.normalizationType = report.value(QLatin1String("normalization_type")).toString();
    if (!ok)
        return std::nullopt;
    return measure;
}

bool HasUsableLoudness(const TLoudnessMeasure& measure)
{
    return std::isfinite(measure.integrated) && measure.integrated > kGateLufs &&
           std::isfinite(measure.truePeak) && std::isfinite(measure.threshold);
}

QString LoudnormMeasureFilter(const EncoderSettings& settings)
{
    return TargetOptions(settings) + QStringLiteral(":print_format=json");
}

QString LoudnormApplyFilter(const EncoderSettings& settings, const TLoudnessMeasure* measured)
{
    if (!measured)
        return TargetOptions(settings);
    const double offset = std::isfinite(measured->targetOffset) ? measured->targetOffset : 0;
    return TargetOptions(settings) +
           QStringLiteral(":measured_I=%1:measured_TP=%2:measured_LRA=%3:measured_thresh=%4:offset=%5"
                          ":linear=true:print_format=json")
               .arg(Number(measured->integrated), Number(measured->truePeak),
                    Number(std::clamp(measured->range, kMinGivenRange, kLoudnormRange)),
                    Number(measured->threshold), Number(offset));
}

double CombinedLoudness(const QList<TLoudnessPart>& parts)
{
    double energy = 0;
    double seconds = 0;
    for (const TLoudnessPart& part : parts) {
        if (!std::isfinite(part.loudness) || part.loudness <= kGateLufs || !(part.seconds > 0))
            continue;
        energy += part.seconds * std::pow(10.0, part.loudness / 10);
        seconds += part.seconds;
    }
    if (seconds <= 0)
        return -std::numeric_limits<double>::infinity();
    return 10 * std::log10(energy / seconds);
}

TLoudnessMeasure AlbumMeasure(const TLoudnessMeasure& own, double albumLoudness)
{
    TLoudnessMeasure album = own;
    // loudnorm's linear gain is target - measured_I: the album's loudness gives every file the same.
    album.integrated = albumLoudness;
    album.targetOffset = 0;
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
    const bool opus = QFileInfo(output).suffix().compare(QLatin1String("opus"), Qt::CaseInsensitive) == 0;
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
