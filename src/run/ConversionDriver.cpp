// The conversion loop: start steps, up to N rows at once (each its own encoder thread and runner),
// the end of the loop and the clean-up.
#include "run/ConversionDriver.h"

#include "params/ToolLocator.h"

#include "analysis/FileRow.h"
#include "analysis/MediaAnalysis.h"
#include "analysis/Metadata.h"
#include "common/Files.h"
#include "job/InputPath.h"
#include "job/Loudness.h"
#include "job/OutputFileName.h"
#include "job/OutputTags.h"
#include "job/OutputTempName.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"
#include "params/AppParams.h"
#include "run/ConversionObserver.h"
#include "run/EncoderVerdict.h"
#include "run/FileTimes.h"
#include "run/OutputFilter.h"
#include "run/ProgressParser.h"
#include "run/ResultCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace {

constexpr int kRowPauseMs = 150;
// How long one wait for a feed's next row lasts before an Abort is looked for again.
constexpr int kFeedWaitMs = 20;
// The time left is shown anew at least this often, also while an encoder reports nothing.
constexpr qint64 kJobsRefreshMs = 1000;
const QString kWarningTitle = QStringLiteral("Vorcasta");

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The user's own arguments may turn ffmpeg's log below "info": then its closing statistics are
// missing and cannot be held against the run.
bool LogTurnedDown(const QStringList& args)
{
    static const QStringList kQuiet = {QStringLiteral("quiet"), QStringLiteral("panic"),
                                       QStringLiteral("fatal"), QStringLiteral("error"),
                                       QStringLiteral("warning")};
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != QLatin1String("-loglevel") && args[i] != QLatin1String("-v"))
            continue;
        const QString level = args[i + 1].section(QChar('+'), -1).toLower();
        bool number = false;
        const int value = level.toInt(&number);
        if ((number && value < 32) || kQuiet.contains(level))
            return true;
    }
    return false;
}

// The analysis found streams but none of them is audio (garbage has no streams at all).
bool InputHasAudio(const TVideoFileInfo& info)
{
    return info.NumberOfAudioStreams > 0 || info.NumberOfVideoStreams == 0;
}

// ffmpeg's view of the streams can wait for the encoder's own banner: the output name and the
// stream choice do not hang on it (the bitrate taken from the source may, which a redo mends).
bool StreamsFromEncoder(const TConversionJob& job)
{
    return job.streamsFromEncoder && !job.batchOnly && CommandWaitsForNoStreams(job.encoder);
}

// Normalising reads a row's audio twice: once to measure it, once to convert it.
int Passes(const TConversionJob& job)
{
    return NormalizeApplies(job.encoder) && !job.batchOnly ? 2 : 1;
}

// Album normalising measures every row before the first is converted, for the one gain of them all.
bool MeasuresAlbumFirst(const TConversionJob& job)
{
    return Passes(job) == 2 && job.encoder.albumGain;
}

int EffectiveJobs(const TConversionJob& job)
{
    return job.batchOnly ? 1 : JobCount(job.jobs);
}

// The analysis of a row ahead of its turn, over the MediaInfo view it may carry from adding.
std::optional<TSharedSources> SourcesAhead(const QString& file, const TSharedSources& own, bool needBanner,
                                           const QString& mediaInfo, const QString& ffmpeg, ConRun& runner)
{
    auto sources = std::make_shared<TAnalysisSources>();
    StampSources(*sources, file);
    sources->mediaInfo = own ? own->mediaInfo : ReadMediaInfoView(file, mediaInfo);
    try {
        if (needBanner)
            sources->banner = ReadFFmpegBanner(file, ffmpeg, runner);
    } catch (const ConRunError&) {
        // The row's own analysis runs again and reports the start failure itself.
        return std::nullopt;
    }
    return TSharedSources(sources);
}

// Sources fit a row when they still hold for its file and carry ffmpeg's view where it is needed.
TSharedSources Fitting(const TSharedSources& sources, const QString& input, bool needBanner)
{
    const TSharedSources holding = HoldingSources(sources, input);
    return holding && (!needBanner || holding->banner) ? holding : nullptr;
}

// A row's share of the overall progress; a row without a known duration still counts.
double RowWeightMs(const TFileRow& row)
{
    return std::max(row.colDuration, 1000.0);
}

// The media seconds a row is expected to encode, before its own analysis: its chapter, or the
// range within its length; negative when not known.
double PlannedSeconds(const TFileRow& row, const EncoderSettings& settings)
{
    const double whole = row.colDuration > 0 ? row.colDuration : -1;
    if (IsChapterRow(row))
        return whole / 1000;
    TEncodingParams ep;
    GetAdditionalParamsStr(ep, settings, &row);
    const double start = std::max(ep.StartOffsetMs, 0);
    if (ep.DurationMs >= 0)
        return (whole < 0 ? ep.DurationMs : std::clamp(whole - start, 0.0, double(ep.DurationMs))) / 1000;
    return whole < 0 ? -1 : std::max(whole - start, 0.0) / 1000;
}

