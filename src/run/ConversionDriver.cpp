// The conversion's scheduler: the start checks, up to N rows at once (each on its own thread with its
// own runner), the feed of rows still being added, the run's progress, the abort and the end.
#include "run/ConversionDriver.h"

#include "analysis/FileRow.h"
#include "job/InputPath.h"
#include "job/OutputTags.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "run/ResultCheck.h"
#include "run/RunShape.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How long one wait for a feed's next row lasts before an Abort is looked for again.
constexpr int kFeedWaitMs = 20;
// The time left is shown anew at least this often, also while an encoder reports nothing.
constexpr qint64 kJobsRefreshMs = 1000;

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

ConversionDriver::ConversionDriver(const TAppParams& appParams, const TAppStrings& strings,
                                   IConversionObserver& observer)
    : m_sharedParams(appParams), m_strings(strings), m_observer(observer), m_log(m_observer),
      m_analysis([this] { return Aborting(); })
{
}

ConversionDriver::~ConversionDriver() = default;

void ConversionDriver::SetAbortTimings(int escalateMs, int quitWaitMs)
{
    m_escalateMs = escalateMs;
    m_quitWaitMs = quitWaitMs;
}

bool ConversionDriver::RequestAbort()
{
    if (m_abortRequested)
        return true;
    if (!m_converting)
        return false;
    m_abortRequestedAtMs = NowMs();
    m_abortRequested = true;
    const std::lock_guard lock(m_runMutex);
    for (const auto& run : std::as_const(m_running))
        run->runner.WriteToStdIn(QStringLiteral("q"));
    return true;
}

void ConversionDriver::OnIdle(RowRun& run)
{
    // A silent encoder still makes the time left change.
    if (ClockMs() - m_lastReportMs >= kJobsRefreshMs)
        ReportJobs();
    // The abort timer: one period after Abort the encoders are ended by force.
    if (m_abortRequested && !m_abortForced && NowMs() - m_abortRequestedAtMs >= m_escalateMs)
        m_abortForced = true;
    if (m_abortForced && run.runner.IsRunning())
        ForcedAbortStep(run);
}

void ConversionDriver::OnLine(RowRun& run, const QString& line)
{
    if (m_abortForced)
        ForcedAbortStep(run);
    m_pipeline->OnLine(run, line);
    if (const std::optional<TProgressReading> reading = ReadProgressReading(line)) {
        // A second pass goes on from where the first one's media time ended.
        const double before = reading->seconds >= 0 ? (run.pass - 1) * double(run.expectedSeconds) : 0;
        const std::lock_guard lock(m_runMutex);
        m_timeLeft.Reading(run.index, reading->seconds + before, reading->speed, ClockMs());
    }
    const TProgressCounters counters{run.fileNo, m_checkedCount, run.expectedSeconds, run.pass, run.passes};
    const TProgressView view = run.progressScanner.Update(run.lines, counters);
    if (view.Ignored)
        return;
    {
        const std::lock_guard lock(m_runMutex);
        if (view.Percentage > 0)
            run.percent = view.Percentage;
        if (view.SpeedText)
            run.speed = *view.SpeedText;
    }
    const auto hold = m_observer.Hold();
    m_observer.RowProgress({run.index, counters, view});
    ReportJobs();
}

void ConversionDriver::ForcedAbortStep(RowRun& run)
{
    if (run.runner.WriteToStdIn(QStringLiteral("q")))
        QThread::msleep(m_quitWaitMs);
    // The encoder's own process tree only (a wrapper and what it started): analyses running for
    // the list use the same program and must live on (the next rows' end with the run).
    run.runner.KillTree();
}

void ConversionDriver::ExpectSeconds(int row, double seconds)
{
    const std::lock_guard lock(m_runMutex);
    m_timeLeft.SetExpected(row, seconds);
}

void ConversionDriver::EncoderEnded(RowRun& run)
{
    {
        const std::lock_guard lock(m_runMutex);
        run.encoded = true;
    }
    m_rowDone.notify_all();
}

