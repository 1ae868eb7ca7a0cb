// One row's steps, from its analysis to its outcome.
#include "run/RowPipeline.h"

#include "analysis/MediaAnalysis.h"
#include "common/Files.h"
#include "job/AudioTrackChoice.h"
#include "job/InputPath.h"
#include "job/OutputTags.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"
#include "params/ToolLocator.h"
#include "run/OutputFilter.h"
#include "run/ResultCheck.h"
#include "run/RowAnalysis.h"
#include "run/RowOrderLog.h"
#include "run/RowOutcome.h"
#include "run/RunShape.h"
#include "run/SerialObserver.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {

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

// The whole source's length as its container gives it, for a run over the whole file; else the
// expected length stands.
qint64 PromisedLengthMs(const TEncodingParams& ep, const TVideoFileInfo& info, qint64 expectedMs)
{
    if (ep.StartOffsetMs > 0 || ep.EndOffsetMs > 0)
        return expectedMs;
    return std::max(expectedMs, qint64(info.Duration));
}

QString StartFailureText(const ConRunError& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

void RowPipeline::Problem(TRunProblemKind kind, const QString& message)
{
    m_s.observer.RunProblem({kind, message});
}

RowPipeline::Prepared RowPipeline::Prepare(RowRun& run)
{
    const TConversionJob& job = m_s.job;
    run.input = ConversionInputPath(run.row);
    try {
        run.sources = m_s.analysis.SourcesFor(run.row, run.input);
    } catch (const ConRunError& e) {
        Problem(TRunProblemKind::StartFailure, StartFailureText(e));
        return Prepared::Stop;
    }
    run.info = VideoFileInfoFromSources(run.input, *run.sources);
    run.streamsPending = !m_s.analysis.NeedBanner() && !run.sources->banner;

    RowPause(job);
    m_s.observer.RowStarted({run.index, run.fileNo, m_s.host.CheckedCount(), run.input, run.measureOnly});
    if (run.measureOnly) {
        // Nothing is written yet: the album's files are only read.
        BuildCommand(run);
        return run.ep.SettingsInvalid ? Prepared::Stop : Prepared::Run;
    }

    const QString ext = GetExt(job.encoder, run.info, true);
    run.name = GetOutputFileName(run.row, ext, IsChapterRow(run.row), job.output, m_s.params.RunParams,
                                 m_s.strings.Main, &m_s.claims, run.chapterCount);
    const QString& output = run.name.path;
    // The name is this run's from here on; a row that does not get to its encoder gives it up.
    bool handedOn = false;
    const auto releaseOutput = qScopeGuard([&] {
        if (!handedOn && !output.isEmpty())
            m_s.claims.Discard({}, output);
    });
    switch (run.name.outcome) {
    case TNameOutcome::Skip:
        if (!job.batchOnly)
            m_s.observer.RowFinished({run.index, TRowOutcome::Skipped, 0, {}, {}, false});
        handedOn = true; // an existing file, not ours
        return Prepared::Done;
    case TNameOutcome::FolderError:
        Problem(TRunProblemKind::OutputFolder, run.name.error);
        return Prepared::Stop;
    case TNameOutcome::NoFreeName:
        Problem(TRunProblemKind::OutputNotWritable, FormatMsg(m_s.strings.Main.CantCreateDirectory, output));
        return Prepared::Stop;
    case TNameOutcome::OutsideOutputFolder:
        // Only this row: the others may well stay inside.
        m_s.log.Add(run.index,
                    QStringLiteral("File no %1 \"%2\": %3").arg(run.index + 1).arg(run.input, run.name.error),
                    true);
        m_s.observer.RowFinished({run.index, TRowOutcome::Failed, 0, {}, {}, job.batchOnly});
        return Prepared::Done;
    case TNameOutcome::New:
    case TNameOutcome::Renamed:
    case TNameOutcome::Overwritten:
        break;
    }

    const QString folder = QFileInfo(output).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        Problem(TRunProblemKind::OutputNotWritable, FormatMsg(m_s.strings.Main.CantCreateDirectory, folder));
        return Prepared::Stop;
    }
    if (!m_s.claims.InputClash().isEmpty())
        NoteInputClash(run);

    m_s.observer.RowWriting(run.index, output);

    BuildCommand(run);
    if (run.streamsPending && LogTurnedDown(run.ep.OnePass.Arguments())) {
        // The user's arguments silence the banner: the streams must be known before the run.
        try {
            run.sources = m_s.analysis.WithBanner(run.sources, run.input);
        } catch (const ConRunError& e) {
            Problem(TRunProblemKind::StartFailure, StartFailureText(e));
            return Prepared::Stop;
        }
        run.streamsPending = false;
        run.info = VideoFileInfoFromSources(run.input, *run.sources);
        BuildCommand(run);
    }

    m_s.script.AddFileComment(run.fileNo);
    if (run.name.inKeptSubFolder)
        m_s.script.AddMakeFolder(folder);
    if (run.ep.SettingsInvalid)
        return Prepared::Stop;
    // A name with a line break cannot be a batch-file line; the save reports it, the run goes on.
    m_s.script.AddCommand(run.ep.OnePass);
    if (m_s.jobFile.Active() && !AddJobLine(run))
        return Prepared::Done;

    handedOn = true;
    if (job.batchOnly) {
        Finish(run); // the script writes it
        return Prepared::Done;
    }
    if (run.plan.keepDates)
        run.times = ReadFileTimes(run.input);
    // The encoder writes a hidden file beside the output; only a good result takes the name.
    run.temp = m_s.claims.CreateTempFor(output, &run.tempError);
    run.args = run.ep.OnePass;
    run.args.ReplacePath(output, run.temp);
    return Prepared::Run;
}