// A whole written file decoded to nothing, through the given filters (a check, a measurement).
CommandLine NullDecodeArgs(const QString& file, const QString& filters, const QString& logLevel = {})
{
    CommandLine args;
    args.AddOptions(QStringLiteral("-nostdin -hide_banner -nostats ") + logLevel + QStringLiteral(" -i "))
        .AddPath(file)
        .AddOptions(QStringLiteral(" -map 0:a ") + filters + QStringLiteral(" -f null -"));
    return args;
}

// What the row's command encodes, as its analysis found the file.
double ExpectedSeconds(const TEncodingParams& ep, const TVideoFileInfo& info)
{
    if (ep.StartOffsetMs > 0 && ep.EndOffsetMs < 0)
        return std::max(info.Seconds - ep.StartOffsetMs / 1000.0, 0.0);
    return ep.DurationMs > 0 ? ep.DurationMs / 1000.0 : -1;
}

} // namespace

struct ConversionDriver::RowRun
{
    int index = 0;  // in the list
    int fileNo = 0; // among the checked rows, from 1
    int rowCount = 0;
    int chapterCount = 0; // of a chapter row's file
    TFileRow row;
    QString input;
    TVideoFileInfo info;
    TSharedSources sources; // what info was made of; its MediaInfo view serves the banner read later
    TEncodingParams ep;
    CommandLine measureArgs; // normalising: the first pass over the row's audio
    TOutputName name;
    QString temp;
    QString tempError;
    CommandLine args;
    qint64 expectedSeconds = 0;
    std::optional<TFileTimes> times;
    ConRun runner;
    bool streamsPending = false;              // info is MediaInfo's alone until the encoder's banner is read
    bool redo = false;                        // the banner asked for another command than the one running
    bool normalize = false;                   // the command normalises (not for audio too quiet to measure)
    bool measureOnly = false;                 // album: this run only measures, before any row is converted
    std::optional<TLoudnessMeasure> loudness; // what the encoder run applies: the row's or the album's
    int pass = 1;                             // of `passes`: normalising reads the audio twice
    int passes = 1;
    int basePercent = 0;             // album: the row's share already counted by the measuring phase
    QStringList lines;               // written by the encoder thread only
    ProgressScanner progressScanner; // the progress display's reading of lines

    // Written by the encoder thread before `done`, read by the driver's thread after it.
    quint32 exitCode = 0;
    TEncoderVerdict verdict;
    QString tagFailure;                             // why the tag step left the encoder's file untagged
    QStringList warnings;                           // doubts about a good run's result, one log text each
    std::optional<TLoudnessMeasure> outputLoudness; // ReplayGain: the written file's
    double measuredSeconds = 0;                     // the length the first pass read
    bool aborted = false;
    std::optional<QString> startFailure;
    std::thread thread;

    // Guarded by m_runMutex.
    bool encoded = false; // the encoder has ended: its slot is free for the next row
    bool done = false;
    int percent = 0;
    QString speed;
};