TConversionResult ConversionDriver::actConvertExecute(QList<TFileRow> rows, const TConversionJob& job,
                                                      RowFeed* feed)
{
    TConversionResult result;
    result.batchOnly = job.batchOnly;
    m_abortForced = false;
    m_abortRequested = false;
    m_converting = true;
    // The conversion works on its own copy: tool lookups write the record, and the window's
    // thread keeps reading the shared one meanwhile.
    m_appParams = m_sharedParams;
    m_log.Clear();
    m_feed = feed;
    const auto forgetFeed = qScopeGuard([this] { m_feed = nullptr; });
    TakeFirstFedRows(rows, job);

    const StartOutcome start = Start(rows, job);
    result.checkedCount = m_checkedCount;
    if (start != StartOutcome::Go) {
        result.stoppedEarly = start == StartOutcome::Stop;
        return Stopped(result);
    }

    const bool stopped = RunRows(rows, job);
    // Rows that came too late to start are still the job's: the observer counts them as not reached.
    // The loop only ends early on an Abort or a stop, which waits for no analysis.
    if (FeedPending())
        TakeFedRows(rows, 0);
    result.checkedCount = m_checkedCount;
    if (!stopped)
        WriteAlbumGain(job);
    result.errorCount = m_log.Log().ErrorCount();
    if (stopped) {
        result.stoppedEarly = true;
        return Stopped(result);
    }
    result.aborted = Aborting();
    EndOfLoop(job, result);
    return result;
}

TConversionResult ConversionDriver::Stopped(TConversionResult result)
{
    CleanUp();
    m_observer.RunFinished(result);
    return result;
}

bool ConversionDriver::RunRows(QList<TFileRow>& rows, const TConversionJob& job)
{
    QList<int> order;
    const int jobs = EffectiveJobs(job);
    {
        const std::lock_guard lock(m_runMutex);
        m_totalMs = 0;
        m_finishedMs = 0;
        m_finishedCount = 0;
        m_timeLeft.Begin({}, jobs);
        m_clock.start();
    }
    AdmitRows(rows, 0, order, job);
    m_analysis.Begin(m_appParams, m_baseEp.ffmpeg, !StreamsFromEncoder(job),
                     job.prefetchAnalysis && !job.batchOnly, jobs);
    m_albumMeasures.clear();
    m_albumLoudness.reset();
    m_replayGainParts.clear();
    if (MeasuresAlbumFirst(job)) {
        const bool stopped = LoopRows(rows, order, job, true);
        if (stopped || Aborting())
            return stopped;
        QList<std::shared_ptr<const LoudnessMeter>> meters;
        for (const TAlbumPart& part : std::as_const(m_albumMeasures))
            meters << part.meter;
        m_albumLoudness = LoudnessMeter::AlbumLoudness(meters);
    }
    return LoopRows(rows, order, job, false);
}

std::shared_ptr<RowRun> ConversionDriver::NewRun(const QList<TFileRow>& rows, const QList<int>& order,
                                                 int next, const TConversionJob& job, bool measureOnly) const
{
    auto run = std::make_shared<RowRun>();
    run->index = order[next];
    run->fileNo = next + 1;
    run->rowCount = int(rows.size());
    run->chapterCount = ChapterCountAt(rows, run->index);
    run->row = rows[run->index];
    run->normalize = NormalizeApplies(job.encoder);
    run->passes = Passes(job);
    run->measureOnly = measureOnly;
    TakeAlbumMeasure(*run);
    return run;
}

bool ConversionDriver::LoopRows(QList<TFileRow>& rows, QList<int>& order, const TConversionJob& job,
                                bool measureOnly)
{
    const int jobs = EffectiveJobs(job);
    int next = 0;
    bool stopped = false;
    for (;;) {
        if (FeedPending())
            TakeAndAdmit(rows, order, job, 0);
        // Names are reserved here, one row after another in row order, before a row starts.
        while (!stopped && !Aborting() && EncodingCount() < jobs && HasRowAt(rows, order, next, job)) {
            const std::shared_ptr<RowRun> run = NewRun(rows, order, next, job, measureOnly);
            RowPause(job);
            m_analysis.AheadOf(rows, order, next, jobs);
            ++next;
            m_log.RowStarted(run->index);
            const RowPipeline::Prepared prepared = m_pipeline->Prepare(*run);
            if (prepared == RowPipeline::Prepared::Run)
                StartRow(run);
            else
                RowEnded(*run);
            stopped = prepared == RowPipeline::Prepared::Stop;
        }
        if (RunningCount() == 0)
            break;
        const bool more = !stopped && (next < order.size() || FeedPending());
        stopped = !WaitForFinishedRows(more ? jobs : 0) || stopped;
    }
    return stopped;
}

