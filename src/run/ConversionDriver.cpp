// The conversion loop: start steps, one pass per checked row, the end of the loop and the clean-up.
#include "run/ConversionDriver.h"

#include "analysis/MediaAnalysis.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "common/Files.h"
#include "analysis/FileRow.h"
#include "job/OutputFileName.h"
#include "job/OutputTags.h"
#include "job/OutputTempName.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"
#include "run/ConversionObserver.h"
#include "run/EncoderVerdict.h"
#include "run/FileTimes.h"
#include "run/InputPath.h"
#include "run/OutputFilter.h"
#include "run/ProgressParser.h"
#include "process/TerminateApp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <optional>

namespace {

constexpr int kRowPauseMs = 150;
const QString kWarningTitle = QStringLiteral("Vorcasta");

// Marks the encoder's run, also when the runner leaves with an exception.
class EncoderRunningScope
{
  public:
    explicit EncoderRunningScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~EncoderRunningScope() { m_flag = false; }
    EncoderRunningScope(const EncoderRunningScope&) = delete;
    EncoderRunningScope& operator=(const EncoderRunningScope&) = delete;

  private:
    bool& m_flag;
};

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

} // namespace

ConversionDriver::ConversionDriver(const TAppParams& appParams, const TAppStrings& strings,
                                   IConversionObserver& observer)
    : m_sharedParams(appParams), m_strings(strings), m_observer(observer)
{
    m_runner.SetLineHook([this](qint64, const QString&) { OnLine(); });
    m_runner.SetIdleHook([this] { OnIdle(); });
}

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
    m_runner.WriteToStdIn(QStringLiteral("q"));
    return true;
}

void ConversionDriver::OnIdle()
{
    // The abort timer: one period after Abort the encoder is ended by force.
    if (m_abortRequested && !m_abortForced && NowMs() - m_abortRequestedAtMs >= m_escalateMs)
        m_abortForced = true;
    if (m_abortForced && m_runner.IsRunning())
        ForcedAbortStep();
}

void ConversionDriver::OnLine()
{
    if (m_abortForced)
        ForcedAbortStep();
    // Analysis runs go through the same runner; only the encoder's lines are progress.
    if (!m_encoderRunning)
        return;
    const TProgressTexts texts{m_strings.Progress.ConvertingFile, m_strings.Progress.Conversion_Complete,
                               m_strings.Progress.lblProgress};
    // Reads only the lines added since the last call: a damaged input can print a line per frame.
    const TProgressView view =
        m_progressScanner.Update(m_outputLines, {m_currentFileNo, m_checkedCount, m_expectedSeconds}, texts);
    if (!view.Ignored)
        m_observer.ProgressUpdate(view);
}

void ConversionDriver::ForcedAbortStep()
{
    if (m_runner.WriteToStdIn(QStringLiteral("q")))
        QThread::msleep(m_quitWaitMs);
    // The encoder may run under another name (a wrapper, a link): our own child goes in any case.
    if (!TerminateApp(m_ep.ffmpeg))
        m_runner.KillChild();
}

void ConversionDriver::Pause(const TConversionJob& job) const
{
    if (job.rowPauses)
        QThread::msleep(kRowPauseMs);
}

TConversionResult ConversionDriver::actConvertExecute(QList<TFileRow>& rows, const TConversionJob& job)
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
    if (m_closePreview)
        m_closePreview();

    const StartOutcome start = Start(rows, job);
    result.checkedCount = m_checkedCount;
    if (start != StartOutcome::Go) {
        result.stoppedEarly = start == StartOutcome::Stop;
        CleanUp();
        return result;
    }

    int processed = 0;
    for (int index = 0; index < rows.size(); ++index) {
        if (!rows[index].colActive)
            continue;
        Pause(job);
        m_currentFileNo = ++processed;
        const RowOutcome outcome = ConvertRow(rows, index, job);
        if (outcome == RowOutcome::Stop) {
            result.errorCount = m_errorLog.ErrorCount();
            result.stoppedEarly = true;
            CleanUp();
            return result;
        }
        if (outcome == RowOutcome::Abort)
            break;
    }
    result.errorCount = m_errorLog.ErrorCount();
    result.aborted = m_abortRequested || m_abortForced;
    EndOfLoop(job, result);
    return result;
}