ConversionDriver::ConversionDriver(const TAppParams& appParams, const TAppStrings& strings,
                                   IConversionObserver& observer)
    : m_sharedParams(appParams), m_strings(strings), m_observer(observer)
{
    // An analysis of the driver's own ends with an Abort, like the prefetched ones.
    m_analysisRunner.SetIdleHook([this] {
        if (Aborting())
            m_analysisRunner.KillTree();
    });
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

void ConversionDriver::OnLine(RowRun& run, const TConversionJob& job, const QString& line)
{
    if (m_abortForced)
        ForcedAbortStep(run);
    if (run.streamsPending && InputBannerComplete(line))
        ReadStreamsFromBanner(run, job);
    if (const std::optional<TProgressReading> reading = ReadProgressReading(line)) {
        // A second pass goes on from where the first one's media time ended.
        const double before = reading->seconds >= 0 ? (run.pass - 1) * double(run.expectedSeconds) : 0;
        const std::lock_guard lock(m_runMutex);
        m_timeLeft.Reading(run.index, reading->seconds + before, reading->speed, ClockMs());
    }
    const bool measuring = run.pass < run.passes;
    const TProgressTexts texts{measuring ? m_strings.Progress.MeasuringLoudness + QChar(':')
                                         : m_strings.Progress.ConvertingFile,
                               m_strings.Progress.Conversion_Complete, m_strings.Progress.lblProgress};
    const TProgressCounters counters{run.fileNo, m_checkedCount, run.expectedSeconds, run.pass, run.passes};
    const TProgressView view = run.progressScanner.Update(run.lines, counters, texts);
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
    m_observer.ProgressUpdate(view);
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

void ConversionDriver::Pause(const TConversionJob& job) const
{
    if (job.rowPauses)
        QThread::msleep(kRowPauseMs);
}

TConversionResult ConversionDriver::actConvertExecute(QList<TFileRow> rows, const TConversionJob& job,
                                                      RowFeed* feed)
{
    TConversionResult result;
    m_abortForced = false;
    m_abortRequested = false;
    m_converting = true;
    // The conversion works on its own copy: tool lookups write the record, and the window's
    // thread keeps reading the shared one meanwhile.
    m_appParams = m_sharedParams;
    m_errorLog.ClearErrorLog();
    m_observer.ErrorLogChanged(m_errorLog);
    m_feed = feed;
    const auto forgetFeed = qScopeGuard([this] { m_feed = nullptr; });
    TakeFirstFedRows(rows, job);

    const StartOutcome start = Start(rows, job);
    result.checkedCount = m_checkedCount;
    if (start != StartOutcome::Go) {
        result.stoppedEarly = start == StartOutcome::Stop;
        CleanUp();
        return result;
    }

    const bool stopped = RunRows(rows, job);
    // Rows that came too late to start are still the job's: the observer counts them as not reached.
    // The loop only ends early on an Abort or a stop, which waits for no analysis.
    if (FeedPending())
        TakeFedRows(rows, 0);
    result.checkedCount = m_checkedCount;
    if (!stopped)
        WriteAlbumGain(job);
    result.errorCount = m_errorLog.ErrorCount();
    if (stopped) {
        result.stoppedEarly = true;
        CleanUp();
        return result;
    }
    result.aborted = Aborting();
    EndOfLoop(job, result);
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
    if (job.prefetchAnalysis && !job.batchOnly)
        m_prefetch = std::make_unique<AnalysisPool<TSharedSources>>(jobs);
    m_albumMeasures.clear();
    m_albumLoudness.reset();
    m_replayGainParts.clear();
    if (MeasuresAlbumFirst(job)) {
        const bool stopped = LoopRows(rows, order, job, true);
        if (stopped || Aborting())
            return stopped;
        QList<TLoudnessPart> parts;
        for (const TAlbumPart& part : std::as_const(m_albumMeasures))
            parts << TLoudnessPart{part.measure.integrated, part.seconds};
        m_albumLoudness = CombinedLoudness(parts);
    }
    return LoopRows(rows, order, job, false);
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
            Pause(job);
            AnalyseAhead(rows, order, next, jobs, job);
            ++next;
            m_unfinished << run->index;
            const PrepareOutcome prepared = PrepareRow(*run, job);
            if (prepared == PrepareOutcome::Run)
                StartRow(run, job);
            else
                RowEnded(*run);
            stopped = prepared == PrepareOutcome::Stop;
        }
        if (RunningCount() == 0)
            break;
        const bool more = !stopped && (next < order.size() || FeedPending());
        stopped = !WaitForFinishedRows(job, more ? jobs : 0) || stopped;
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

void ConversionDriver::ReleaseEncoderSlot(RowRun& run)
{
    {
        const std::lock_guard lock(m_runMutex);
        run.encoded = true;
    }
    m_rowDone.notify_all();
}

void ConversionDriver::AnalyseAhead(const QList<TFileRow>& rows, const QList<int>& order, int next, int jobs,
                                    const TConversionJob& job)
{
    if (!m_prefetch)
        return;
    // The row about to start and up to one row per job after it.
    const bool needBanner = !StreamsFromEncoder(job);
    const QString mediaInfo = ToolLocator(m_appParams).GetMediaInfoDll();
    for (int k = next; k < order.size() && k <= next + jobs; ++k) {
        const TFileRow& row = rows[order[k]];
        const QString file = ConversionInputPath(row);
        if (m_prefetch->Contains(file) || KnownSources(row, file, needBanner))
            continue;
        const TSharedSources own = HoldingSources(row.analysis.sources, file);
        m_prefetch->Submit(file, [file, own, needBanner, mediaInfo, ffmpeg = m_ffmpeg](ConRun& runner) {
            return SourcesAhead(file, own, needBanner, mediaInfo, ffmpeg, runner);
        });
    }
}

ConversionDriver::StartOutcome ConversionDriver::Start(const QList<TFileRow>& rows, const TConversionJob& job)
{
    m_baseEp = TEncodingParams{};
    m_baseEp.StartOffsetMs = 0;
    m_observer.SetErrorWindowTitle(m_strings.Errors.Caption);
    TVideoFileInfo noFile;
    ClearVideoFileInfo(noFile);
    GetEncodingParams(m_baseEp, job.encoder, noFile, nullptr, ToolLocator(m_appParams));
    m_ffmpeg = m_baseEp.ffmpeg;
    m_observer.DisableAll();

    m_script = BatchScript(BatchScriptKindForFile(job.batchFileName));
    m_claims = OutputClaims(job.batchOnly ? OutputClaims::Mode::Script : OutputClaims::Mode::Files);
    m_script.AddHeader();
    m_checkedCount = 0;
    m_pendingLog.clear();
    m_unfinished.clear();
    if (m_ffmpeg.isEmpty() || !QFileInfo(m_ffmpeg).isFile()) {
        m_observer.ShowToolMissing(ToolMissingMsgText(m_strings.Main.FFmpegNotExists));
        return StartOutcome::Stop;
    }
    if (const QString invalid = InvalidNumberMessage(job.encoder, m_strings.Main); !invalid.isEmpty()) {
        m_observer.ShowWarning(invalid, kWarningTitle);
        return StartOutcome::Stop;
    }
    if (const QString cover = UnusableCover(job); !cover.isEmpty()) {
        m_observer.ShowWarning(cover, kWarningTitle);
        return StartOutcome::Stop;
    }
    m_script.AddEncoderLine(m_ffmpeg);
    if (job.batchOnly && NormalizeApplies(job.encoder))
        m_script.AddComment(
            QStringLiteral("The loudness is normalised in one pass here, by the dynamic mode of "
                           "loudnorm: the program measures each file first and applies one gain."));
    m_observer.ProgressBar(0);
    m_observer.SetAbortCaption(m_strings.Main.Abort);

    QStringList inputs;
    for (const TFileRow& row : rows)
        if (row.colActive)
            inputs << ConversionInputPath(row);
    m_checkedCount = int(inputs.size());
    // The files still being added are inputs too: an early row's output never takes one's name.
    const QStringList pending = m_feed ? m_feed->PendingInputs() : QStringList();
    m_pendingFiles = int(pending.size());
    inputs << pending;
    m_claims.SetInputs(inputs);
    if (m_checkedCount == 0)
        return StartOutcome::NoRows;
    const TRunParams& run = m_appParams.RunParams;
    if (!job.batchOnly && !(run.bAutoConvert && run.Silent >= 1))
        m_observer.ShowProgressWindow();
    return StartOutcome::Go;
}

QString ConversionDriver::UnusableCover(const TConversionJob& job)
{
    // Checked before the first row, so a wrong picture never leaves half a batch without covers.
    if (job.batchOnly || job.tags.tagMode != kTagAddCustom || job.tags.coverFile.isEmpty() ||
        !TagStepApplies(job.encoder.outputFormat, job.batchOnly))
        return {};
    QString error;
    ReadCoverPicture(job.tags.coverFile, &error);
    return error;
}

ConversionDriver::PrepareOutcome ConversionDriver::PrepareRow(RowRun& run, const TConversionJob& job)
{
    run.input = ConversionInputPath(run.row);
    try {
        AnalyseRowFile(run, job);
    } catch (const ConRunError& e) {
        m_observer.ShowStartFailure(QString::fromUtf8(e.what()));
        return PrepareOutcome::Stop;
    }
    const bool chapter = IsChapterRow(run.row);

    Pause(job);
    m_observer.ProgressInput(run.fileNo, m_checkedCount, run.input);
    m_observer.ProgressStatusColor(kWindowTextColor);
    if (run.measureOnly) {
        // Nothing is written yet: the album's files are only read.
        BuildRowCommand(run, job);
        return run.ep.SettingsInvalid ? PrepareOutcome::Stop : PrepareOutcome::Run;
    }

    const QString ext = GetExt(job.encoder, run.info, true);
    run.name = GetOutputFileName(run.row, ext, chapter, job.output, m_appParams.RunParams, m_strings.Main,
                                 &m_claims);
    const QString& output = run.name.path;
    // The name is this run's from here on; a row that does not get to its encoder gives it up.
    bool handedOn = false;
    const auto releaseOutput = qScopeGuard([&] {
        if (!handedOn && !output.isEmpty())
            m_claims.Discard({}, output);
    });
    switch (run.name.outcome) {
    case TNameOutcome::Skip:
        if (!job.batchOnly)
            m_observer.RowStatus(run.index, RowStatusText(TRowOutcome::Skipped, 0, m_strings.Main),
                                 m_appParams.ColorOK, TRowOutcome::Skipped);
        handedOn = true; // an existing file, not ours
        return PrepareOutcome::Done;
    case TNameOutcome::FolderError:
        if (m_appParams.RunParams.Silent < 2)
            m_observer.ShowWarning(run.name.error, kWarningTitle);
        m_observer.CloseProgram();
        return PrepareOutcome::Stop;
    case TNameOutcome::NoFreeName:
        m_observer.ShowWarning(FormatMsg(m_strings.Main.CantCreateDirectory, output), kWarningTitle);
        return PrepareOutcome::Stop;
    case TNameOutcome::New:
    case TNameOutcome::Renamed:
    case TNameOutcome::Overwritten:
        break;
    }

    const QString folder = QFileInfo(output).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        m_observer.ShowWarning(FormatMsg(m_strings.Main.CantCreateDirectory, folder), kWarningTitle);
        return PrepareOutcome::Stop;
    }
    if (!m_claims.InputClash().isEmpty())
        NoteInputClash(run);

    m_observer.ProgressBar(0);
    m_observer.ProgressOutput(output);
    m_observer.ProgressStatus(m_strings.Main.PleaseWait, kWindowTextColor);

    BuildRowCommand(run, job);
    if (run.streamsPending && LogTurnedDown(run.ep.OnePass.Arguments())) {
        // The user's arguments silence the banner: the streams must be known before the run.
        try {
            AnalyseWithFFmpeg(run);
        } catch (const ConRunError& e) {
            m_observer.ShowStartFailure(QString::fromUtf8(e.what()));
            return PrepareOutcome::Stop;
        }
        BuildRowCommand(run, job);
    }

    m_script.AddFileComment(run.fileNo);
    if (run.name.inKeptSubFolder)
        m_script.AddMakeFolder(folder);
    if (run.ep.SettingsInvalid)
        return PrepareOutcome::Stop;
    // A name with a line break cannot be a batch-file line; the save reports it, the run goes on.
    m_script.AddCommand(run.ep.OnePass);

    handedOn = true;
    if (job.batchOnly) {
        FinishRow(run, job); // the script writes it
        return PrepareOutcome::Done;
    }
    m_observer.ProgressClearValues();
    if (job.keepFileDates)
        run.times = ReadFileTimes(run.input);
    // The encoder writes a hidden file beside the output; only a good result takes the name.
    run.temp = m_claims.CreateTempFor(output, &run.tempError);
    run.args = run.ep.OnePass;
    run.args.ReplacePath(output, run.temp);
    return PrepareOutcome::Run;
}

void ConversionDriver::BuildRowCommand(RowRun& run, const TConversionJob& job)
{
    run.ep = m_baseEp;
    run.ep.fIn = run.input;
    run.ep.fOut = run.name.path;
    run.ep.Loudness = run.loudness;
    EncoderSettings settings = job.encoder;
    if (!run.normalize && settings.loudness == kLoudnessNormalize)
        settings.loudness = kLoudnessOff;
    GetEncodingParams(run.ep, settings, run.info, &run.row, ToolLocator(m_appParams));
    ApplyExtractFallback(run.ep, settings, GetExt(settings, run.info, true));
    run.measureArgs = run.ep.MeasurePass;

    run.expectedSeconds = run.ep.DurationMs / 1000;
    if (run.ep.StartOffsetMs > 0 && run.ep.EndOffsetMs < 0)
        run.expectedSeconds = qint64(run.info.Seconds) - run.ep.StartOffsetMs / 1000;
    // A length the analysis could not find leaves the planned one standing.
    if (const double expected = ExpectedSeconds(run.ep, run.info); expected >= 0) {
        const std::lock_guard lock(m_runMutex);
        m_timeLeft.SetExpected(run.index, expected * run.passes);
    }
    run.args = run.ep.OnePass;
    if (!run.temp.isEmpty())
        run.args.ReplacePath(run.name.path, run.temp);
}

void ConversionDriver::ReadStreamsFromBanner(RowRun& run, const TConversionJob& job)
{
    run.streamsPending = false;
    run.info = VideoFileInfoFromBanner(run.input, InputBannerLines(run.lines), run.sources->mediaInfo);
    const auto runningArgs = [&run] {
        return (run.pass < run.passes ? run.measureArgs : run.args).Arguments();
    };
    const QStringList running = runningArgs();
    BuildRowCommand(run, job);
    if (runningArgs() == running)
        return;
    // ffmpeg sees the streams otherwise than MediaInfo did (a source bitrate only it knows): what this
    // run writes is thrown away and the row runs again with the command its analysis gives.
    run.redo = true;
    run.runner.KillTree();
}

void ConversionDriver::StartRow(const std::shared_ptr<RowRun>& run, const TConversionJob& job)
{
    RowRun* const r = run.get();
    r->runner.SetLineHook([this, r, &job](qint64, const QString& line) { OnLine(*r, job, line); });
    r->runner.SetIdleHook([this, r] { OnIdle(*r); });
    {
        const std::lock_guard lock(m_runMutex);
        m_running.insert(r->index, run);
    }
    ReportJobs();
    r->thread = std::thread([this, r, &job] {
        EncodeRow(*r, job);
        {
            const std::lock_guard lock(m_runMutex);
            r->done = true;
        }
        m_rowDone.notify_all();
    });
}

void ConversionDriver::EncodeRow(RowRun& run, const TConversionJob& job)
{
    if (run.measureOnly) {
        try {
            MeasureLoudness(run, job);
        } catch (const ConRunError& e) {
            run.startFailure = QString::fromUtf8(e.what());
        }
        return;
    }
    if (run.temp.isEmpty()) {
        run.lines << QStringLiteral("No temporary file could be made beside the output: ") + run.tempError;
        run.verdict.failure = TEncoderFailure::WriteFailed;
        run.aborted = Aborting();
        return;
    }
    try {
        if (run.normalize && !run.loudness && !MeasureLoudness(run, job))
            return;
        run.pass = run.passes;
        run.exitCode = RunPass(run, run.args, job);
    } catch (const ConRunError& e) {
        run.startFailure = QString::fromUtf8(e.what());
        return;
    }
    // An Abort that comes after the encoder ended leaves its file to be finished. The next row's
    // encoder may start while this one's file is judged, tagged and checked.
    run.aborted = Aborting();
    ReleaseEncoderSlot(run);
    if (!run.aborted)
        run.verdict = JudgeEncoderRun(run.exitCode, run.lines, GetFileSizeInt(run.temp),
                                      InputHasAudio(run.info), LogTurnedDown(run.args.Arguments()));
    else if (run.exitCode != 0)
        run.verdict.failure = TEncoderFailure::Damaged;
    if (!run.verdict.Ok() || run.aborted)
        return;
    if (!LogTurnedDown(run.args.Arguments())) {
        const qint64 expectedMs = ExpectedLengthMs(run.ep, run.info, job.encoder.audioTrackNo, run.lines);
        run.warnings += RunWarnings(run.lines, expectedMs, run.index + 1, run.input);
        if (run.normalize)
            NoteDynamicNormalizing(run, job);
    }
    if (ReplayGainApplies(job.encoder) && TagStepApplies(job.encoder.outputFormat, job.batchOnly) &&
        !MeasureOutput(run))
        return;
    // Tags and dates go into the hidden file, so the final name never shows a half-written file.
    if (TagStepApplies(job.encoder.outputFormat, job.batchOnly)) {
        const TagRowPlace place{&run.row, run.index, run.rowCount, run.chapterCount};
        const TTagValues loudnessTags = job.encoder.loudness == kLoudnessOff
                                            ? TTagValues()
                                            : LoudnessTagValues(run.name.path, run.outputLoudness, {});
        if (!RunTagStep(run.input, run.temp, job.tags, place, run.ep.ParamsAudio, &run.tagFailure,
                        loudnessTags) &&
            run.tagFailure.isEmpty())
            run.tagFailure = QStringLiteral("unknown error");
    }
    if (job.verifyOutputs && !job.batchOnly && !VerifyOutput(run))
        return;
    if (run.times)
        WriteFileTimes(run.temp, *run.times);
}

bool ConversionDriver::MeasureLoudness(RowRun& run, const TConversionJob& job)
{
    run.pass = 1;
    const quint32 code = RunPass(run, run.measureArgs, job);
    if (Aborting()) {
        run.aborted = true;
        return false;
    }
    const std::optional<TLoudnessMeasure> measure = ReadEbur128Summary(run.lines);
    if (code != 0 || !measure) {
        // The source did not read to its end: the row fails as its conversion would have.
        run.exitCode = code;
        run.verdict = JudgeEncoderRun(code, run.lines, 0, InputHasAudio(run.info));
        if (run.verdict.Ok())
            run.verdict.failure = TEncoderFailure::Damaged;
        return false;
    }
    run.measuredSeconds = WrittenLengthMs(run.lines) / 1000.0;
    run.lines.clear();
    run.progressScanner.Reset();
    if (HasUsableLoudness(*measure)) {
        run.loudness = *measure;
    } else {
        run.normalize = false;
        run.warnings << QStringLiteral("File no %1 \"%2\": the audio is too quiet or too short (under 0.4 s) "
                                       "to measure its loudness; it was converted without normalising.")
                            .arg(run.index + 1)
                            .arg(run.input);
    }
    BuildRowCommand(run, job);
    return true;
}

void ConversionDriver::NoteDynamicNormalizing(RowRun& run, const TConversionJob& job)
{
    if (!run.loudness || OneGainFits(job.encoder, *run.loudness))
        return;
    const double gain = NormalizingGain(job.encoder, *run.loudness);
    const std::optional<double> reached = ReadLoudnormOutputLoudness(run.lines);
    const QString outcome =
        reached && std::isfinite(*reached)
            ? QStringLiteral(", and reached %1 LUFS").arg(QString::number(*reached, 'f', 1))
            : QString();
    run.warnings << QStringLiteral(
                        "File no %1 \"%2\": one gain of %3 dB would take the true peak to %4 dBTP, "
                        "above the ceiling of %5 dBTP; loudnorm normalised it dynamically instead, "
                        "which narrows its loudness range%6.")
                        .arg(run.index + 1)
                        .arg(run.input, QString::number(gain, 'f', 1),
                             QString::number(run.loudness->truePeak + gain, 'f', 1),
                             QString::number(job.encoder.truePeak, 'f', 1), outcome);
}

bool ConversionDriver::MeasureOutput(RowRun& run)
{
    // The file as players will decode it: its gain tags describe exactly that.
    QStringList lines;
    RunCommand(run, NullDecodeArgs(run.temp, QStringLiteral("-af ") + LoudnessMeasureFilter()), &lines);
    if (Aborting()) {
        run.aborted = true;
        return false;
    }
    run.outputLoudness = ReadEbur128Summary(lines);
    if (!run.outputLoudness || !HasUsableLoudness(*run.outputLoudness)) {
        run.outputLoudness.reset();
        run.warnings << QStringLiteral("File no %1 \"%2\": the written file is too quiet or too short (under "
                                       "0.4 s) to measure its loudness; it has no ReplayGain tags.")
                            .arg(run.index + 1)
                            .arg(run.input);
    }
    return true;
}

void ConversionDriver::WriteAlbumGain(const TConversionJob& job)
{
    if (!ReplayGainApplies(job.encoder) || !job.encoder.albumGain || job.batchOnly || Aborting())
        return;
    QList<TLoudnessPart> parts;
    TLoudnessMeasure album;
    album.truePeak = -std::numeric_limits<double>::infinity();
    for (const TAlbumPart& part : std::as_const(m_replayGainParts)) {
        parts << TLoudnessPart{part.measure.integrated, part.seconds};
        album.truePeak = std::max(album.truePeak, part.measure.truePeak);
    }
    album.integrated = CombinedLoudness(parts);
    if (!std::isfinite(album.integrated))
        return;
    for (auto it = m_replayGainParts.cbegin(); it != m_replayGainParts.cend(); ++it) {
        QString error;
        if (WriteOutputTagValues(it->output, LoudnessTagValues(it->output, it->measure, album), &error))
            continue;
        AddLogEntry(it.key(),
                    QStringLiteral("File no %1: the album gain could not be written into \"%2\": %3")
                        .arg(it.key() + 1)
                        .arg(it->output, error),
                    false);
    }
}

bool ConversionDriver::VerifyOutput(RowRun& run)
{
    // The whole file as it will be kept, tags included, decoded by the same ffmpeg: anything it
    // prints at the error level is damage a player would meet.
    QStringList lines;
    const quint32 code = RunCommand(run, NullDecodeArgs(run.temp, {}, QStringLiteral("-v error")), &lines);
    if (Aborting()) {
        run.aborted = true;
        return false;
    }
    lines.removeAll(QString());
    if (code == 0 && lines.isEmpty())
        return true;
    run.verdict.failure = TEncoderFailure::Undecodable;
    run.lines << QStringLiteral("The check of the written file (exit code %1):").arg(code) << lines;
    return false;
}

quint32 ConversionDriver::RunPass(RowRun& run, const CommandLine& args, const TConversionJob& job)
{
    quint32 code = RunCommand(run, args);
    // A run that ended before its output part still showed the input's streams.
    if (run.streamsPending)
        ReadStreamsFromBanner(run, job);
    // `args` is the row's own command, which that reading may have rebuilt: the redo runs the new one.
    if (std::exchange(run.redo, false) && !Aborting()) {
        run.lines.clear();
        run.progressScanner.Reset();
        code = RunCommand(run, args);
    }
    return code;
}

quint32 ConversionDriver::RunCommand(RowRun& run, const CommandLine& args, QStringList* lines)
{
    if (Aborting())
        return 0;
    return run.runner.RunConsoleApp(m_ffmpeg, args.Arguments(), lines ? lines : &run.lines);
}

bool ConversionDriver::WaitForFinishedRows(const TConversionJob& job, int startAt)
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
        goOn = FinishRow(*run, job) && goOn;
    return goOn;
}