bool RowPipeline::AddJobLine(RowRun& run)
{
    const TJobPlace place{run.index, run.rowCount, IsChapterRow(run.row) ? run.row.colChapterNo : 0,
                          run.chapterCount};
    QString error;
    // Another host would read the image without its sheet: the track's range and texts stay here.
    if (run.row.cue.startFrame >= 0)
        error = QStringLiteral("a CUE sheet's track cannot go into a job file; convert it on this machine");
    else if (m_s.jobFile.Add(run.input, run.name.path, place, &error))
        return true;
    m_s.log.Add(run.index, QStringLiteral("File no %1 \"%2\": %3").arg(run.index + 1).arg(run.input, error),
                true);
    m_s.observer.RowFinished({run.index, TRowOutcome::Failed, 0, {}, {}, true});
    return false;
}

void RowPipeline::BuildCommand(RowRun& run)
{
    TRowPlanInput in;
    in.job = &m_s.job;
    in.row = &run.row;
    in.index = run.index;
    in.fileNo = run.fileNo;
    in.rowCount = run.rowCount;
    in.chapterCount = run.chapterCount;
    in.input = run.input;
    in.info = &run.info;
    in.name = run.name;
    in.base = m_s.baseEp;
    in.params = &m_s.params;
    in.normalize = run.normalize;
    in.loudness = run.loudness;
    in.measureOnly = run.measureOnly;
    if (m_s.job.jobPlace) {
        // One row of a job file: its track number is the one it had in the exported list.
        in.index = m_s.job.jobPlace->index;
        in.rowCount = m_s.job.jobPlace->rowCount;
        in.chapterCount = m_s.job.jobPlace->chapterCount;
    }
    run.plan = BuildRowPlan(in, &run.ep);
    run.measureArgs = PassArgs(run, TPassKind::Measure);
    // A row whose downmix is measured for its clip guard reads its audio twice without normalising.
    run.passes = std::max(run.passes, run.plan.readPasses);
    run.expectedSeconds = run.plan.progressSeconds;
    // A length the analysis could not find leaves the planned one standing.
    if (run.plan.expectedSeconds >= 0)
        m_s.host.ExpectSeconds(run.index, run.plan.expectedSeconds * run.passes);
    const TPlanPass* encode = run.plan.Pass(TPassKind::Encode);
    run.args = encode ? encode->args : run.ep.OnePass;
    if (!run.temp.isEmpty())
        run.args.ReplacePath(run.name.path, run.temp);
}

