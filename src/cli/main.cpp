// vorcasta-cli: the headless front end. Reads the program's settings, takes the program's
// parameters, and lists, scripts or converts the files.
#include "AddedRowsFeed.h"
#include "CliOptions.h"
#include "FolderArguments.h"
#include "JobReport.h"
#include "JsonResults.h"
#include "Listing.h"
#include "MirrorRun.h"
#include "MirrorWatch.h"
#include "StopSignals.h"
#include "TerminalObserver.h"
#include "TerminalText.h"
#include "VersionReport.h"
#include "app/ArgumentNames.h"

#include "app/AppLifecycle.h"
#include "app/JobExport.h"
#include "app/RunParams.h"
#include "app/SessionJob.h"
#include "filelist/AddQueue.h"
#include "filelist/FileListModel.h"
#include "job/InputPath.h"
#include "job/JobLine.h"
#include "job/OutputFormats.h"
#include "job/OutputTags.h"
#include "mirror/MirrorRecorder.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "run/ConversionDriver.h"
#include "run/RunShape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <memory>
#include <unistd.h>

namespace {

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUnusable = 2, kExitWarnings = 3 };

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

void PrintToolPaths(const TAppParams& params)
{
    const auto show = [](const char* name, const QString& path) {
        Out() << name << ": " << (path.isEmpty() ? QStringLiteral("(not found)") : path) << Qt::endl;
    };
    show("Program folder", params.AppDir.isEmpty() ? QCoreApplication::applicationDirPath() : params.AppDir);
    const ToolLocator tools(params);
    show("ffmpeg", tools.GetFFmpegExe());
    show("ffplay", tools.GetFFplayExe());
    show("ffprobe", tools.GetFFprobeExe());
    show("MediaInfo", tools.GetMediaInfoDll());
}

QString Summary(const TerminalObserver::Counts& counts)
{
    const QString warned =
        counts.warnings > 0 ? QStringLiteral(" (%1 with warnings)").arg(counts.warnings) : QString();
    QString text = QStringLiteral("%1 converted%2, %3 skipped, %4 failed")
                       .arg(counts.converted)
                       .arg(warned)
                       .arg(counts.skipped)
                       .arg(counts.failed);
    if (counts.aborted > 0)
        text += QStringLiteral(", %1 aborted").arg(counts.aborted);
    if (counts.notReached > 0)
        text += QStringLiteral(", %1 not converted (stopped)").arg(counts.notReached);
    return text;
}

struct ConvertReport
{
    bool json = false;
    bool leftOut = false;             // a file or folder named gave no row
    int jobRow = 0;                   // a job file's row: its id
    MirrorRecorder* mirror = nullptr; // a mirror's: sees every report first, keeps the state
};