ConversionDriver::StartOutcome ConversionDriver::Start(const QList<TFileRow>& rows, const TConversionJob& job)
{
    m_ep = TEncodingParams{};
    m_ep.StartOffsetMs = 0;
    m_observer.SetErrorWindowTitle(m_strings.Errors.Caption);
    ClearVideoFileInfo(m_currentFileInfo);
    GetEncodingParams(m_ep, job.encoder, m_currentFileInfo, nullptr, ToolLocator(m_appParams));
    m_observer.DisableAll();

    m_script = BatchScript(BatchScriptKindForFile(job.batchFileName));
    m_claims = OutputClaims(job.batchOnly ? OutputClaims::Mode::Script : OutputClaims::Mode::Files);
    m_script.AddHeader();
    m_checkedCount = 0;
    if (m_ep.ffmpeg.isEmpty() || !QFileInfo(m_ep.ffmpeg).isFile()) {
        m_observer.ShowToolMissing(ToolMissingMsgText(m_strings.Main.FFmpegNotExists));
        return StartOutcome::Stop;
    }
    m_script.AddEncoderLine(m_ep.ffmpeg);
    m_observer.ProgressBar(0);
    m_observer.SetAbortCaption(m_strings.Main.Abort);

    QStringList inputs;
    for (const TFileRow& row : rows)
        if (row.colActive)
            inputs << ConversionInputPath(row);
    m_checkedCount = int(inputs.size());
    m_claims.SetInputs(inputs);
    if (m_checkedCount == 0)
        return StartOutcome::NoRows;
    const TRunParams& run = m_appParams.RunParams;
    if (!job.batchOnly && !(run.bAutoConvert && run.Silent >= 1))
        m_observer.ShowProgressWindow();
    return StartOutcome::Go;
}

