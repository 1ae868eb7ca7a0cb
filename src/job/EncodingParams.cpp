// The ffmpeg job of one row: encoder settings and the analysed file turned into arguments.
#include "job/EncodingParams.h"

#include "analysis/FileRow.h"
#include "analysis/VideoFileInfo.h"
#include "common/Conversion.h"
#include "common/DateTime.h"
#include "job/AudioTrackChoice.h"
#include "job/EncoderValues.h"
#include "job/FFplayParams.h"
#include "job/OutputFormats.h"
#include "lang/FormatMsg.h"
#include "params/ToolLocator.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Bitrate of audio stream k of the file; the entries past the stored ones read as missing.
int StreamBitrate(const TVideoFileInfo& info, int k)
{
    if (k < 0 || k >= kMaxAudioStreams)
        return 0;
    return info.AudioStreams[k].Bitrate;
}

// A bitrate that snaps into 64..320 the way LAME's CBR ladder does; missing becomes 128.
int AutoBitrate(const EncoderSettings& settings, const TVideoFileInfo& info, TMP3BitrateMode mode)
{
    int value = StreamBitrate(info, qMax(settings.audioTrackNo - 1, 0));
    if (value <= 0)
        value = 128;
    if (mode == bmCbr)
        value = SnapMp3Bitrate(value, 64, 64, 320);
    return value;
}

QString PresetArgument(int preset)
{
    if (preset == 0)
        return QStringLiteral(" -b:a 320k");
    return QStringLiteral(" -q:a ") + QString::number(preset - 1);
}

// The rate a normalised output is written at: loudnorm works at 192 kHz, so without a chosen rate the
// source's is set again (48 kHz when the analysis did not find it).
int NormalizedRate(const TEncodingParams& ep, const EncoderSettings& settings, const TVideoFileInfo& info)
{
    if (ep.AudioSampling > 0)
        return ep.AudioSampling;
    const int k = qMax(settings.audioTrackNo - 1, 0);
    const int source = k < kMaxAudioStreams ? info.AudioStreams[k].SamplingRate : 0;
    return source > 0 ? source : 48000;
}

// The chosen track's channels as the analysis found them; 0 when unknown.
int SourceChannels(const EncoderSettings& settings, const TVideoFileInfo& info)
{
    const int k = qMax(settings.audioTrackNo - 1, 0);
    return k < kMaxAudioStreams ? info.AudioStreams[k].Channels : 0;
}

// The ITU downmix is chosen and turns more than two channels into stereo: the chosen channels, or
// the widest layout the format takes (MP3).
bool ItuDownmixApplies(const TEncodingParams& ep, const EncoderSettings& settings, const TVideoFileInfo& info)
{
    const OutputFormatRow& format = FormatRow(settings.outputFormat);
    if (settings.downmix != kDownmixItu || CopiesStream(format) || SourceChannels(settings, info) <= 2)
        return false;
    if (ep.AudioChannels > 0)
        return ep.AudioChannels == 2;
    return format.downmixFilter != nullptr;
}

// The filters that give the channels the output gets: the chosen number, then the layouts the encoder
// takes; or the ITU downmix, after the clip guard's gain (a gain before the sums keeps them in range
// whatever sample format the downmix runs in).
QStringList ChannelFilters(const TEncodingParams& ep, const EncoderSettings& settings)
{
    QStringList filters;
    if (ep.ItuDownmix) {
        if (ep.Loudness && !NormalizeApplies(settings)) {
            const double gain = DownmixGuardGain(settings, *ep.Loudness);
            if (gain < 0)
                filters << QStringLiteral("volume=%1dB").arg(gain, 0, 'f', 2);
        }
        filters << ItuDownmixFilter();
        return filters;
    }
    if (ep.AudioChannels > 0)
        filters << QStringLiteral("aformat=channel_layouts=%1c").arg(ep.AudioChannels);
    const OutputFormatRow& format = FormatRow(settings.outputFormat);
    if (format.layoutFilter)
        filters << QLatin1String(format.layoutFilter);
    else if (format.downmixFilter)
        filters << QLatin1String(format.downmixFilter);
    return filters;
}