// feed: the rows of files still being added; stopAdding ends their analyses on a stop.
int Convert(AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job, StopSignals& stop,
            ConvertReport report, RowFeed* feed, std::atomic_bool& stopAdding)
{
    const bool json = report.json;
    const bool progress = isatty(STDOUT_FILENO) && session.params.RunParams.Silent < 1 && !job.batchOnly;
    TerminalObserver observer(progress, rows, session.strings.Main, session.params.RunParams.Silent, json);
    observer.SetJobRow(report.jobRow);
    IConversionObserver* reports = &observer;
    if (report.mirror) {
        report.mirror->SetInner(&observer);
        reports = report.mirror;
    }
    ConversionDriver driver(session.params, session.strings, *reports);
    if (report.mirror)
        report.mirror->SetOnDiskFull([&driver] { driver.RequestAbort(); });
    // The Abort command: "q" to the encoder first, the forced end after the escalation period.
    stop.SetStopAction([&driver, &stopAdding] {
        stopAdding = true;
        driver.RequestAbort();
    });
    observer.SetRowStartHook([&] {
        if (stop.Stopped())
            driver.RequestAbort();
    });
    const TConversionResult result = driver.actConvertExecute(rows, job, feed);
    stop.SetStopAction({});
    observer.Finish();

    if (observer.ToolMissing())
        return kExitUnusable;
    if (job.batchOnly) {
        const bool jobFile = !job.jobFile.fileName.isEmpty();
        if (result.scriptWritten)
            Out() << (jobFile ? "Job file written: " : "Script written: ")
                  << (jobFile ? job.jobFile.fileName : job.batchFileName) << Qt::endl;
        if (stop.Stopped())
            return stop.ExitCode();
        // A row that cannot become a job line failed; the others are in the file.
        const bool rowFailed = jobFile && observer.CountRows().failed > 0;
        if (rowFailed && !driver.ErrorLog().IsEmpty())
            Err() << driver.ErrorLog().Lines().join(QChar('\n')) << Qt::endl;
        return result.scriptWritten && !report.leftOut && !rowFailed ? kExitOk : kExitFailed;
    }
    const TerminalObserver::Counts counts = observer.CountRows();
    // What was named but not converted counts like a file that failed.
    const bool diskFull = report.mirror && report.mirror->DiskFull();
    const bool failed =
        result.stoppedEarly || (result.aborted && !diskFull) || counts.failed > 0 || report.leftOut;
    const int exitCode = stop.Stopped()        ? stop.ExitCode()
                         : failed              ? kExitFailed
                         : counts.warnings > 0 ? kExitWarnings
                                               : kExitOk;
    if (json)
        Out() << SummaryJson(counts, exitCode) << Qt::endl;
    else
        Out() << Summary(counts) << Qt::endl;
    // The log may also hold notes without an error (an output renamed to spare an input).
    if (!driver.ErrorLog().IsEmpty() && session.params.RunParams.Silent != 2) {
        // The log's own line breaks stay; every other control character is shown.
        QStringList lines = driver.ErrorLog().Lines().join(QChar('\n')).split(QChar('\n'));
        if (IsTerminal(stderr))
            for (QString& line : lines)
                line = VisibleControls(line);
        Err() << '\n' << lines.join(QChar('\n')) << Qt::endl;
    }
    return exitCode;
}

// Named files take every type of the media list (the window keeps its setting), and the settings
// given as parameters win over the stored ones and any profile, for this run alone.
void OverrideSettings(AppSession& s, const SettingOptions& settings, bool mirror)
{
    s.params.AcceptAllMediaFiles = true;
    RunSettings run{s.encoder, s.settings.output, s.settings.tags, s.params.SplitChapters,
                    s.params.CueEncoding};
    settings.ApplyTo(run);
    s.encoder = run.encoder;
    s.settings.output = run.output;
    s.settings.tags = run.tags;
    s.params.SplitChapters = run.splitChapters;
    s.params.CueEncoding = run.cueEncoding;
    if (mirror) {
        // One output per source, in the source's folder tree, never over a file already there.
        s.settings.output.keepFolderTree = true;
        s.settings.output.outputExists = opRename;
        s.params.RunParams.Overwrite = opRename;
        s.params.SplitChapters = false;
    }
}

// Files and folders named that gave no row: one line each. True when there was any.
bool ReportLeftOut(const QStringList& problems, const QStringList& args, const FileListModel& model,
                   const QStringList& underWay, const QString& cueEncoding)
{
    for (const QString& problem : problems)
        Err() << problem << Qt::endl;
    const QStringList leftOut = LeftOutFiles(args, model, underWay, cueEncoding);
    for (const QString& name : leftOut)
        Err() << (IsTerminal(stderr) ? VisibleControls(name) : name)
              << (QFileInfo::exists(name) ? QStringLiteral(": not a media file (or not readable), left out")
                                          : QStringLiteral(": no such file"))
              << Qt::endl;
    return !problems.isEmpty() || !leftOut.isEmpty();
}

// The checks a script deserves before anything runs: a profile that was not found, no encoder.
bool UsableAfterStartUp(AppSession& session)
{
    for (const QString& profile : std::as_const(session.runParams.missingProfiles))
        Err() << "-profile=" << profile << ": no such profile (neither a file nor a name in "
              << session.params.ProfilesDir << ")" << Qt::endl;
    if (!session.runParams.missingProfiles.isEmpty())
        return false;
    const TimeRangePoint& start = session.encoder.timeStart;
    const TimeRangePoint& end = session.encoder.timeEnd;
    if (end.enabled && end.TotalMs() <= (start.enabled ? start.TotalMs() : 0)) {
        // ffmpeg would write empty files, and every row would fail on its own.
        Err() << "The time range is empty: it ends at " << end.TotalMs() / 1000.0
              << " s, not after its start (" << (start.enabled ? start.TotalMs() / 1000.0 : 0.0)
              << " s); see -start= and -end=" << Qt::endl;
        return false;
    }
    if (ToolLocator(session.params).GetFFmpegExe().isEmpty()) {
        Err() << ToolMissingMsgText(session.strings.Main.FFmpegNotExists) << Qt::endl;
        return false;
    }
    return true;
}

