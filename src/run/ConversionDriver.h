// The Convert command's scheduler: admits the checked rows (and those still being added), runs up to
// N of them at once through the row pipeline, sums the run's progress and time left, and aborts.
#pragma once

#include "job/BatchScript.h"
#include "job/ConversionJob.h"
#include "job/EncodingParams.h"
#include "job/JobFile.h"
#include "job/Loudness.h"
#include "job/OutputClaims.h"
#include "params/Types.h"
#include "run/ConversionObserver.h"
#include "run/ErrorLog.h"
#include "run/RowAnalysis.h"
#include "run/RowFeed.h"
#include "run/RowOrderLog.h"
#include "run/RowPipeline.h"
#include "run/RowRun.h"
#include "run/SerialObserver.h"
#include "run/TimeLeft.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

struct TFileRow;
class TAppStrings;

/// Runs on the thread that calls actConvertExecute (the desktop program uses a worker thread),
/// with one more thread per running row; RequestAbort and the state getters may be called from any
/// thread.
///
/// Locks, always taken in this order: the observer's (SerialObserver::Hold, also taken by every
/// report), then m_runMutex (the rows under way and the run's totals). Nothing reports while it
/// holds m_runMutex.
class ConversionDriver : private RowHost
{
  public:
    /// appParams is read (copied) when a conversion starts; the conversion never writes it, so the
    /// window's thread may keep using it while a worker thread converts.
    ConversionDriver(const TAppParams& appParams, const TAppStrings& strings, IConversionObserver& observer);
    ~ConversionDriver() override;
    ConversionDriver(const ConversionDriver&) = delete;
    ConversionDriver& operator=(const ConversionDriver&) = delete;

    /// Timer periods of the abort escalation (tests shorten them).
    void SetAbortTimings(int escalateMs, int quitWaitMs);

    /// Converts the checked rows of the snapshot; outcomes are only reported. feed: rows still on
    /// their way, converted after these as they come (reported with RowsAdded); a job that needs
    /// the whole list first (album normalising, automatic track numbers) waits for all of them.
    TConversionResult actConvertExecute(QList<TFileRow> rows, const TConversionJob& job,
                                        RowFeed* feed = nullptr);

    /// The Abort command: "q" to every running encoder once, forced end after the escalation
    /// period; no further row starts.
    /// False when no conversion runs (the command then acts as Close).
    bool RequestAbort();

    bool Converting() const { return m_converting; }
    bool AbortRequested() const { return m_abortRequested; }
    bool AbortForced() const { return m_abortForced; }
    const TErrorLog& ErrorLog() const { return m_log.Log(); }

  private:
    enum class StartOutcome { Go, NoRows, Stop };