// The filters before the measurement and the gain: the volume, then the channels the output gets,
// so that the loudness measured and set is that of what is encoded (a later down-mix would change it).
QStringList BeforeNormalizing(const TEncodingParams& ep, const EncoderSettings& settings)
{
    QStringList filters;
    if (ep.AudioVolume != kDefaultVolume)
        filters << QStringLiteral("volume=") + VolumeToStr(ep.AudioVolume);
    return filters + ChannelFilters(ep, settings);
}

// The normalising chain of the encoder run. After loudnorm the rate goes back through aformat:
// ffmpeg 5.1 cannot place an aresample after it ("Cannot select channel layout").
QString NormalizeChain(const TEncodingParams& ep, const EncoderSettings& settings, const TVideoFileInfo& info)
{
    const TLoudnessMeasure* measured = ep.Loudness ? &*ep.Loudness : nullptr;
    QStringList chain = BeforeNormalizing(ep, settings);
    chain << NormalizeFilter(settings, measured);
    if (NormalizeFilterResamples(settings, measured))
        chain << QStringLiteral("aformat=sample_rates=") +
                     QString::number(NormalizedRate(ep, settings, info));
    return chain.join(QChar(','));
}

QString DurationArgument(int durationMs)
{
    return QStringLiteral(" -t ") + MsToSecStr(durationMs, 0);
}

// A CUE track of a decoded source is cut to the sample (a frame of 1/75 s is no whole number of
// milliseconds); a stream copy, or a source whose rate is unknown, is cut by time as a chapter is.
// Whole seconds of the file entered by seeking before a CUE track, a second short of it: a whole
// second is a whole number of samples at any rate, so the filter's count after it stays exact.
int CueSeekSeconds(const TFileRow* row)
{
    if (!row || row->cue.startFrame < 0)
        return 0;
    return int(std::max<qint64>(row->cue.startFrame / kCueFramesPerSecond - 1, 0));
}

// The filter counts samples from the first it gets, seekSeconds into the file.
QString CueCutFilter(const EncoderSettings& settings, const TVideoFileInfo& info, const TFileRow* row,
                     int seekSeconds)
{
    if (!row || row->cue.startFrame < 0 || CopiesStream(FormatRow(settings.outputFormat)))
        return {};
    const int k = qMax(settings.audioTrackNo - 1, 0);
    const int rate = k < kMaxAudioStreams ? info.AudioStreams[k].SamplingRate : 0;
    if (rate <= 0)
        return {};
    const qint64 skipped = qint64(seekSeconds) * rate;
    QString cut = QStringLiteral("atrim=start_sample=") +
                  QString::number(CueFramesToSamples(row->cue.startFrame, rate) - skipped);
    if (row->cue.endFrame >= 0)
        cut += QStringLiteral(":end_sample=") +
               QString::number(CueFramesToSamples(row->cue.endFrame, rate) - skipped);
    return cut + QStringLiteral(",asetpts=PTS-STARTPTS");
}

} // namespace

QString GetAudioCodecStr(const EncoderSettings& settings)
{
    return QLatin1String(FormatRow(settings.outputFormat).codec);
}

QString GetMapParams(const EncoderSettings& settings, const TVideoFileInfo& currentFileInfo)
{
    const int k = settings.audioTrackNo;
    if (k < 1 || k > currentFileInfo.NumberOfAudioStreams || k > kMaxAudioStreams)
        return {};
    return QStringLiteral("-map 0:") + QString::number(currentFileInfo.AudioStreams[k - 1].StreamIndex);
}