// A job line's result when it ends before a conversion: one JSON row object the merged report reads.
void PrintJobRowResult(int jobRow, const QString& input, TRowOutcome outcome, const QString& status,
                       const QString& output = {})
{
    TRowResult result;
    result.input = input;
    result.output = output;
    result.outcome = outcome;
    result.status = status;
    result.jobRow = jobRow;
    Out() << RowResultJson(result) << Qt::endl;
}

QString OutFileOf(const QStringList& programArgs)
{
    QString outFile;
    for (const QString& arg : programArgs)
        if (arg.trimmed().toUpper().startsWith(QLatin1String("-OUTFILE=")))
            outFile = RunParamValue(arg, 9);
    return outFile;
}

QString LastFileOf(const QStringList& programArgs)
{
    for (qsizetype i = programArgs.size() - 1; i >= 0; --i)
        if (!programArgs[i].startsWith(QChar('-')))
            return programArgs[i];
    return {};
}

// A job file's row, before anything else: a line that was changed, cut or written by another version
// fails alone, and a row whose output this job already wrote whole is done. A row that goes on to be
// converted loses the empty reservation its export left under its name.
std::optional<int> JobRowBeforeRun(const CliOptions& options, const QStringList& rawArgs, TJobRow& row)
{
    const QString input = LastFileOf(options.programArgs);
    const std::optional<TJobRow> parsed = JobRowFromOptions(options.jobRow, options.jobPlace);
    QString problem = JobCheckProblem(rawArgs);
    if (problem.isEmpty() && !parsed)
        problem = QStringLiteral("the job line's -jobrow= or -jobplace= is malformed");
    if (problem.isEmpty() && !options.error.isEmpty())
        problem = options.error;
    if (!problem.isEmpty()) {
        Err() << "Job line " << (parsed ? QString::number(parsed->id) : QStringLiteral("?")) << " (" << input
              << "): " << problem << Qt::endl;
        if (parsed)
            PrintJobRowResult(parsed->id, input, TRowOutcome::Failed, problem);
        return kExitUnusable;
    }
    row = *parsed;
    const QFileInfo output(OutFileOf(options.programArgs));
    if (output.isFile() && output.size() > 0 && output.lastModified().toSecsSinceEpoch() > row.exportTime) {
        PrintJobRowResult(row.id, input, TRowOutcome::Ok,
                          QStringLiteral("Already converted by an earlier run of this job"),
                          output.absoluteFilePath());
        return kExitOk;
    }
    if (output.isFile() && output.size() == 0)
        QFile::remove(output.absoluteFilePath());
    return std::nullopt;
}

// Only the job line's own row is converted: the whole file, or the one chapter it names.
void KeepJobRow(QList<TFileRow>& rows, const TJobPlace& place)
{
    rows.removeIf([&place](const TFileRow& r) {
        return place.chapterNo > 0 ? !IsChapterRow(r) || r.colChapterNo != place.chapterNo : IsChapterRow(r);
    });
}

