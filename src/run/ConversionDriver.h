// The Convert command: every checked row converted by ffmpeg in turn, or written as a script.
#pragma once

#include "analysis/VideoFileInfo.h"
#include "params/Types.h"
#include "job/BatchScript.h"
#include "job/EncoderSettings.h"
#include "job/EncodingParams.h"
#include "job/OutputClaims.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"
#include "run/AnalysisPrefetch.h"
#include "process/ConRun.h"
#include "run/EncoderVerdict.h"
#include "run/ErrorLog.h"
#include "run/FileTimes.h"
#include "run/ProgressParser.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

struct TFileRow;
class TAppStrings;
class IConversionObserver;

/// The window's settings at the moment Convert is pressed.
struct TConversionJob
{
    EncoderSettings encoder;
    OutputSettings output;
    TagSettings tags;
    bool keepFileDates = false; // chKeepDates
    /// The two short pauses per row that let the desktop window catch up; the CLI skips them.
    bool rowPauses = true;
    /// Analyse the next row's file while the current one is encoded.
    bool prefetchAnalysis = true;
    /// Save BAT: build the script into batchFileName instead of converting.
    bool batchOnly = false;
    QString batchFileName;
};

/// How a conversion ended, for front ends that report it (the CLI's exit code).
struct TConversionResult
{
    int checkedCount = 0;
    int errorCount = 0;
    bool aborted = false;
    bool stoppedEarly = false; // missing encoder, naming/folder error, invalid settings, start failure
    bool scriptWritten = false;
};

/// Runs on the thread that calls actConvertExecute (the desktop program uses a worker thread);
/// RequestAbort and the state getters may be called from any thread.
class ConversionDriver
{
  public:
    /// appParams is read (copied) when a conversion starts; the conversion never writes it, so the
    /// window's thread may keep using it while a worker thread converts.
    ConversionDriver(const TAppParams& appParams, const TAppStrings& strings, IConversionObserver& observer);

    /// Stops a running preview before the conversion starts.
    void SetClosePreview(std::function<void()> closePreview) { m_closePreview = std::move(closePreview); }
    /// Timer periods of the abort escalation (tests shorten them).
    void SetAbortTimings(int escalateMs, int quitWaitMs);

    /// Converts the checked rows; the rows' status cells are updated in place (and reported).
    TConversionResult actConvertExecute(QList<TFileRow>& rows, const TConversionJob& job);

    /// The Abort command: "q" to the encoder once, forced end after the escalation period.
    /// False when no conversion runs (the command then acts as Close).
    bool RequestAbort();

    bool Converting() const { return m_converting; }
    bool AbortRequested() const { return m_abortRequested; }
    bool AbortForced() const { return m_abortForced; }
    const TErrorLog& ErrorLog() const { return m_errorLog; }
    TErrorLog& ErrorLog() { return m_errorLog; }
    /// The last run's output lines (after a failure: filtered).
    const QStringList& OutputLines() const { return m_outputLines; }
    ConRun& Runner() { return m_runner; }

  private:
    enum class StartOutcome { Go, NoRows, Stop };
    enum class RowOutcome { Next, Stop, Abort };

    StartOutcome Start(const QList<TFileRow>& rows, const TConversionJob& job);
    RowOutcome ConvertRow(QList<TFileRow>& rows, int index, const TConversionJob& job);
    quint32 RunEncoder(const CommandLine& args);
    void AnalyseRowFile(const QString& input);
    void PrefetchNextRow(const QList<TFileRow>& rows, int index, const TConversionJob& job);
    bool FinishOutput(QList<TFileRow>& rows, int index, const TConversionJob& job, const QString& input,
                      const QString& temp, const QString& output, const std::optional<TFileTimes>& times,
                      TEncoderVerdict& verdict);
    void LogFailure(int index, const QString& input, quint32 exitCode, const TEncoderVerdict& verdict);
    void NoteInputClash(int index, const QString& input, const QString& output);
    QString ErrorStatus(quint32 exitCode) const;
    void FinishRow(QList<TFileRow>& rows, int index, QString statusText, bool failed, const QString& output,
                   const TConversionJob& job);
    void EndOfLoop(const TConversionJob& job, TConversionResult& result);
    void CleanUp();
    void OnLine();
    void OnIdle();
    void ForcedAbortStep();
    void Pause(const TConversionJob& job) const;
    bool SaveScript(const TConversionJob& job);

    const TAppParams& m_sharedParams; // read at the start of each conversion
    TAppParams m_appParams;           // the conversion's copy
    const TAppStrings& m_strings;
    IConversionObserver& m_observer;
    ConRun m_runner;
    std::function<void()> m_closePreview;

    std::atomic<bool> m_converting{false};
    std::atomic<bool> m_abortRequested{false};
    std::atomic<bool> m_abortForced{false};
    bool m_encoderRunning = false; // the runner's child is the encoder (not an analysis)
    std::atomic<qint64> m_abortRequestedAtMs{0};
    int m_escalateMs = 1000;
    int m_quitWaitMs = 500;

    int m_checkedCount = 0;
    int m_currentFileNo = 0;
    qint64 m_expectedSeconds = 0;
    QStringList m_outputLines;
    ProgressScanner m_progressScanner; // the progress display's reading of m_outputLines
    TErrorLog m_errorLog;
    TEncodingParams m_ep;
    TVideoFileInfo m_currentFileInfo;

    BatchScript m_script;  // the job as a script (written in batch-only mode)
    OutputClaims m_claims; // the output names this run holds
    AnalysisPrefetch m_prefetch;
};
