// Loudness after EBU R128: ffmpeg's ebur128 filter measuring, one gain or loudnorm's dynamic mode
// normalising, and the gains ReplayGain and Opus tags carry.
#include "job/Loudness.h"

#include "job/OutputFormats.h"

#include <QFileInfo>
#include <QRegularExpression>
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

// "    I:         -19.3 LUFS" -> -19.3; "Peak: -inf dBFS" -> -inf.
std::optional<double> SummaryValue(const QString& line, QLatin1String name)
{
    const QString text = line.trimmed();
    if (!text.startsWith(name + QLatin1String(":")))
        return std::nullopt;
    const QString number = text.mid(name.size() + 1).trimmed().section(QChar(' '), 0, 0);
    if (number == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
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

QString LoudnessMeasureFilter()
{
    // ebur128 measures as loudnorm does (BS.1770 with true peaks) at a quarter of its cost: loudnorm
    // works at 192 kHz throughout.
    return QStringLiteral("ebur128=peak=true:framelog=verbose");
}

std::optional<TLoudnessMeasure> ReadEbur128Summary(const QStringList& lines)
{
    qsizetype summary = -1;
    for (qsizetype i = lines.size() - 1; i >= 0 && summary < 0; --i) {
        if (lines[i].contains(QLatin1String("[Parsed_ebur128_")) &&
            lines[i].trimmed().endsWith(QLatin1String("Summary:")))
            summary = i;
    }
    if (summary < 0)
        return std::nullopt;
    // The summary gives the integrated loudness ("I:") first and the true peak ("Peak:") last.
    std::optional<double> integrated, peak;
    for (qsizetype i = summary + 1; i < lines.size(); ++i) {
        if (!integrated)
            integrated = SummaryValue(lines[i], QLatin1String("I"));
        else if (!peak)
            peak = SummaryValue(lines[i], QLatin1String("Peak"));
    }
    if (!integrated || !peak)
        return std::nullopt;
    return TLoudnessMeasure{*integrated, *peak};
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

bool OneGainFits(const EncoderSettings& settings, const TLoudnessMeasure& measured)
{
    return measured.truePeak + NormalizingGain(settings, measured) <= settings.truePeak;
}

QString NormalizeFilter(const EncoderSettings& settings, const TLoudnessMeasure* measured)
{
    if (measured && OneGainFits(settings, *measured))
        return QStringLiteral("volume=%1dB").arg(Number(NormalizingGain(settings, *measured)));
    // Its report tells what the dynamic mode reached, which can fall short of the target.
    return QStringLiteral("loudnorm=I=%1:TP=%2:LRA=%3%4")
        .arg(Number(settings.loudnessTarget), Number(settings.truePeak), Number(kLoudnormRange),
             measured ? QStringLiteral(":print_format=json") : QString());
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