bool SetUpJobExport(const AppSession& session, const CliOptions& options, TConversionJob& job)
{
    TJobExport how;
    how.fileName = QFileInfo(options.saveJobs).absoluteFilePath();
    how.program = QCoreApplication::applicationFilePath();
    how.relative = options.jobPathsRelative;
    how.baseDir = QDir::currentPath();
    how.splitChapters = session.params.SplitChapters;
    QString option;
    switch (PrepareJobExport(job, how, &option)) {
    case TJobExportProblem::None:
        return true;
    case TJobExportProblem::AlbumMode:
        Err() << "-savejobs: -albumgain=on ("
              << (job.encoder.loudness == kLoudnessNormalize ? "album normalising" : "album ReplayGain")
              << ") measures every file before any is converted, which a job file cannot split over several "
                 "machines; export with -albumgain=off, or convert on one machine with -autoconvert"
              << Qt::endl;
        return false;
    case TJobExportProblem::LineBreak:
        Err() << "-savejobs: " << option << " holds a line break, which a job line cannot carry" << Qt::endl;
        return false;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any other thread exists, so that every thread inherits the blocked stop signals.
    StopSignals stop;
    const QStringList notUtf8 = NamesNotUtf8(argc, argv);

    QCoreApplication app(argc, argv);
    const CliOptions options = ParseCliOptions(app.arguments().mid(1));
    if (options.help) {
        Out() << CliUsage();
        return kExitOk;
    }
    if (app.arguments().size() == 1) {
        TAppParams params;
        InitAppParams(params);
        Out() << ProgramTitle() << "\n\n";
        PrintToolPaths(params);
        Out() << '\n' << CliUsage();
        return kExitOk;
    }
    if (!options.report.isEmpty()) {
        QStringList outputs;
        for (const QString& arg : options.programArgs)
            if (!arg.startsWith(QChar('-')))
                outputs << arg;
        return RunJobReport(options.report, outputs, options.json, Out(), Err());
    }
    const bool jobLine = !options.jobRow.isEmpty() || !options.jobPlace.isEmpty() || options.jobCheck;
    TJobRow jobRow;
    if (jobLine) {
        if (const auto code = JobRowBeforeRun(options, app.arguments().mid(1), jobRow))
            return *code;
    }
    if (!options.error.isEmpty()) {
        Err() << options.error << "\nTry vorcasta-cli -help" << Qt::endl;
        return kExitUnusable;
    }
    if (options.version) {
        AppSession session;
        StartUpEnv env;
        env.args = options.programArgs;
        env.readOnly = true;
        StartUp(session, env);
        Out() << VersionReport(session);
        return kExitOk;
    }
    for (const QString& name : notUtf8)
        Err() << "Cannot take " << name
              << ": the name is not valid UTF-8, and the tools would be handed another name; rename it "
                 "(for example with convmv)"
              << Qt::endl;
    if (!notUtf8.isEmpty())
        return kExitUnusable;

    if (options.watch)
        return WatchMirror(WithoutWatch(app.arguments().mid(1)), options.mirror, options.settle.value_or(5),
                           stop);

    AppSession session;
    FileListModel model;
    ConRun addRunner;
    std::atomic_bool stopAdding{false};
    // Whatever way main ends, no stop action may outlive what it refers to.
    const std::unique_ptr<StopSignals, void (*)(StopSignals*)> clearStopAction(
        &stop, [](StopSignals* signals) { signals->SetStopAction({}); });
    // Stopped while files are added or listed: no further file, and the running analysis ends.
    addRunner.SetIdleHook([&] {
        if (stopAdding)
            addRunner.KillChild();
    });
    stop.SetStopAction([&] {
        stopAdding = true;
        addRunner.KillChild();
    });
    const bool mirroring = !options.mirror.isEmpty();
    const auto overrideSettings = [&options, mirroring](AppSession& s) {
        OverrideSettings(s, options.settings, mirroring);
    };
    std::unique_ptr<MirrorRun> mirror;
    if (mirroring) {
        mirror = std::make_unique<MirrorRun>(options, Out(), Err());
        if (const int code = mirror->Prepare(overrideSettings, stopAdding); code >= 0)
            return stop.Stopped() ? stop.ExitCode() : code;
    }
    const ExpandedArguments named =
        mirror ? mirror->Arguments() : ExpandFolderArguments(options.programArgs, stopAdding);
    if (stop.Stopped())
        return stop.ExitCode();
    StartUpEnv env;
    env.args = named.args;
    env.readOnly = true;
    env.overrideSettings = overrideSettings;
    // A conversion straight after adding needs no ffmpeg view of its own before it, and starts with
    // the first files while the others are analysed; a listing or a script shows or writes every
    // command first.
    const bool unattended =
        options.autoConvert && options.saveScript.isEmpty() && options.saveJobs.isEmpty() && !jobLine;
    std::shared_ptr<AddQueue> later;
    if (unattended)
        later = AddRunParamsFilesLater(env, session, model, stopAdding, options.jobs.value_or(0));
    else
        AddRunParamsFilesTo(env, session, model, addRunner, stopAdding, options.jobs.value_or(0));
    StartUp(session, env);
    if (jobLine)
        session.params.RunParams.OutFileExact = true;
    if (!session.settingsFile.message.isEmpty())
        Err() << session.settingsFile.message << Qt::endl;
    if (stop.Stopped())
        return stop.ExitCode();
    if (jobLine && ToolLocator(session.params).GetFFmpegExe().isEmpty()) {
        // The host's rows fail with the reason, and a resumed run gives them to another host.
        const QString missing = ToolMissingMsgText(session.strings.Main.FFmpegNotExists);
        Err() << missing << Qt::endl;
        PrintJobRowResult(jobRow.id, LastFileOf(options.programArgs), TRowOutcome::Failed, missing);
        return kExitUnusable;
    }
    if (!UsableAfterStartUp(session))
        return kExitUnusable;
    const QStringList underWay = later ? later->UnderWay() : QStringList();
    const bool leftOut =
        ReportLeftOut(named.problems, named.args, model, underWay, session.params.CueEncoding);
    QList<TFileRow> rows(model.Rows().begin(), model.Rows().end());
    NoteAddedFolders(rows, named);
    if (jobLine) {
        KeepJobRow(rows, jobRow.place);
        if (rows.isEmpty()) {
            const QString why =
                jobRow.place.chapterNo > 0
                    ? QStringLiteral("no such file here, or it has no chapter %1").arg(jobRow.place.chapterNo)
                    : QStringLiteral("no such media file here");
            PrintJobRowResult(jobRow.id, LastFileOf(options.programArgs), TRowOutcome::Failed, why);
            return kExitFailed;
        }
    }
    if (rows.isEmpty() && underWay.isEmpty()) {
        Err() << "No media file to work on (files that do not exist or are not media files are left out)."
              << Qt::endl;
        return kExitUnusable;
    }

    TConversionJob job = SessionJob(session, {false, options.jobs, options.verify});
    if (jobLine)
        job.jobPlace = jobRow.place;
    if (!options.saveJobs.isEmpty()) {
        if (!SetUpJobExport(session, options, job))
            return kExitUnusable;
    } else if (!options.saveScript.isEmpty()) {
        job.batchOnly = true;
        job.batchFileName = options.saveScript;
    } else if (!options.autoConvert) {
        const bool allRead = ListRows(session, rows, job, stopAdding, Out(), Err());
        stop.SetStopAction({});
        if (stop.Stopped())
            return stop.ExitCode();
        return leftOut || !allRead ? kExitFailed : kExitOk;
    }
    stop.SetStopAction({});
    // An unusable cover is a parameter like any other: refused before anything is converted.
    if (const QString cover = UnusableCover(job); !cover.isEmpty()) {
        Err() << cover << Qt::endl;
        return kExitUnusable;
    }
    if (options.settings.Given("cover") && !TagStepApplies(job.encoder.outputFormat, false)) {
        Err() << "-cover: " << FormatRow(job.encoder.outputFormat).word
              << " outputs take no tags and no cover picture." << Qt::endl;
        return kExitUnusable;
    }
    // The fields are only text, so they do not stop the run; but the user should know they are lost.
    if ((job.tags.overrides & ~unsigned(toCover)) != 0 && !TagStepApplies(job.encoder.outputFormat, false))
        Err() << "Warning: " << FormatRow(job.encoder.outputFormat).word
              << " outputs take no tags: the tag fields given are not written." << Qt::endl;
    AddedRowsFeed feed(later, model, [&named](QList<TFileRow>& fed) { NoteAddedFolders(fed, named); });
    MirrorRecorder* recorder = mirror ? &mirror->Recorder() : nullptr;
    const int code =
        Convert(session, rows, job, stop, {options.json, leftOut, jobLine ? jobRow.id : 0, recorder},
                later ? &feed : nullptr, stopAdding);
    return mirror ? mirror->Finish(code) : code;
}