CommandLine RowPipeline::PassArgs(const RowRun& run, TPassKind kind)
{
    const TPlanPass* pass = run.plan.Pass(kind);
    if (!pass)
        return {};
    // The plan names the final output; the row writes its hidden file until the end.
    CommandLine args = pass->args;
    if (!run.temp.isEmpty())
        args.ReplacePath(run.name.path, run.temp);
    return args;
}

void RowPipeline::OnLine(RowRun& run, const QString& line)
{
    if (run.streamsPending && InputBannerComplete(line))
        ReadStreamsFromBanner(run);
}

void RowPipeline::ReadStreamsFromBanner(RowRun& run)
{
    run.streamsPending = false;
    run.info = VideoFileInfoFromBanner(run.input, InputBannerLines(run.lines), run.sources->mediaInfo);
    const auto runningArgs = [&run] {
        return (run.pass < run.passes ? run.measureArgs : run.args).Arguments();
    };
    const QStringList running = runningArgs();
    BuildCommand(run);
    if (runningArgs() == running)
        return;
    // ffmpeg sees the streams otherwise than MediaInfo did (a source bitrate only it knows): what this
    // run writes is thrown away and the row runs again with the command its analysis gives.
    run.redo = true;
    run.runner.KillTree();
}

void RowPipeline::Run(RowRun& run)
{
    if (run.measureOnly) {
        try {
            MeasureLoudness(run);
        } catch (const ConRunError& e) {
            run.startFailure = StartFailureText(e);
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
        if ((run.normalize || run.ep.ItuDownmix) && !run.loudness && !MeasureLoudness(run))
            return;
        run.pass = run.passes;
        run.exitCode = RunPass(run, run.args);
    } catch (const ConRunError& e) {
        run.startFailure = StartFailureText(e);
        return;
    }
    // An Abort that comes after the encoder ended leaves its file to be finished. The next row's
    // encoder may start while this one's file is judged, tagged and checked.
    run.aborted = Aborting();
    m_s.host.EncoderEnded(run);
    if (!run.aborted)
        run.verdict = JudgeEncoderRun(run.exitCode, run.lines, GetFileSizeInt(run.temp),
                                      InputHasAudio(run.info), LogTurnedDown(run.args.Arguments()));
    else if (run.exitCode != 0)
        run.verdict.failure = TEncoderFailure::Damaged;
    if (!run.verdict.Ok() || run.aborted)
        return;
    AfterEncoder(run);
}

void RowPipeline::AfterEncoder(RowRun& run)
{
    const TConversionJob& job = m_s.job;
    if (!LogTurnedDown(run.args.Arguments())) {
        const qint64 expectedMs = ExpectedLengthMs(
            run.ep, run.info, SettingsForFile(job.encoder, run.info).audioTrackNo, run.lines);
        // Only a source with damage is read again: its gaps do not show in the progress time. Its
        // length is then what the container promises; MediaInfo's stream length stops at the damage.
        const bool damaged = FindDecodeProblems(run.lines).count > 0;
        const qint64 promisedMs = damaged ? PromisedLengthMs(run.ep, run.info, expectedMs) : expectedMs;
        const qint64 readMs =
            damaged && !CutShort(expectedMs, WrittenLengthMs(run.lines)) ? OutputLengthMs(run) : -1;
        if (readMs >= 0 && CutShort(promisedMs, readMs))
            run.warnings += RunWarnings(run.lines, promisedMs, run.index + 1, run.input, readMs);
        else
            run.warnings += RunWarnings(run.lines, expectedMs, run.index + 1, run.input);
        if (run.normalize)
            NoteDynamicNormalizing(run);
    }
    if (run.plan.Pass(TPassKind::MeasureOutput) && !MeasureOutput(run))
        return;
    // Tags and dates go into the hidden file, so the final name never shows a half-written file.
    if (run.plan.tags.write) {
        const TTagValues loudnessTags = LoudnessTagValues(run.name.path, run.outputLoudness, {});
        RunPlanTagStep(run.plan, run.input, run.temp, loudnessTags, &run.tagFailure);
    }
    if (run.plan.verify && !VerifyOutput(run))
        return;
    if (run.times)
        WriteFileTimes(run.temp, *run.times);
}

std::shared_ptr<const LoudnessMeter> RowPipeline::Metered(RowRun& run, const std::function<quint32()>& pass,
                                                          quint32* code)
{
    run.measuring = std::make_shared<LoudnessMeter>();
    run.runner.SetDataHook([&run](const char* data, qsizetype size) { run.measuring->Feed(data, size); });
    const auto unhook = qScopeGuard([&run] { run.runner.SetDataHook({}); });
    *code = pass();
    return std::exchange(run.measuring, nullptr);
}

bool RowPipeline::MeasureLoudness(RowRun& run)
{
    run.pass = 1;
    quint32 code = 0;
    const std::shared_ptr<const LoudnessMeter> meter = Metered(
        run, [&] { return RunPass(run, run.measureArgs); }, &code);
    if (Aborting()) {
        run.aborted = true;
        return false;
    }
    const std::optional<TLoudnessMeasure> measure = meter->Measure();
    if (code != 0 || !measure) {
        // The source did not read to its end: the row fails as its conversion would have.
        run.exitCode = code;
        run.verdict = JudgeEncoderRun(code, run.lines, 0, InputHasAudio(run.info));
        if (run.verdict.Ok())
            run.verdict.failure = TEncoderFailure::Damaged;
        return false;
    }
    run.measuredSeconds = meter->Seconds();
    run.meter = meter;
    run.lines.clear();
    run.progressScanner.Reset();
    // Without normalising only the downmix's true peak is wanted, which even silence has.
    if (HasUsableLoudness(*measure) || !run.normalize) {
        run.loudness = *measure;
    } else {
        run.normalize = false;
        run.warnings << QStringLiteral("File no %1 \"%2\": the audio is too quiet or too short (under 0.4 s) "
                                       "to measure its loudness; it was converted without normalising.")
                            .arg(run.index + 1)
                            .arg(run.input);
    }
    BuildCommand(run);
    return true;
}

void RowPipeline::NoteDynamicNormalizing(RowRun& run)
{
    const TRowPlanRec& plan = run.plan;
    if (plan.gainNote != TGainNote::Dynamic || !plan.loudness || !plan.gainDb || !plan.ceilingDb)
        return;
    const double gain = *plan.gainDb;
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
                             QString::number(plan.loudness->truePeak + gain, 'f', 1),
                             QString::number(*plan.ceilingDb, 'f', 1), outcome);
}