void ConversionDriver::TakeFirstFedRows(QList<TFileRow>& rows, const TConversionJob& job)
{
    // Album normalising measures every row before the first converts, and automatic track numbers
    // count the whole list: both wait for it.
    const bool trackCount = job.tags.tagMode == kTagAddCustom && job.tags.autoNumbering;
    const bool wholeList = MeasuresAlbumFirst(job) || trackCount || job.batchOnly;
    const auto anyChecked = [&rows] {
        return std::any_of(rows.cbegin(), rows.cend(), [](const TFileRow& r) { return r.colActive; });
    };
    while (FeedPending() && (wholeList || !anyChecked()))
        TakeFedRows(rows, kFeedWaitMs);
}

qsizetype ConversionDriver::TakeFedRows(QList<TFileRow>& rows, int waitMs)
{
    const QList<TFileRow> fed = m_feed->Take(waitMs);
    const qsizetype pending = m_feed->PendingInputs().size();
    {
        const std::lock_guard lock(m_runMutex);
        m_pendingFiles = int(pending);
    }
    if (fed.isEmpty())
        return 0;
    rows.append(fed);
    m_observer.RowsAdded(fed);
    return fed.size();
}

void ConversionDriver::AdmitRows(const QList<TFileRow>& rows, qsizetype from, QList<int>& order,
                                 const TConversionJob& job)
{
    const std::lock_guard lock(m_runMutex);
    for (qsizetype index = from; index < rows.size(); ++index) {
        if (!rows[index].colActive)
            continue;
        order << int(index);
        m_totalMs += RowWeightMs(rows[index]);
        m_timeLeft.SetExpected(int(index), PlannedSeconds(rows[index], job.encoder) * Passes(job));
    }
}

void ConversionDriver::TakeAndAdmit(QList<TFileRow>& rows, QList<int>& order, const TConversionJob& job,
                                    int waitMs)
{
    const qsizetype from = rows.size();
    if (TakeFedRows(rows, waitMs) == 0)
        return;
    // Start counted the rows there were; these come after.
    m_checkedCount +=
        int(std::count_if(rows.cbegin() + from, rows.cend(), [](const TFileRow& r) { return r.colActive; }));
    AdmitRows(rows, from, order, job);
}

bool ConversionDriver::HasRowAt(QList<TFileRow>& rows, QList<int>& order, int next, const TConversionJob& job)
{
    // Waiting here leaves the finished rows waiting too; an analysis takes a few milliseconds.
    while (next >= order.size() && FeedPending() && !Aborting())
        TakeAndAdmit(rows, order, job, kFeedWaitMs);
    return next < order.size();
}

void ConversionDriver::TakeAlbumMeasure(RowRun& run) const
{
    const auto it = m_albumMeasures.constFind(run.index);
    if (run.measureOnly || !m_albumLoudness || !std::isfinite(*m_albumLoudness) ||
        it == m_albumMeasures.cend())
        return;
    // Measured with the others: the run only converts. A row the album could not measure measures
    // itself, and reports why.
    run.loudness = AlbumMeasure(it->measure, *m_albumLoudness);
    run.pass = 2;
    run.basePercent = 50;
}

int ConversionDriver::RunningCount()
{
    const std::lock_guard lock(m_runMutex);
    return int(m_running.size());
}

int ConversionDriver::EncodingCount()
{
    const std::lock_guard lock(m_runMutex);
    return EncodingCountLocked();
}

int ConversionDriver::EncodingCountLocked() const
{
    return int(
        std::count_if(m_running.cbegin(), m_running.cend(), [](const auto& r) { return !r->encoded; }));
}

void ConversionDriver::ReportJobs()
{
    const auto hold = m_observer.Hold();
    TJobsProgress progress;
    {
        const std::lock_guard lock(m_runMutex);
        const qint64 now = ClockMs();
        m_lastReportMs = now;
        // Files still being added count once each until their rows come.
        progress.total = m_checkedCount + m_pendingFiles;
        progress.finished = m_finishedCount;
        double doneMs = m_finishedMs;
        for (const auto& run : std::as_const(m_running)) {
            // A row past its encoder (tagging, checking) leaves its column to the next one.
            if (!run->encoded)
                progress.running.append({run->index, run->fileNo, run->input, run->percent, run->speed,
                                         m_timeLeft.RowLeft(run->index, now)});
            doneMs += RowWeightMs(run->row) * std::max(run->percent - run->basePercent, 0) / 100.0;
        }
        // Until their rows come, files still being added weigh what the rows so far weigh on average.
        const double pendingMs = m_checkedCount > 0 ? m_pendingFiles * m_totalMs / m_checkedCount : 0;
        const double totalMs = m_totalMs + pendingMs;
        progress.percent = totalMs > 0 ? std::clamp(int(100.0 * doneMs / totalMs), 0, 100) : 0;
        progress.secondsLeft = m_timeLeft.TotalLeft(now);
    }
    m_observer.JobsProgress(progress);
}

