// One row's conversion decided once: its passes as typed commands, its output name, tags, lengths, gain.
#include "job/RowPlan.h"

#include "analysis/FileRow.h"
#include "job/ConversionJob.h"
#include "job/OutputTags.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"

#include <algorithm>

namespace {

// The encoder run's length as the analysis found the file; -1 when the command does not say.
double ExpectedSeconds(const TEncodingParams& ep, const TVideoFileInfo& info)
{
    // With a start but no end, the run encodes what is left after the start: a 600 s file from
    // 90000 ms gives 510 s, and a start past the end gives 0, not a negative length.
    if (ep.StartOffsetMs > 0 && ep.EndOffsetMs < 0)
        return std::max(info.Seconds - ep.StartOffsetMs / 1000.0, 0.0);
    // Otherwise an explicit duration sets the length; with none the length is unknown (-1).
    return ep.DurationMs > 0 ? ep.DurationMs / 1000.0 : -1;
}

// The progress display counts whole seconds of one read, the range's or what is left after a start.
qint64 ProgressSeconds(const TEncodingParams& ep, const TVideoFileInfo& info)
{
    // Whole seconds: info.Seconds is truncated and the start divided by 1000 in integer
    // arithmetic, so 600.9 s from 90500 ms gives 600 - 90 = 510.
    if (ep.StartOffsetMs > 0 && ep.EndOffsetMs < 0)
        return qint64(info.Seconds) - ep.StartOffsetMs / 1000;
    // A missing duration gives 0 here, not -1.
    return ep.DurationMs / 1000;
}

// The row's paths and measurement go into the start values before GetEncodingParams reads them.
TEncodingParams BuildParams(const TRowPlanInput& in)
{
    const TConversionJob& job = *in.job;
    TEncodingParams ep = in.base;
    ep.fIn = in.input;
    ep.fOut = in.name.path;
    ep.Loudness = in.loudness;
    // A row measured too quiet is converted as if normalising were off.
    EncoderSettings settings = job.encoder;
    if (!in.normalize && settings.loudness == kLoudnessNormalize)
        settings.loudness = kLoudnessOff;
    // When in.params is null, a default-constructed TAppParams serves the tool look-up.
    const TAppParams noParams;
    GetEncodingParams(ep, settings, *in.info, in.row, ToolLocator(in.params ? *in.params : noParams));
    // The fallback gets the extension of the same adjusted settings GetEncodingParams used, so
    // both agree on the row's normalising.
    ApplyExtractFallback(ep, settings, GetExt(settings, *in.info, true));
    return ep;
}

// A script normalises in one pass; a conversion measures first unless the row (or its album) is
// measured already.
bool MeasuresFirst(const TRowPlanInput& in, const TEncodingParams& ep, bool normalize)
{
    // Without a measuring command there is no Measure pass, whatever the flags say.
    if (ep.MeasurePass.IsEmpty())
        return false;
    // The ITU downmix's clip guard needs the downmix's true peak as much as normalising needs its loudness.
    return in.measureOnly || ((normalize || ep.ItuDownmix) && !in.loudness && !in.job->batchOnly);
}

QList<TPlanPass> Passes(const TRowPlanInput& in, const TEncodingParams& ep, bool normalize)
{
    const TConversionJob& job = *in.job;
    QList<TPlanPass> passes;
    // Measure goes first; its result lets the plan be built again with the measured gain
    // (TGainNote::Measuring).
    if (MeasuresFirst(in, ep, normalize))
        passes << TPlanPass{TPassKind::Measure, ep.MeasurePass};
    // An album's measuring plan ends here: nothing is encoded, tagged or verified.
    if (in.measureOnly)
        return passes;
    passes << TPlanPass{TPassKind::Encode, ep.OnePass};
    // The written file is measured only when a tag step will run to store the ReplayGain result.
    if (ReplayGainApplies(job.encoder) && TagStepApplies(job.encoder.outputFormat, job.batchOnly))
        passes << TPlanPass{TPassKind::MeasureOutput, MeasureDecodeArgs(in.name.path)};
    // "-v error" lets only error-level messages through, which is what fails the row; a script
    // writes no file to verify.
    if (job.verifyOutputs && !job.batchOnly)
        passes << TPlanPass{TPassKind::Verify, NullDecodeArgs(in.name.path, {}, QStringLiteral("-v error"))};
    return passes;
}

// The checks run in this order and the first match sets the note: a stream copy also measured too
// quiet reports FormatCannot.
void DecideGain(TRowPlanRec& plan, const TRowPlanInput& in)
{
    const EncoderSettings& settings = in.job->encoder;
    if (settings.loudness != kLoudnessNormalize) {
        plan.gainNote = TGainNote::NotAsked;
        return;
    }
    if (!NormalizeApplies(settings)) {
        plan.gainNote = TGainNote::FormatCannot;
        return;
    }
    if (!in.normalize) {
        plan.gainNote = TGainNote::TooQuiet;
        return;
    }
    // Every normalising case past here gets the ceiling, measured or not.
    plan.ceilingDb = settings.truePeak;
    if (!in.loudness) {
        // Not measured yet: a script normalises in one pass, a conversion waits for its Measure
        // pass.
        plan.gainNote = in.job->batchOnly ? TGainNote::OnePass : TGainNote::Measuring;
        return;
    }
    plan.gainDb = NormalizingGain(settings, *in.loudness);
    // gainDb is kept even when the note is Dynamic.
    plan.gainNote = OneGainFits(settings, *in.loudness) ? TGainNote::None : TGainNote::Dynamic;
}

TPlanTags DecideTags(const TRowPlanInput& in, const TEncodingParams& ep)
{
    const TConversionJob& job = *in.job;
    TPlanTags tags;
    // A plan that only measures writes no tags, even into a format that keeps them.
    tags.write = TagStepApplies(job.encoder.outputFormat, job.batchOnly) && !in.measureOnly;
    tags.settings = job.tags;
    if (tags.write && CoverApplies(job.tags))
        tags.coverFile = job.tags.coverFile;
    // Any loudness choice but off sets or clears gain tags, not only normalising.
    tags.loudnessTags = job.encoder.loudness != kLoudnessOff;
    tags.paramsAudio = ep.ParamsAudio;
    tags.rowIndex = in.index;
    tags.rowCount = in.rowCount;
    tags.chapterCount = in.chapterCount;
    // Other rows keep the defaults (chapter false, chapterNo -1, an empty cue).
    if (in.row && IsChapterRow(*in.row)) {
        tags.chapter = true;
        tags.chapterNo = in.row->colChapterNo;
        tags.chapterTitle = in.row->colChapterTitle;
        tags.cue = in.row->cue;
    }
    return tags;
}

} // namespace