QString GetAudioParamsStr(TEncodingParams& ep, const EncoderSettings& settings,
                          const TVideoFileInfo& currentFileInfo)
{
    QString acc;
    int errors = 0;
    const OutputFormatRow& format = FormatRow(settings.outputFormat);
    ep.AudioCodec = FormatCodec(format, currentFileInfo, settings.audioTrackNo);
    ep.MP3BitrateMode = settings.bitrateMode;
    ep.AudioBitrate = -1;
    ep.LamePreset = -1;
    ep.AudioFilter.clear();
    const bool mp3 = format.qualityKind == QualityKind::Lame;
    const bool bitrateApplies = ep.MP3BitrateMode == bmCbr || ep.MP3BitrateMode == bmAbr;

    if (mp3 && bitrateApplies) {
        const QString text = settings.audioBitrate.trimmed();
        int value = 0;
        if (IsAutoText(text, settings.autoText))
            ep.AudioBitrate = AutoBitrate(settings, currentFileInfo, ep.MP3BitrateMode);
        else if (TryStrToInt(text, value))
            ep.AudioBitrate = value;
        else
            ++errors;
    }

    ep.AudioSampling = -1;
    const QString sampling = settings.audioSampling.trimmed();
    if (format.fixedRate > 0) {
        ep.AudioSampling = format.fixedRate;
    } else if (!IsAutoText(sampling, settings.autoText)) {
        int value = 0;
        if (TryStrToInt(sampling, value))
            ep.AudioSampling = value;
        else
            ++errors;
    }

    ep.AudioChannels = -1;
    const QString channels = settings.audioChannels.trimmed();
    if (!IsAutoText(channels, settings.autoText)) {
        const qsizetype blank = channels.indexOf(QChar(' '));
        int value = 0;
        if (TryStrToInt(blank >= 0 ? channels.left(blank) : channels, value))
            ep.AudioChannels = value;
    }

    ep.AudioVolume = settings.volume;
    ep.ItuDownmix = ItuDownmixApplies(ep, settings, currentFileInfo);

    if (ep.AudioBitrate > 0 && bitrateApplies) {
        acc += QStringLiteral(" -b:a ") + QString::number(ep.AudioBitrate) + QChar('k');
        if (ep.MP3BitrateMode == bmAbr)
            acc += QStringLiteral(" -abr 1");
    }
    if (mp3 && ep.MP3BitrateMode == bmPreset)
        acc += PresetArgument(settings.lamePreset);
    acc += FormatOptions(format, settings,
                         ep.AudioChannels > 0 ? ep.AudioChannels : SourceChannels(settings, currentFileInfo));
    if (ep.AudioSampling > 0)
        acc += QStringLiteral(" -ar ") + QString::number(ep.AudioSampling);
    if (ep.AudioChannels > 0)
        acc += QStringLiteral(" -ac ") + QString::number(ep.AudioChannels);
    const QString volume = ep.AudioVolume != kDefaultVolume
                               ? QStringLiteral("volume=") + VolumeToStr(ep.AudioVolume)
                               : QString();
    if (NormalizeApplies(settings))
        ep.AudioFilter = NormalizeChain(ep, settings, currentFileInfo);
    else if (ep.ItuDownmix)
        ep.AudioFilter = BeforeNormalizing(ep, settings).join(QChar(','));
    else if (format.layoutFilter)
        ep.AudioFilter = volume.isEmpty() ? QString::fromLatin1(format.layoutFilter)
                                          : volume + QChar(',') + QLatin1String(format.layoutFilter);
    else if (!volume.isEmpty() && !ep.CutFilter.isEmpty())
        ep.AudioFilter = volume;
    else if (!volume.isEmpty())
        acc += QStringLiteral(" -af ") + volume;
    if (!ep.CutFilter.isEmpty())
        ep.AudioFilter = ep.AudioFilter.isEmpty() ? ep.CutFilter : ep.CutFilter + QChar(',') + ep.AudioFilter;
    if (!ep.AudioCodec.isEmpty())
        acc = QStringLiteral("-c:a ") + ep.AudioCodec + acc;
    acc.remove(QChar('"'));

    if (ep.AudioCodec == QStringLiteral("copy")) {
        acc = QStringLiteral("-c:a copy");
        ep.AudioFilter.clear();
    } else if (errors > 0) {
        ep.AudioFilter.clear();
        return QString::fromLatin1(kParamsError);
    }

    if (settings.audioTrackNo > 0)
        acc += QChar(' ') + GetMapParams(settings, currentFileInfo);
    return (QStringLiteral("-vn -sn ") + acc).trimmed();
}