bool RowPipeline::MeasureOutput(RowRun& run)
{
    // The file as players will decode it: its gain tags describe exactly that.
    QStringList lines;
    quint32 code = 0;
    const std::shared_ptr<const LoudnessMeter> meter = Metered(
        run, [&] { return RunCommand(run, PassArgs(run, TPassKind::MeasureOutput), &lines); }, &code);
    if (Aborting()) {
        run.aborted = true;
        return false;
    }
    run.outputLoudness = code == 0 ? meter->Measure() : std::nullopt;
    run.outputMeter = meter;
    if (!run.outputLoudness || !HasUsableLoudness(*run.outputLoudness)) {
        run.outputLoudness.reset();
        run.warnings << QStringLiteral("File no %1 \"%2\": the written file is too quiet or too short (under "
                                       "0.4 s) to measure its loudness; it has no ReplayGain tags.")
                            .arg(run.index + 1)
                            .arg(run.input);
    }
    return true;
}

qint64 RowPipeline::OutputLengthMs(RowRun& run)
{
    // Its packets copied to nothing: a length from what it holds, not from its header.
    QStringList lines;
    const quint32 code = RunCommand(run, NullDecodeArgs(run.temp, QStringLiteral("-c copy")), &lines);
    return code == 0 ? WrittenLengthMs(lines) : -1;
}