bool ConversionDriver::FinishRow(RowRun& run, const TConversionJob& job)
{
    if (run.thread.joinable())
        run.thread.join();
    const QString& output = run.name.path;
    if (run.startFailure) {
        m_claims.Discard(run.temp, output);
        m_observer.ShowStartFailure(*run.startFailure);
        RowEnded(run);
        return false;
    }
    if (run.measureOnly) {
        // A row that could not be measured gets no album share; it measures itself when converted.
        if (run.loudness)
            m_albumMeasures.insert(run.index, {*run.loudness, run.measuredSeconds, {}});
        RowEnded(run);
        return true;
    }
    if (!job.batchOnly) {
        bool keep = false;
        if (run.verdict.Ok() && !run.aborted) {
            QString error;
            keep = m_claims.Commit(run.temp, output, &error);
            if (!keep) {
                run.verdict.failure = TEncoderFailure::WriteFailed;
                run.lines << QStringLiteral("The finished file could not take its name \"%1\": %2")
                                 .arg(output, error);
            }
        }
        if (!keep)
            m_claims.Discard(run.temp, output);
        if (!run.verdict.Ok())
            LogFailure(run, run.exitCode, run.verdict);
        else if (keep && !run.tagFailure.isEmpty())
            LogTagFailure(run);
        if (!keep)
            run.warnings.clear();
        else if (run.outputLoudness)
            m_replayGainParts.insert(run.index,
                                     {*run.outputLoudness, WrittenLengthMs(run.lines) / 1000.0, output});
        for (const QString& warning : std::as_const(run.warnings))
            AddLogEntry(run.index, warning, false);
    }
    const bool aborted = job.batchOnly ? Aborting() : run.aborted;
    const TRowOutcome outcome = DecideRowOutcome(aborted, run.verdict, run.name.outcome,
                                                 run.tagFailure.isEmpty(), !run.warnings.isEmpty());
    const QString text = RowStatusText(outcome, run.exitCode, m_strings.Main);
    const TColor color = OutcomeColor(outcome);
    if (!run.warnings.isEmpty())
        m_observer.RowWarnings(run.index, run.warnings);
    if (outcome != TRowOutcome::Aborted)
        m_observer.ProgressBar(100);
    m_observer.ProgressStatus(text, color);
    if (!job.batchOnly) {
        m_observer.RowOutput(run.index, output);
        m_observer.RowStatus(run.index, text, color, outcome);
    }
    RowEnded(run);
    return true;
}

