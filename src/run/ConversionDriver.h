// The Convert command: every checked row converted by ffmpeg in turn, or written as a script.
#pragma once

#include "analysis/AnalysisPool.h"
#include "analysis/AnalysisSources.h"
#include "analysis/VideoFileInfo.h"
#include "job/BatchScript.h"
#include "job/ConversionJob.h"
#include "job/EncoderSettings.h"
#include "job/EncodingParams.h"
#include "job/Loudness.h"
#include "job/OutputClaims.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"
#include "params/Types.h"
#include "process/ConRun.h"
#include "run/EncoderVerdict.h"
#include "run/ErrorLog.h"
#include "run/FileTimes.h"
#include "run/RowFeed.h"
#include "run/RowOutcome.h"
#include "run/SerialObserver.h"
#include "run/TimeLeft.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct TFileRow;
class TAppStrings;
class IConversionObserver;

/// How a conversion ended, for front ends that report it (the CLI's exit code).
struct TConversionResult
{
    int checkedCount = 0;
    int errorCount = 0;
    bool aborted = false;
    bool stoppedEarly = false; // missing encoder, naming/folder error, invalid settings, start failure
    bool scriptWritten = false;
};

/// Runs on the thread that calls actConvertExecute (the desktop program uses a worker thread),
/// with one more thread per running encoder; RequestAbort and the state getters may be called
/// from any thread.
class ConversionDriver
{
  public:
    /// appParams is read (copied) when a conversion starts; the conversion never writes it, so the
    /// window's thread may keep using it while a worker thread converts.
    ConversionDriver(const TAppParams& appParams, const TAppStrings& strings, IConversionObserver& observer);
    ~ConversionDriver();
    ConversionDriver(const ConversionDriver&) = delete;
    ConversionDriver& operator=(const ConversionDriver&) = delete;

    /// Timer periods of the abort escalation (tests shorten them).
    void SetAbortTimings(int escalateMs, int quitWaitMs);

    /// Converts the checked rows of the snapshot; statuses are only reported (RowStatus). feed: rows
    /// still on their way, converted after these as they come (reported with RowsAdded); a job that
    /// needs the whole list first (album normalising, automatic track numbers) waits for all of them.
    TConversionResult actConvertExecute(QList<TFileRow> rows, const TConversionJob& job,
                                        RowFeed* feed = nullptr);

    /// The Abort command: "q" to every running encoder once, forced end after the escalation
    /// period; no further row starts.
    /// False when no conversion runs (the command then acts as Close).
    bool RequestAbort();

    bool Converting() const { return m_converting; }
    bool AbortRequested() const { return m_abortRequested; }
    bool AbortForced() const { return m_abortForced; }
    const TErrorLog& ErrorLog() const { return m_errorLog; }

  private:
    struct RowRun; // one row from its naming to its status
    enum class StartOutcome { Go, NoRows, Stop };
    enum class PrepareOutcome { Run, Done, Stop };