    StartOutcome Start(const QList<TFileRow>& rows, const TConversionJob& job);
    bool RunRows(QList<TFileRow>& rows, const TConversionJob& job);
    /// The rows of `order` up to N at once, and the feed's as they come; measureOnly: album
    /// normalising's first round, which only measures each row.
    bool LoopRows(QList<TFileRow>& rows, QList<int>& order, const TConversionJob& job, bool measureOnly);
    std::shared_ptr<RowRun> NewRun(const QList<TFileRow>& rows, const QList<int>& order, int next,
                                   const TConversionJob& job, bool measureOnly) const;
    /// Before the start: the feed's first rows, or all of them when the job needs the whole list.
    void TakeFirstFedRows(QList<TFileRow>& rows, const TConversionJob& job);
    /// The feed's rows that are ready (waiting up to waitMs), appended to rows and reported.
    qsizetype TakeFedRows(QList<TFileRow>& rows, int waitMs);
    /// The checked rows from `from` on join the order, the progress total and the time-left estimate.
    void AdmitRows(const QList<TFileRow>& rows, qsizetype from, QList<int>& order, const TConversionJob& job);
    /// TakeFedRows, then AdmitRows of those taken.
    void TakeAndAdmit(QList<TFileRow>& rows, QList<int>& order, const TConversionJob& job, int waitMs);
    /// True when order holds a row at next, waiting for the feed's when it is still adding.
    bool HasRowAt(QList<TFileRow>& rows, QList<int>& order, int next, const TConversionJob& job);
    bool FeedPending() const { return m_feed && !m_feed->Ended(); }
    void TakeAlbumMeasure(RowRun& run) const;
    void StartRow(const std::shared_ptr<RowRun>& run);
    void RowEnded(const RowRun& run);
    /// The row's thread has ended: its file is kept or dropped, its measure taken. False: stop.
    bool FinishRow(RowRun& run);
    /// Waits for a finished row, or (startAt > 0) for fewer than startAt encoders running, or while a
    /// feed adds rows, for its next look at the feed; then finishes the rows that are done.
    bool WaitForFinishedRows(int startAt);
    int RunningCount();
    /// Rows whose encoder still runs; a row that tags or checks its file no longer counts.
    int EncodingCount();
    int EncodingCountLocked() const;
    /// ReplayGain with album gain: one album value written into every kept output of the run.
    void WriteAlbumGain(const TConversionJob& job);
    void ReportJobs();
    qint64 ClockMs() const;
    TConversionResult Stopped(TConversionResult result);
    void EndOfLoop(const TConversionJob& job, TConversionResult& result);
    void CleanUp();
    void OnLine(RowRun& run, const QString& line);
    void OnIdle(RowRun& run);
    void ForcedAbortStep(RowRun& run);

    // RowHost
    bool Aborting() const override { return m_abortRequested || m_abortForced; }
    int CheckedCount() const override { return m_checkedCount; }
    void ExpectSeconds(int row, double seconds) override;
    void EncoderEnded(RowRun& run) override;

    const TAppParams& m_sharedParams; // read at the start of each conversion
    TAppParams m_appParams;           // the conversion's copy
    const TAppStrings& m_strings;
    SerialObserver m_observer;

    std::atomic<bool> m_converting{false};
    std::atomic<bool> m_abortRequested{false};
    std::atomic<bool> m_abortForced{false};
    std::atomic<qint64> m_abortRequestedAtMs{0};
    int m_escalateMs = 1000;
    int m_quitWaitMs = 500;

    std::atomic<int> m_checkedCount{0}; // grows while a feed adds rows
    TEncodingParams m_baseEp;           // the job's parameters before a row fills them
    RowOrderLog m_log;
    RowAnalysis m_analysis;
    BatchScript m_script;  // the job as a script (written in batch-only mode)
    JobFile m_jobFile;     // the job as lines for GNU parallel (batch-only mode with a job file)
    OutputClaims m_claims; // the output names this run holds
    std::unique_ptr<RowPipeline> m_pipeline;

    // The rows under way, in row order, and the run's totals; guarded by m_runMutex (RequestAbort
    // and the progress reports reach them from other threads).
    std::mutex m_runMutex;
    std::condition_variable m_rowDone;
    QMap<int, std::shared_ptr<RowRun>> m_running;
    double m_totalMs = 0;    // summed durations of the checked rows
    double m_finishedMs = 0; // of the rows finished
    int m_finishedCount = 0;
    int m_pendingFiles = 0; // files the feed still analyses
    TimeLeft m_timeLeft;
    QElapsedTimer m_clock;                 // the time-left estimate's; started with the rows
    std::atomic<qint64> m_lastReportMs{0}; // on m_clock

    // Loudness of whole files by row: album normalising's first round, ReplayGain's kept outputs.
    struct TAlbumPart
    {
        TLoudnessMeasure measure;
        QString output;
        std::shared_ptr<const LoudnessMeter> meter; // its blocks, gated with the others' for the album
    };
    QMap<int, TAlbumPart> m_albumMeasures;
    std::optional<double> m_albumLoudness; // normalising: the album's, once every row is measured
    QMap<int, TAlbumPart> m_replayGainParts;

    RowFeed* m_feed = nullptr; // the rows still on their way, during a conversion
};