QString InvalidNumberMessage(const EncoderSettings& settings, const TMainModuleStrings& texts)
{
    // The same tests the arguments make: only what the chosen format reads can be wrong.
    const OutputFormatRow& format = FormatRow(settings.outputFormat);
    const bool mp3 = format.qualityKind == QualityKind::Lame;
    const bool bitrateApplies = settings.bitrateMode == bmCbr || settings.bitrateMode == bmAbr;
    const auto unusable = [&settings](const QString& text) {
        int value = 0;
        const QString t = text.trimmed();
        return !IsAutoText(t, settings.autoText) && !TryStrToInt(t, value);
    };
    const auto message = [&texts](QString caption, const QString& text) {
        if (caption.endsWith(QChar(':')))
            caption.chop(1);
        // French and some other languages set the colon off with a blank.
        return FormatMsg(texts.NotANumber, caption.trimmed(), text.trimmed());
    };
    if (CopiesStream(format))
        return {};
    if (mp3 && bitrateApplies && unusable(settings.audioBitrate))
        return message(texts.lblAudioBitrate, settings.audioBitrate);
    if (format.fixedRate == 0 && unusable(settings.audioSampling))
        return message(texts.lblAudioSampling, settings.audioSampling);
    return {};
}

QString GetAdditionalParamsStr(TEncodingParams& ep, const EncoderSettings& settings, const TFileRow* row)
{
    if (row && IsChapterRow(*row)) {
        // A piece of the book is not the book: ffmpeg would copy the whole chapter list (clipped to
        // the piece, named after its neighbours) and the stream's DURATION of the whole file.
        const QString piece = QStringLiteral("-map_chapters -1 -metadata:s:a DURATION=");
        const int s = row->colChapterStart;
        const int e = row->colChapterEnd;
        if (e - s > 0) {
            ep.StartOffsetMs = s;
            ep.EndOffsetMs = e;
            ep.DurationMs = e - s;
            return DurationArgument(ep.DurationMs).trimmed() + QChar(' ') + piece;
        }
        // A chapter without a positive length must not inherit the previous row's range: it runs
        // from its start to the end of the file.
        ep.StartOffsetMs = s > 0 ? s : -1;
        ep.EndOffsetMs = -1;
        ep.DurationMs = -1;
        return piece;
    }

    ep.DurationMs = -1;
    ep.StartOffsetMs = -1;
    if (settings.timeStart.enabled) {
        const int t = settings.timeStart.TotalMs();
        if (t > 0)
            ep.StartOffsetMs = t;
    }
    ep.EndOffsetMs = -1;
    if (settings.timeEnd.enabled) {
        ep.EndOffsetMs = settings.timeEnd.TotalMs();
        if (ep.StartOffsetMs > 0 && ep.EndOffsetMs < ep.StartOffsetMs)
            ep.EndOffsetMs = 0;
        if (ep.EndOffsetMs >= 0) {
            ep.DurationMs = ep.EndOffsetMs - ep.StartOffsetMs;
            if (ep.StartOffsetMs < 0)
                ep.DurationMs -= 1; // no start: the length is the end offset itself
        }
        if (ep.DurationMs < 0)
            ep.DurationMs = 0;
    }
    if (ep.DurationMs >= 0)
        return DurationArgument(ep.DurationMs).trimmed();
    return {};
}