    StartOutcome Start(const QList<TFileRow>& rows, const TConversionJob& job);
    bool RunRows(QList<TFileRow>& rows, const TConversionJob& job);
    /// The rows of `order` up to N at once, and the feed's as they come; measureOnly: album
    /// normalising's first round, which only measures each row.
    bool LoopRows(QList<TFileRow>& rows, QList<int>& order, const TConversionJob& job, bool measureOnly);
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
    PrepareOutcome PrepareRow(RowRun& run, const TConversionJob& job);
    void StartRow(const std::shared_ptr<RowRun>& run, const TConversionJob& job);
    void RowEnded(const RowRun& run);
    void EncodeRow(RowRun& run, const TConversionJob& job);
    bool FinishRow(RowRun& run, const TConversionJob& job);
    /// Waits for a finished row, or (startAt > 0) for fewer than startAt encoders running, or while a
    /// feed adds rows, for its next look at the feed; then finishes the rows that are done.
    bool WaitForFinishedRows(const TConversionJob& job, int startAt);
    int RunningCount();
    /// Rows whose encoder still runs; a row that tags or checks its file no longer counts.
    int EncodingCount();
    int EncodingCountLocked() const;
    void ReleaseEncoderSlot(RowRun& run);
    void AnalyseAhead(const QList<TFileRow>& rows, const QList<int>& order, int next, int jobs,
                      const TConversionJob& job);
    TSharedSources KnownSources(const TFileRow& row, const QString& input, bool needBanner) const;
    void AnalyseRowFile(RowRun& run, const TConversionJob& job);
    /// The separate analysis: an ffmpeg start of the row's own over the MediaInfo view it has.
    void AnalyseWithFFmpeg(RowRun& run);
    void BuildRowCommand(RowRun& run, const TConversionJob& job);
    void ReadStreamsFromBanner(RowRun& run, const TConversionJob& job);
    /// One pass of the row (the measuring or the encoder run, args being the row's own command), read
    /// for the streams on the way and run once more when the banner asked for another command.
    quint32 RunPass(RowRun& run, const CommandLine& args, const TConversionJob& job);
    /// Runs ffmpeg with the row's runner (nothing after an Abort); output lines into `lines`, or the row's.
    quint32 RunCommand(RowRun& run, const CommandLine& args, QStringList* lines = nullptr);
    /// Normalising's first pass: the row's loudness, then its encoder command with it. False when
    /// the row ends here (aborted, or its source did not read through).
    bool MeasureLoudness(RowRun& run, const TConversionJob& job);
    void NoteDynamicNormalizing(RowRun& run, const TConversionJob& job);
    /// ReplayGain: the written file's loudness. False only when aborted.
    bool MeasureOutput(RowRun& run);
    /// ReplayGain with album gain: one album value written into every kept output of the run.
    void WriteAlbumGain(const TConversionJob& job);
    bool VerifyOutput(RowRun& run);
    /// Why the job's own cover picture cannot be used; empty when it can (or there is none).
    static QString UnusableCover(const TConversionJob& job);
    TColor OutcomeColor(TRowOutcome outcome) const;
    void LogFailure(RowRun& run, quint32 exitCode, const TEncoderVerdict& verdict);
    void LogTagFailure(const RowRun& run);
    void NoteInputClash(RowRun& run);
    void AddLogEntry(int index, const QString& text, bool counted);
    void FlushLog();
    void ReportJobs();
    qint64 ClockMs() const;
    void EndOfLoop(const TConversionJob& job, TConversionResult& result);
    void CleanUp();
    void OnLine(RowRun& run, const TConversionJob& job, const QString& line);
    void OnIdle(RowRun& run);
    void ForcedAbortStep(RowRun& run);
    void Pause(const TConversionJob& job) const;
    bool Aborting() const { return m_abortRequested || m_abortForced; }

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
    QString m_ffmpeg;
    TEncodingParams m_baseEp; // the job's parameters before a row fills them
    TErrorLog m_errorLog;

    // The rows under way, in row order; guarded by m_runMutex (RequestAbort and the progress
    // reports reach them from other threads). Lock order: the observer's lock before this one.
    std::mutex m_runMutex;
    std::condition_variable m_rowDone;
    QMap<int, std::shared_ptr<RowRun>> m_running;
    double m_totalMs = 0;    // summed durations of the checked rows
    double m_finishedMs = 0; // of the rows finished
    int m_finishedCount = 0;
    TimeLeft m_timeLeft;
    QElapsedTimer m_clock;                 // the time-left estimate's; started with the rows
    std::atomic<qint64> m_lastReportMs{0}; // on m_clock

    // Error log entries wait here until every row before theirs has finished: the log keeps row order.
    struct TPendingEntry
    {
        QString text;
        bool counted = false;
        QDateTime when;
    };
    QMap<int, QList<TPendingEntry>> m_pendingLog;
    QList<int> m_unfinished; // rows started and not finished, in row order

    // Loudness of whole files by row: album normalising's first round, ReplayGain's kept outputs.
    struct TAlbumPart
    {
        TLoudnessMeasure measure;
        double seconds = 0;
        QString output;
    };
    QMap<int, TAlbumPart> m_albumMeasures;
    std::optional<double> m_albumLoudness; // normalising: the album's, once every row is measured
    QMap<int, TAlbumPart> m_replayGainParts;

    RowFeed* m_feed = nullptr; // the rows still on their way, during a conversion
    int m_pendingFiles = 0;    // files the feed still analyses (m_runMutex)
    BatchScript m_script;      // the job as a script (written in batch-only mode)
    OutputClaims m_claims;     // the output names this run holds
    // The next rows' analyses, made while the current ones are encoded; stopped with the run.
    std::unique_ptr<AnalysisPool<TSharedSources>> m_prefetch;
    ConRun m_analysisRunner; // the analyses the driver makes itself, without the prefetch
    // The last file analysed: the chapter rows of one file share its analysis.
    QString m_lastFile;
    TSharedSources m_lastSources;
};