qint64 ConversionDriver::ClockMs() const
{
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

void ConversionDriver::WriteAlbumGain(const TConversionJob& job)
{
    if (!ReplayGainApplies(job.encoder) || !job.encoder.albumGain || job.batchOnly || Aborting())
        return;
    QList<std::shared_ptr<const LoudnessMeter>> meters;
    TLoudnessMeasure album;
    album.truePeak = -std::numeric_limits<double>::infinity();
    for (const TAlbumPart& part : std::as_const(m_replayGainParts)) {
        meters << part.meter;
        album.truePeak = std::max(album.truePeak, part.measure.truePeak);
    }
    album.integrated = LoudnessMeter::AlbumLoudness(meters);
    if (!std::isfinite(album.integrated))
        return;
    for (auto it = m_replayGainParts.cbegin(); it != m_replayGainParts.cend(); ++it) {
        QString error;
        if (WriteOutputTagValues(it->output, LoudnessTagValues(it->output, it->measure, album), &error))
            continue;
        m_log.Add(it.key(),
                  QStringLiteral("File no %1: the album gain could not be written into \"%2\": %3")
                      .arg(it.key() + 1)
                      .arg(it->output, error),
                  false);
    }
}

bool ConversionDriver::WaitForFinishedRows(int startAt)
{
    QList<std::shared_ptr<RowRun>> finished;
    {
        std::unique_lock lock(m_runMutex);
        const auto anyDone = [this, startAt] {
            return EncodingCountLocked() < startAt ||
                   std::any_of(m_running.cbegin(), m_running.cend(), [](const auto& r) { return r->done; });
        };
        // Rows still being added join the order, the totals and the counts as they come.
        if (FeedPending())
            m_rowDone.wait_for(lock, std::chrono::milliseconds(kFeedWaitMs), anyDone);
        else
            m_rowDone.wait(lock, anyDone);
        for (const auto& run : std::as_const(m_running))
            if (run->done)
                finished << run;
    }
    bool goOn = true;
    for (const auto& run : std::as_const(finished))
        goOn = FinishRow(*run) && goOn;
    return goOn;
}

ConversionDriver::StartOutcome ConversionDriver::Start(const QList<TFileRow>& rows, const TConversionJob& job)
{
    m_baseEp = TEncodingParams{};
    m_baseEp.StartOffsetMs = 0;
    TVideoFileInfo noFile;
    ClearVideoFileInfo(noFile);
    GetEncodingParams(m_baseEp, job.encoder, noFile, nullptr, ToolLocator(m_appParams));
    m_pipeline = std::make_unique<RowPipeline>(RowPipeline::Shared{job, m_appParams, m_strings, m_observer,
                                                                   m_baseEp, m_claims, m_script, m_jobFile,
                                                                   m_analysis, m_log, *this});

    m_script = BatchScript(BatchScriptKindForFile(job.batchFileName));
    m_jobFile = JobFile(job.jobFile);
    // A job file's names are claimed on disk: the hosts that run it never race for one.
    const bool namesOnly = job.batchOnly && !m_jobFile.Active();
    m_claims = OutputClaims(namesOnly ? OutputClaims::Mode::Script : OutputClaims::Mode::Files);
    m_script.AddHeader();
    m_checkedCount = 0;
    const QString& ffmpeg = m_baseEp.ffmpeg;
    if (ffmpeg.isEmpty() || !QFileInfo(ffmpeg).isFile()) {
        m_observer.RunProblem(
            {TRunProblemKind::ToolMissing, ToolMissingMsgText(m_strings.Main.FFmpegNotExists)});
        return StartOutcome::Stop;
    }
    if (const QString invalid = InvalidNumberMessage(job.encoder, m_strings.Main); !invalid.isEmpty()) {
        m_observer.RunProblem({TRunProblemKind::InvalidSettings, invalid});
        return StartOutcome::Stop;
    }
    if (const QString cover = UnusableCover(job); !cover.isEmpty()) {
        m_observer.RunProblem({TRunProblemKind::InvalidSettings, cover});
        return StartOutcome::Stop;
    }
    m_script.AddEncoderLine(ffmpeg);
    if (job.batchOnly && NormalizeApplies(job.encoder))
        m_script.AddComment(
            QStringLiteral("The loudness is normalised in one pass here, by the dynamic mode of "
                           "loudnorm: the program measures each file first and applies one gain."));

    QStringList inputs;
    for (const TFileRow& row : rows)
        if (row.colActive)
            inputs << ConversionInputPath(row);
    m_checkedCount = int(inputs.size());
    // The files still being added are inputs too: an early row's output never takes one's name.
    const QStringList pending = m_feed ? m_feed->PendingInputs() : QStringList();
    {
        const std::lock_guard lock(m_runMutex);
        m_pendingFiles = int(pending.size());
    }
    inputs << pending;
    m_claims.SetInputs(inputs);
    if (m_checkedCount == 0)
        return StartOutcome::NoRows;
    m_observer.RunStarted({m_checkedCount, int(pending.size()), job.batchOnly});
    return StartOutcome::Go;
}

void ConversionDriver::StartRow(const std::shared_ptr<RowRun>& run)
{
    RowRun* const r = run.get();
    r->runner.SetLineHook([this, r](qint64, const QString& line) { OnLine(*r, line); });
    r->runner.SetIdleHook([this, r] { OnIdle(*r); });
    {
        const std::lock_guard lock(m_runMutex);
        m_running.insert(r->index, run);
    }
    ReportJobs();
    r->thread = std::thread([this, r] {
        m_pipeline->Run(*r);
        {
            const std::lock_guard lock(m_runMutex);
            r->done = true;
        }
        m_rowDone.notify_all();
    });
}

bool ConversionDriver::FinishRow(RowRun& run)
{
    if (run.thread.joinable())
        run.thread.join();
    if (run.startFailure) {
        m_claims.Discard(run.temp, run.name.path);
        m_observer.RunProblem({TRunProblemKind::StartFailure, *run.startFailure});
        RowEnded(run);
        return false;
    }
    if (run.measureOnly) {
        // A row that could not be measured gets no album share; it measures itself when converted.
        if (run.loudness)
            m_albumMeasures.insert(run.index, {*run.loudness, {}, run.meter});
        RowEnded(run);
        return true;
    }
    const bool kept = m_pipeline->Finish(run);
    if (kept && run.outputLoudness)
        m_replayGainParts.insert(run.index, {*run.outputLoudness, run.name.path, run.outputMeter});
    RowEnded(run);
    return true;
}

void ConversionDriver::RowEnded(const RowRun& run)
{
    {
        const std::lock_guard lock(m_runMutex);
        m_running.remove(run.index);
        if (run.measureOnly) {
            // Half the row's share; its time left goes on when it is converted.
            m_finishedMs += RowWeightMs(run.row) / 2;
        } else {
            m_finishedMs += RowWeightMs(run.row) * (100 - run.basePercent) / 100.0;
            ++m_finishedCount;
            m_timeLeft.Finished(run.index);
        }
    }
    m_log.RowFinished(run.index);
    ReportJobs();
}

void ConversionDriver::EndOfLoop(const TConversionJob& job, TConversionResult& result)
{
    m_script.AddPause();
    if (job.batchOnly) {
        QString error;
        const QString& fileName = m_jobFile.Active() ? m_jobFile.FileName() : job.batchFileName;
        result.scriptWritten = m_jobFile.Active() ? m_jobFile.SaveToFile(&error)
                                                  : m_script.SaveToFile(job.batchFileName, &error);
        if (!result.scriptWritten) {
            m_observer.RunProblem(
                {TRunProblemKind::ScriptNotWritten,
                 QStringLiteral("The script could not be written: \"%1\": %2").arg(fileName, error)});
            result.stoppedEarly = true;
            Stopped(result);
            return;
        }
    }
    result.abortForced = m_abortForced;
    CleanUp();
    m_observer.RunFinished(result);
    m_abortForced = false;
}

void ConversionDriver::CleanUp()
{
    m_analysis.End();
    m_script = BatchScript();
    m_jobFile = JobFile();
    m_claims = OutputClaims();
    m_converting = false;
    m_abortRequested = false;
}