QString GetExt(const EncoderSettings& given, const TVideoFileInfo& currentFileInfo, bool bIncludeDot)
{
    const EncoderSettings settings = SettingsForFile(given, currentFileInfo);
    QString ext = QLatin1String(FormatRow(settings.outputFormat).extension);
    if (ext.isEmpty()) {
        const int k = qMax(settings.audioTrackNo, 1);
        QString codec;
        if (k <= kMaxAudioStreams) {
            const TAudioStreamInfo& stream = currentFileInfo.AudioStreams[k - 1];
            codec = stream.CodecFF.isEmpty() ? stream.Codec : stream.CodecFF;
        }
        ext = CodecToExt(codec, QStringLiteral("UNSUPPORTED"));
        // Flash stores Speex without the header an Ogg stream needs; Matroska takes it as it is.
        if (ext == QStringLiteral("spx") && QFileInfo(currentFileInfo.FileName)
                                                    .suffix()
                                                    .compare(QStringLiteral("flv"), Qt::CaseInsensitive) == 0)
            ext = QStringLiteral("mka");
        if (ext == QStringLiteral("UNSUPPORTED"))
            ext = QStringLiteral("WAV");
    }
    return bIncludeDot ? QChar('.') + ext : ext;
}

void BuildEncodingParams(TEncodingParams& ep, const EncoderSettings& given,
                         const TVideoFileInfo& currentFileInfo, const TFileRow* row)
{
    const EncoderSettings settings = SettingsForFile(given, currentFileInfo);
    ep.DisableSubtitles = true;
    ep.StartOffsetQuickMs = -1;
    ep.StartOffsetSlowMs = -1;
    const int cueSeek = CueSeekSeconds(row);
    ep.CutFilter = CueCutFilter(settings, currentFileInfo, row, cueSeek);
    ep.ParamsAudio = GetAudioParamsStr(ep, settings, currentFileInfo);
    ep.ParamsAdditional = GetAdditionalParamsStr(ep, settings, row);
    if (!ep.CutFilter.isEmpty()) {
        // The seek enters the file at a whole second before the track and the filter keeps the track;
        // the source's cue sheet tag describes the whole file, not the track.
        ep.StartOffsetMs = cueSeek > 0 ? cueSeek * 1000 : -1;
        ep.EndOffsetMs = row->colChapterEnd > 0 ? row->colChapterEnd : -1;
        ep.ParamsAdditional = QStringLiteral("-map_chapters -1 -metadata:s:a DURATION= -metadata CUESHEET=");
    }
    ep.SettingsInvalid =
        ep.ParamsAudio == QLatin1String(kParamsError) || ep.ParamsAdditional == QLatin1String(kParamsError);

    QString quickSeek;
    QString slowSeek;
    if (ep.StartOffsetMs > 0 && !ep.CutFilter.isEmpty()) {
        // The cut counts samples from where the input is entered: a seek after the input would
        // apply after the filters, so the whole seek is the input's (exact for a whole second).
        quickSeek = QStringLiteral("-ss ") + MsToSecStr(ep.StartOffsetMs, 0);
        ep.StartOffsetQuickMs = ep.StartOffsetMs;
        ep.StartOffsetSlowMs = 0;
    } else if (ep.StartOffsetMs > 0) {
        const int q = ep.StartOffsetMs - SecToMs(kSlowSeekSeconds);
        ep.StartOffsetQuickMs = q;
        if (q > 0) {
            quickSeek = QStringLiteral("-ss ") + MsToSecStr(q, 0);
            ep.StartOffsetSlowMs = SecToMs(kSlowSeekSeconds);
            slowSeek = QStringLiteral("-ss ") + MsToSecStr(SecToMs(kSlowSeekSeconds), 0) + QChar(' ');
        } else {
            slowSeek = QStringLiteral("-ss ") + MsToSecStr(ep.StartOffsetMs, 0) + QChar(' ');
            ep.StartOffsetSlowMs = ep.StartOffsetMs;
        }
    }
    // Without a range the whole file plays; this length feeds only the preview and the progress.
    if (ep.StartOffsetMs <= 0 && ep.EndOffsetMs <= 0 && ep.CutFilter.isEmpty())
        ep.DurationMs = static_cast<int>(currentFileInfo.Seconds) * 1000;

    ep.FFplay = GetFFplayParams(ep);
    ep.ParamsFFplay = ep.FFplay.Render();
    ep.ParamsALL = ep.ParamsAudio + QChar(' ') + ep.ParamsAdditional;

    ep.OnePass = CommandLine();
    ep.OnePass.AddOptions(QStringLiteral("-y ") + quickSeek + QStringLiteral(" -i ")).AddPath(ep.fIn);
    // The filter chain holds characters a shell reads as its own, so scripts must quote it; without
    // one the options stay a single piece, as the blank-collapsing and option removal expect.
    const QString tail = QChar(' ') + ep.ParamsAdditional + QChar(' ');
    if (!ep.AudioFilter.isEmpty() && !ep.SettingsInvalid)
        ep.OnePass.AddOptions(QChar(' ') + slowSeek + ep.ParamsAudio + QStringLiteral(" -af "))
            .AddValue(ep.AudioFilter)
            .AddOptions(tail);
    else
        ep.OnePass.AddOptions(QChar(' ') + slowSeek + ep.ParamsAudio + tail);
    ep.OnePass.AddPath(ep.fOut);
    ep.Params_OnePass = ep.OnePass.Render();

    ep.MeasurePass = CommandLine();
    if ((NormalizeApplies(settings) || ep.ItuDownmix) && !ep.SettingsInvalid) {
        // The same part of the same stream as the encoder run takes, read to its end and measured.
        const QString map =
            settings.audioTrackNo > 0 ? QChar(' ') + GetMapParams(settings, currentFileInfo) : QString();
        // Decoded onto the pipe at the rate and in the channels the encoder gets, for libebur128.
        const int rate = ep.AudioSampling > 0 ? ep.AudioSampling : FormatRow(settings.outputFormat).fixedRate;
        const QString rateOption = rate > 0 ? QStringLiteral(" -ar ") + QString::number(rate) : QString();
        QStringList filters = BeforeNormalizing(ep, settings);
        if (!ep.CutFilter.isEmpty())
            filters.prepend(ep.CutFilter);
        ep.MeasurePass.AddOptions(QStringLiteral("-y ") + quickSeek + QStringLiteral(" -i "))
            .AddPath(ep.fIn)
            .AddOptions(QChar(' ') + slowSeek + QStringLiteral("-vn -sn") + map + rateOption);
        if (!filters.isEmpty())
            ep.MeasurePass.AddOptions(QStringLiteral(" -af ")).AddValue(filters.join(QChar(',')));
        ep.MeasurePass.AddOptions(tail + LoudnessPcmOutput());
    }
}