ConversionDriver::RowOutcome ConversionDriver::ConvertRow(QList<TFileRow>& rows, int index,
                                                          const TConversionJob& job)
{
    const TFileRow row = rows[index];
    const QString input = ConversionInputPath(row);
    try {
        AnalyseRowFile(input);
    } catch (const ConRunError& e) {
        m_observer.ShowStartFailure(QString::fromUtf8(e.what()));
        return RowOutcome::Stop;
    }
    const bool chapter = IsChapterRow(row);

    Pause(job);
    m_observer.ProgressInput(m_currentFileNo, m_checkedCount, input);
    m_observer.ProgressStatusColor(kWindowTextColor);

    const QString ext = GetExt(job.encoder, m_currentFileInfo, true);
    QString status;
    QString error;
    bool closeRequested = false;
    const QString output =
        GetOutputFileName(row, ext, chapter, status, error, job.output, m_appParams.RunParams, m_strings.Main,
                          &closeRequested, &m_claims);
    // The name is this run's from here on; a row that does not finish it gives it up again.
    QString temp;
    bool keepOutput = false;
    const auto releaseOutput = qScopeGuard([&] {
        if (!keepOutput && !output.isEmpty())
            m_claims.Discard(temp, output);
    });
    if (error == QLatin1String(kSkipRow)) {
        if (!job.batchOnly && !status.isEmpty()) {
            rows[index].colStatus = status;
            m_observer.RowStatus(index, status, m_appParams.ColorOK);
        }
        keepOutput = true; // an existing file, not ours
        return RowOutcome::Next;
    }
    if (closeRequested) {
        if (!error.isEmpty() && m_appParams.RunParams.Silent < 2)
            m_observer.ShowWarning(error, kWarningTitle);
        m_observer.CloseProgram();
        return RowOutcome::Stop;
    }
    if (!error.isEmpty() || output.isEmpty()) {
        m_observer.ShowWarning(
            error.isEmpty() ? FormatMsg(m_strings.Main.CantCreateDirectory, output) : error, kWarningTitle);
        return RowOutcome::Stop;
    }

    const QString folder = QFileInfo(output).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        m_observer.ShowWarning(FormatMsg(m_strings.Main.CantCreateDirectory, folder), kWarningTitle);
        return RowOutcome::Stop;
    }
    if (!m_claims.InputClash().isEmpty())
        NoteInputClash(index, input, output);

    m_observer.ProgressBar(0);
    m_observer.ProgressOutput(output);
    m_outputLines.clear();
    m_observer.ProgressStatus(m_strings.Main.PleaseWait, kWindowTextColor);

    m_ep.fIn = input;
    m_ep.fOut = output;
    GetEncodingParams(m_ep, job.encoder, m_currentFileInfo, &row, ToolLocator(m_appParams));
    ApplyExtractFallback(m_ep, job.encoder, ext);

    m_expectedSeconds = m_ep.DurationMs / 1000;
    if (m_ep.StartOffsetMs > 0 && m_ep.EndOffsetMs < 0)
        m_expectedSeconds = qint64(m_currentFileInfo.Seconds) - m_ep.StartOffsetMs / 1000;

    m_script.AddFileComment(m_currentFileNo);
    if (m_ep.ParamsAudio == QLatin1String(kParamsError) ||
        m_ep.ParamsAdditional == QLatin1String(kParamsError))
        return RowOutcome::Stop;
    // A name with a line break cannot be a batch-file line; the save reports it, the run goes on.
    m_script.AddCommand(m_ep.OnePass);

    quint32 exitCode = 0;
    TEncoderVerdict verdict;
    if (job.batchOnly) {
        keepOutput = true; // the script writes it
    } else {
        m_outputLines.clear();
        m_observer.ProgressClearValues();
        std::optional<TFileTimes> times;
        if (job.keepFileDates)
            times = ReadFileTimes(input);
        PrefetchNextRow(rows, index, job);
        // The encoder writes a hidden file beside the output; only a good result takes the name.
        QString tempError;
        temp = m_claims.CreateTempFor(output, &tempError);
        CommandLine args = m_ep.OnePass;
        args.ReplacePath(output, temp);
        try {
            exitCode = temp.isEmpty() ? 0 : RunEncoder(args);
        } catch (const ConRunError& e) {
            m_observer.ShowStartFailure(QString::fromUtf8(e.what()));
            return RowOutcome::Stop;
        }
        if (temp.isEmpty())
            m_outputLines << QStringLiteral("No temporary file could be made beside the output: ") +
                                 tempError;
        const bool aborted = m_abortRequested || m_abortForced;
        if (temp.isEmpty())
            verdict.failure = TEncoderFailure::WriteFailed;
        else if (!aborted)
            verdict = JudgeEncoderRun(exitCode, m_outputLines, GetFileSizeInt(temp),
                                      InputHasAudio(m_currentFileInfo), LogTurnedDown(args.Arguments()));
        else if (exitCode != 0)
            verdict.failure = TEncoderFailure::Damaged;
        if (verdict.Ok() && !aborted)
            keepOutput = FinishOutput(rows, index, job, input, temp, output, times, verdict);
        if (!verdict.Ok())
            LogFailure(index, input, exitCode, verdict);
    }
    FinishRow(rows, index, verdict.Ok() ? status : ErrorStatus(exitCode), !verdict.Ok(), output, job);
    return (m_abortRequested || m_abortForced) ? RowOutcome::Abort : RowOutcome::Next;
}

bool ConversionDriver::FinishOutput(QList<TFileRow>& rows, int index, const TConversionJob& job,
                                    const QString& input, const QString& temp, const QString& output,
                                    const std::optional<TFileTimes>& times, TEncoderVerdict& verdict)
{
    // Tags and dates go into the hidden file, so the final name never shows a half-written file.
    if (TagStepApplies(job.encoder.outputFormat, job.batchOnly)) {
        const TagRowPlace place{&rows[index], index, int(rows.size())};
        RunTagStep(input, temp, job.tags, place, m_ep.ParamsAudio);
    }
    if (times)
        WriteFileTimes(temp, *times);
    QString error;
    if (m_claims.Commit(temp, output, &error))
        return true;
    verdict.failure = TEncoderFailure::WriteFailed;
    m_outputLines
        << QStringLiteral("The finished file could not take its name \"%1\": %2").arg(output, error);
    return false;
}