TColor ConversionDriver::OutcomeColor(TRowOutcome outcome) const
{
    if (IsFailure(outcome))
        return m_appParams.ColorError;
    return outcome == TRowOutcome::OkWarnings ? m_appParams.ColorWarning : m_appParams.ColorOK;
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
    m_unfinished.removeOne(run.index);
    FlushLog();
    ReportJobs();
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

void ConversionDriver::NoteInputClash(RowRun& run)
{
    const QString text = QStringLiteral("File no %1 \"%2\": \"%3\" is an input of this job and is not "
                                        "overwritten; the output is \"%4\".")
                             .arg(run.index + 1)
                             .arg(run.input, m_claims.InputClash(), run.name.path);
    AddLogEntry(run.index, text, false);
}

TSharedSources ConversionDriver::KnownSources(const TFileRow& row, const QString& input,
                                              bool needBanner) const
{
    if (TSharedSources own = Fitting(row.analysis.sources, input, needBanner))
        return own;
    return m_lastFile == input ? Fitting(m_lastSources, input, needBanner) : nullptr;
}

void ConversionDriver::AnalyseRowFile(RowRun& run, const TConversionJob& job)
{
    // MediaInfo's view names the output and builds the command; ffmpeg's comes from the analysis made
    // when the row was added, ahead of time, now, or (streams from the encoder) from the encoder's banner.
    const bool needBanner = !StreamsFromEncoder(job);
    TSharedSources sources = KnownSources(run.row, run.input, needBanner);
    if (!sources && m_prefetch)
        sources = Fitting(m_prefetch->Take(run.input).value_or(nullptr), run.input, needBanner);
    if (!sources) {
        auto made = std::make_shared<TAnalysisSources>();
        StampSources(*made, run.input);
        const TSharedSources own = HoldingSources(run.row.analysis.sources, run.input);
        made->mediaInfo =
            own ? own->mediaInfo : ReadMediaInfoView(run.input, ToolLocator(m_appParams).GetMediaInfoDll());
        if (needBanner)
            made->banner = ReadFFmpegBanner(run.input, m_ffmpeg, m_analysisRunner);
        sources = made;
    }
    m_lastFile = run.input;
    m_lastSources = sources;
    run.sources = sources;
    run.info = VideoFileInfoFromSources(run.input, *sources);
    run.streamsPending = !needBanner && !sources->banner;
}

void ConversionDriver::AnalyseWithFFmpeg(RowRun& run)
{
    auto sources = std::make_shared<TAnalysisSources>(*run.sources);
    sources->banner = ReadFFmpegBanner(run.input, m_ffmpeg, m_analysisRunner);
    run.sources = sources;
    m_lastSources = sources;
    run.streamsPending = false;
    run.info = VideoFileInfoFromSources(run.input, *sources);
}

void ConversionDriver::LogFailure(RowRun& run, quint32 exitCode, const TEncoderVerdict& verdict)
{
    FilterOutputLines(run.lines);
    const QString text = EncoderFailureText(verdict.failure, run.index + 1, run.input) +
                         QStringLiteral("\nExitCode: %1\n").arg(exitCode) + run.lines.join(QChar('\n'));
    AddLogEntry(run.index, text, true);
}

void ConversionDriver::LogTagFailure(const RowRun& run)
{
    const QString text = QStringLiteral("File no %1 \"%2\": the tags could not be written into \"%3\": %4\n"
                                        "The file is kept as the encoder wrote it, without the tags.")
                             .arg(run.index + 1)
                             .arg(run.input, run.name.path, run.tagFailure);
    AddLogEntry(run.index, text, true);
}

void ConversionDriver::AddLogEntry(int index, const QString& text, bool counted)
{
    m_pendingLog[index].append({text, counted, QDateTime::currentDateTime()});
    FlushLog();
}

void ConversionDriver::FlushLog()
{
    // Entries go into the log once every row before theirs has finished, numbered in row order.
    const int head = m_unfinished.isEmpty() ? INT_MAX : m_unfinished.first();
    for (auto it = m_pendingLog.begin(); it != m_pendingLog.end() && it.key() <= head;
         it = m_pendingLog.erase(it)) {
        for (const TPendingEntry& entry : std::as_const(it.value())) {
            const int number = entry.counted ? m_errorLog.CountError() : 0;
            m_errorLog.AddErrorLogEntry(entry.text, number, entry.when);
            m_observer.ErrorLogChanged(m_errorLog);
        }
    }
}

void ConversionDriver::EndOfLoop(const TConversionJob& job, TConversionResult& result)
{
    m_script.AddPause();
    if (job.batchOnly) {
        QString error;
        result.scriptWritten = m_script.SaveToFile(job.batchFileName, &error);
        if (!result.scriptWritten) {
            m_observer.ShowWarning(
                QStringLiteral("The script could not be written: \"%1\": %2").arg(job.batchFileName, error),
                kWarningTitle);
            result.stoppedEarly = true;
            CleanUp();
            return;
        }
    }
    m_observer.SetAbortCaption(m_strings.Main.Close);
    const bool abortForced = m_abortForced;
    const bool aborted = m_abortRequested || abortForced;
    CleanUp();

    const int errors = m_errorLog.ErrorCount();
    const QString errorsTitle = m_strings.Main.Errors + QStringLiteral(" (%1)").arg(errors);
    if (m_appParams.RunParams.bAutoClose) {
        if (errors >= 1 && m_appParams.RunParams.Silent != 2) {
            m_observer.SetErrorWindowTitle(errorsTitle);
            if (!abortForced)
                m_observer.ShowErrorWindow(true);
        }
        m_observer.CloseProgram();
        return;
    }
    if (errors > 0) {
        if (!abortForced)
            m_observer.ShowErrorWindow(false);
        m_observer.SetErrorWindowTitle(errorsTitle);
    }
    // A script run converts nothing, so it never closes the program or powers the machine off.
    if (!job.batchOnly && m_checkedCount > 0 && !aborted && errors == 0 && job.encoder.afterConversion > 0)
        m_observer.RunAfterConversionAction(job.encoder.afterConversion);
    m_abortForced = false;
}

void ConversionDriver::CleanUp()
{
    m_prefetch.reset(); // stops the analyses still under way: their tools are killed at once
    m_lastFile.clear();
    m_lastSources.reset();
    m_script = BatchScript();
    m_claims = OutputClaims();
    m_converting = false;
    m_observer.EnableAll();
    m_observer.SetTitles(ProgramTitle(), m_strings.Progress.Caption);
    m_abortRequested = false;
    m_observer.HideProgressWindow();
}