// The pointer points into passes and stays valid only while the plan's list is unchanged.
const TPlanPass* TRowPlanRec::Pass(TPassKind kind) const
{
    const auto it = std::find_if(passes.cbegin(), passes.cend(),
                                 [kind](const TPlanPass& pass) { return pass.kind == kind; });
    return it == passes.cend() ? nullptr : &*it;
}

TRowPlanRec BuildRowPlan(const TRowPlanInput& in, TEncodingParams* epOut)
{
    const TConversionJob& job = *in.job;
    const TEncodingParams ep = BuildParams(in);
    TRowPlanRec plan;
    plan.index = in.index;
    plan.fileNo = in.fileNo;
    plan.input = in.input;
    plan.output = in.name.path;
    plan.naming = in.name.outcome;
    plan.inKeptSubFolder = in.name.inKeptSubFolder;
    // The run goes on with the encoder it found at its start, whatever a later look-up finds.
    plan.ffmpeg = in.base.ffmpeg.isEmpty() ? ep.ffmpeg : in.base.ffmpeg;
    plan.normalize = in.normalize && NormalizeApplies(job.encoder);
    plan.passes = Passes(in, ep, plan.normalize);
    plan.measureOnly = in.measureOnly;
    plan.scriptOnly = job.batchOnly;
    // Two reads whenever normalising or the ITU downmix applies, even for a row already measured
    // and so without a Measure pass.
    plan.readPasses = (NormalizeApplies(job.encoder) || ep.ItuDownmix) && !job.batchOnly ? 2 : 1;
    plan.progressSeconds = ProgressSeconds(ep, *in.info);
    plan.expectedSeconds = ExpectedSeconds(ep, *in.info);
    plan.settingsInvalid = ep.SettingsInvalid;
    plan.loudness = in.loudness;
    DecideGain(plan, in);
    plan.tags = DecideTags(in, ep);
    // Scripts and album measuring write no output, so there is nothing to verify or re-date.
    const bool writes = !job.batchOnly && !in.measureOnly;
    plan.verify = job.verifyOutputs && writes;
    plan.keepDates = job.keepFileDates && writes;
    if (epOut)
        *epOut = ep;
    return plan;
}

// An empty logLevel leaves ffmpeg's default level; "-map 0:a" keeps only audio, "-f null -"
// discards the decoded result.
CommandLine NullDecodeArgs(const QString& file, const QString& filters, const QString& logLevel)
{
    CommandLine args;
    args.AddOptions(QStringLiteral("-nostdin -hide_banner -nostats ") + logLevel + QStringLiteral(" -i "))
        .AddPath(file)
        .AddOptions(QStringLiteral(" -map 0:a ") + filters + QStringLiteral(" -f null -"));
    return args;
}

CommandLine MeasureDecodeArgs(const QString& file)
{
    CommandLine args;
    args.AddOptions(QStringLiteral("-nostdin -hide_banner -nostats -i "))
        .AddPath(file)
        .AddOptions(QStringLiteral(" -map 0:a ") + LoudnessPcmOutput());
    return args;
}

bool RunPlanTagStep(const TRowPlanRec& plan, const QString& input, const QString& writtenFile,
                    const TTagValues& loudnessTags, QString* failure)
{
    // No tag step counts as success, so the caller moves on.
    if (!plan.tags.write)
        return true;
    // The tag step reads only a row's chapter cells; the rest stays empty.
    TFileRow row;
    // Only chapter plans fill these cells; any other plan passes an empty row.
    if (plan.tags.chapter) {
        row.colFileType = 1;
        row.colChapterNo = plan.tags.chapterNo;
        row.colChapterTitle = plan.tags.chapterTitle;
        row.cue = plan.tags.cue;
    }
    const TagRowPlace place{&row, plan.tags.rowIndex, plan.tags.rowCount, plan.tags.chapterCount};
    TagSettings settings = plan.tags.settings;
    // The plan's cover replaces the settings' own, so a cover goes in only when CoverApplies held
    // while planning.
    settings.coverFile = plan.tags.coverFile;
    QString error;
    if (RunTagStep(input, writtenFile, settings, place, plan.tags.paramsAudio, &error,
                   plan.tags.loudnessTags ? loudnessTags : TTagValues()))
        return true;
    if (failure)
        *failure = error.isEmpty() ? QStringLiteral("unknown error") : error;
    return false;
}