void GetEncodingParams(TEncodingParams& ep, const EncoderSettings& settings,
                       const TVideoFileInfo& currentFileInfo, const TFileRow* row, const ToolLocator& tools)
{
    ep.ffmpeg = tools.GetFFmpegExe();
    ep.ffplay = tools.GetFFplayExe();
    BuildEncodingParams(ep, settings, currentFileInfo, row);
}

QString ItuDownmixFilter()
{
    return QStringLiteral("aresample=osf=flt:ochl=stereo:clev=0.7071:slev=0.7071:lfe_mix_level=0:"
                          "rematrix_maxval=1000");
}

double DownmixGuardGain(const EncoderSettings& settings, const TLoudnessMeasure& measured)
{
    const double ceiling = kDownmixCeiling - FormatRow(settings.outputFormat).peakMarginDb;
    return std::min(0.0, ceiling - measured.truePeak);
}

bool CommandWaitsForNoStreams(const EncoderSettings& settings)
{
    return !CopiesStream(FormatRow(settings.outputFormat)) && settings.audioTrackNo <= 0 &&
           settings.trackLanguages.isEmpty();
}

bool ApplyExtractFallback(TEncodingParams& ep, const EncoderSettings& settings, const QString& extWithDot)
{
    if (!CopiesStream(FormatRow(settings.outputFormat)) || extWithDot != QStringLiteral(".WAV"))
        return false;
    if (!ep.OnePass.RemoveFirstOption(QStringLiteral("-c:a copy")))
        return false;
    ep.Params_OnePass = ep.OnePass.Render();
    return true;
}