QString ConversionDriver::ErrorStatus(quint32 exitCode) const
{
    // Failures found in a run that ended with code 0 have no code worth showing.
    return exitCode != 0 ? m_strings.Main.Error + QStringLiteral(" (%1)").arg(exitCode)
                         : m_strings.Main.Error;
}

void ConversionDriver::NoteInputClash(int index, const QString& input, const QString& output)
{
    const QString text = QStringLiteral("File no %1 \"%2\": \"%3\" is an input of this job and is not "
                                        "overwritten; the output is \"%4\".")
                             .arg(index + 1)
                             .arg(input, m_claims.InputClash(), output);
    m_errorLog.AddErrorLogEntry(text, 0);
    m_observer.ErrorLogChanged(m_errorLog);
}

void ConversionDriver::AnalyseRowFile(const QString& input)
{
    if (auto prefetched = m_prefetch.Take(input)) {
        m_currentFileInfo = std::move(*prefetched);
        return;
    }
    ClearVideoFileInfo(m_currentFileInfo);
    const ToolLocator tools(m_appParams);
    GetVideoFileInfo_FFmpeg(m_currentFileInfo, input, tools.GetFFmpegExe(), tools.GetMediaInfoDll(),
                            m_runner);
}

void ConversionDriver::PrefetchNextRow(const QList<TFileRow>& rows, int index, const TConversionJob& job)
{
    if (!job.prefetchAnalysis)
        return;
    for (int next = index + 1; next < rows.size(); ++next) {
        if (!rows[next].colActive)
            continue;
        m_prefetch.Start(ConversionInputPath(rows[next]), m_ep.ffmpeg,
                         ToolLocator(m_appParams).GetMediaInfoDll());
        return;
    }
}

quint32 ConversionDriver::RunEncoder(const CommandLine& args)
{
    if (m_abortForced || m_abortRequested)
        return 0;
    const EncoderRunningScope scope(m_encoderRunning);
    return m_runner.RunConsoleApp(m_ep.ffmpeg, args.Arguments(), &m_outputLines);
}

void ConversionDriver::LogFailure(int index, const QString& input, quint32 exitCode,
                                  const TEncoderVerdict& verdict)
{
    const int number = m_errorLog.CountError();
    FilterOutputLines(m_outputLines);
    const QString text = EncoderFailureText(verdict.failure, index + 1, input) +
                         QStringLiteral("\nExitCode: %1\n").arg(exitCode) + m_outputLines.join(QChar('\n'));
    m_errorLog.AddErrorLogEntry(text, number);
    m_observer.ErrorLogChanged(m_errorLog);
}

void ConversionDriver::FinishRow(QList<TFileRow>& rows, int index, QString statusText, bool failed,
                                 const QString& output, const TConversionJob& job)
{
    const bool aborted = m_abortRequested || m_abortForced;
    if (!aborted)
        m_observer.ProgressBar(100);
    else
        statusText = m_strings.Main.Aborted;
    const TColor color = (aborted || failed) ? m_appParams.ColorError : m_appParams.ColorOK;
    m_observer.ProgressStatus(statusText, color);
    if (!job.batchOnly) {
        m_observer.RowOutput(index, output);
        rows[index].colStatus = statusText;
        m_observer.RowStatus(index, statusText, color);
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
    m_prefetch.Clear();
    FilterOutputLines(m_outputLines);
    m_script = BatchScript();
    m_claims = OutputClaims();
    m_converting = false;
    m_observer.EnableAll();
    m_observer.SetTitles(ProgramTitle(), m_strings.Progress.Caption);
    m_abortRequested = false;
    m_observer.HideProgressWindow();
}