bool RowPipeline::VerifyOutput(RowRun& run)
{
    // The whole file as it will be kept, tags included, decoded by the same ffmpeg: anything it
    // prints at the error level is damage a player would meet.
    QStringList lines;
    const quint32 code = RunCommand(run, PassArgs(run, TPassKind::Verify), &lines);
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

quint32 RowPipeline::RunPass(RowRun& run, const CommandLine& args)
{
    quint32 code = RunCommand(run, args);
    // A run that ended before its output part still showed the input's streams.
    if (run.streamsPending)
        ReadStreamsFromBanner(run);
    // `args` is the row's own command, which that reading may have rebuilt: the redo runs the new one.
    if (std::exchange(run.redo, false) && !Aborting()) {
        if (run.measuring)
            run.measuring = std::make_shared<LoudnessMeter>();
        run.lines.clear();
        run.progressScanner.Reset();
        code = RunCommand(run, args);
    }
    return code;
}

quint32 RowPipeline::RunCommand(RowRun& run, const CommandLine& args, QStringList* lines)
{
    if (Aborting())
        return 0;
    return run.runner.RunConsoleApp(m_s.baseEp.ffmpeg, args.Arguments(), lines ? lines : &run.lines);
}

bool RowPipeline::Finish(RowRun& run)
{
    const TConversionJob& job = m_s.job;
    const QString& output = run.name.path;
    bool keep = false;
    if (!job.batchOnly) {
        if (run.verdict.Ok() && !run.aborted) {
            QString error;
            keep = m_s.claims.Commit(run.temp, output, &error);
            if (!keep) {
                run.verdict.failure = TEncoderFailure::WriteFailed;
                run.lines << QStringLiteral("The finished file could not take its name \"%1\": %2")
                                 .arg(output, error);
            }
        }
        if (!keep)
            m_s.claims.Discard(run.temp, output);
        if (!run.verdict.Ok())
            LogFailure(run);
        else if (keep && !run.tagFailure.isEmpty())
            run.warnings << TagFailureText(run);
        if (!keep)
            run.warnings.clear();
        for (const QString& warning : std::as_const(run.warnings))
            m_s.log.Add(run.index, warning, false);
    }
    const bool aborted = job.batchOnly ? Aborting() : run.aborted;
    const TRowOutcome outcome = DecideRowOutcome(aborted, run.verdict, run.name.outcome,
                                                 run.tagFailure.isEmpty(), !run.warnings.isEmpty());
    m_s.observer.RowFinished({run.index, outcome, run.exitCode, output, run.warnings, job.batchOnly});
    return keep;
}

void RowPipeline::LogFailure(RowRun& run)
{
    FilterOutputLines(run.lines);
    const QString text = EncoderFailureText(run.verdict.failure, run.index + 1, run.input) +
                         QStringLiteral("\nExitCode: %1\n").arg(run.exitCode) + run.lines.join(QChar('\n'));
    m_s.log.Add(run.index, text, true);
}

QString RowPipeline::TagFailureText(const RowRun& run)
{
    return QStringLiteral("File no %1 \"%2\": the tags could not be written into \"%3\": %4\n"
                          "The file is kept as the encoder wrote it, without the tags.")
        .arg(run.index + 1)
        .arg(run.input, run.name.path, run.tagFailure);
}

void RowPipeline::NoteInputClash(const RowRun& run)
{
    const QString text = QStringLiteral("File no %1 \"%2\": \"%3\" is an input of this job and is not "
                                        "overwritten; the output is \"%4\".")
                             .arg(run.index + 1)
                             .arg(run.input, m_s.claims.InputClash(), run.name.path);
    m_s.log.Add(run.index, text, false);
}
