// How a job's settings shape its run.
#include "run/RunShape.h"

#include "analysis/AnalysisPool.h"
#include "analysis/Metadata.h"
#include "job/EncodingParams.h"
#include "job/Loudness.h"
#include "job/OutputTags.h"

#include <QThread>
#include <algorithm>

namespace {

// How long each pause of RowPause sleeps, in milliseconds.
constexpr int kRowPauseMs = 150;

} // namespace

bool StreamsFromEncoder(const TConversionJob& job)
{
    return job.streamsFromEncoder && !job.batchOnly && CommandWaitsForNoStreams(job.encoder);
}

int Passes(const TConversionJob& job)
{
    // A batch-only job writes a script and reads nothing, so normalising gives it no measuring
    // pass.
    return NormalizeApplies(job.encoder) && !job.batchOnly ? 2 : 1;
}

bool MeasuresAlbumFirst(const TConversionJob& job)
{
    return Passes(job) == 2 && job.encoder.albumGain;
}

int EffectiveJobs(const TConversionJob& job)
{
    // A batch-only job runs one row at a time; otherwise the job's setting decides, through
    // JobCount.
    return job.batchOnly ? 1 : JobCount(job.jobs);
}

double RowWeightMs(const TFileRow& row)
{
    // colDuration is in milliseconds, and it is floored at one second: an unknown 0 or a 250 ms
    // row weighs 1000, a 5000 ms row 5000.
    return std::max(row.colDuration, 1000.0);
}

double PlannedSeconds(const TFileRow& row, const EncoderSettings& settings)
{
    const double whole = row.colDuration > 0 ? row.colDuration : -1;
    // An unknown length (whole -1) gives a negative result here too.
    if (IsChapterRow(row))
        return whole / 1000;
    TEncodingParams ep;
    GetAdditionalParamsStr(ep, settings, &row);
    const double start = std::max(ep.StartOffsetMs, 0);
    if (ep.DurationMs >= 0)
        return (whole < 0 ? ep.DurationMs : std::clamp(whole - start, 0.0, double(ep.DurationMs))) / 1000;
    return whole < 0 ? -1 : std::max(whole - start, 0.0) / 1000;
}

QString UnusableCover(const TConversionJob& job)
{
    if (job.batchOnly || !CoverApplies(job.tags) || !TagStepApplies(job.encoder.outputFormat, job.batchOnly))
        return {};
    QString error;
    // Only the error matters here; the picture read is discarded.
    ReadCoverPicture(job.tags.coverFile, &error);
    return error;
}

void RowPause(const TConversionJob& job)
{
    if (job.rowPauses)
        QThread::msleep(kRowPauseMs);
}
