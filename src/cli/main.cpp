// vorcasta-cli: the headless front end. Reads the program's settings, takes the program's
// parameters, and lists, scripts or converts the files.
#include "AddedRowsFeed.h"
#include "CliOptions.h"
#include "FolderArguments.h"
#include "JsonResults.h"
#include "Listing.h"
#include "StopSignals.h"
#include "TerminalObserver.h"
#include "TerminalText.h"
#include "VersionReport.h"
#include "app/ArgumentNames.h"

#include "app/AppLifecycle.h"
#include "app/RunParams.h"
#include "app/SessionJob.h"
#include "filelist/AddQueue.h"
#include "filelist/FileListModel.h"
#include "job/InputPath.h"
#include "job/OutputFormats.h"
#include "job/OutputTags.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "run/ConversionDriver.h"
#include "run/RunShape.h"

#include <QCoreApplication>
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
    bool leftOut = false; // a file or folder named gave no row
};

// feed: the rows of files still being added; stopAdding ends their analyses on a stop.
int Convert(AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job, StopSignals& stop,
            ConvertReport report, RowFeed* feed, std::atomic_bool& stopAdding)
{
    const bool json = report.json;
    const bool progress = isatty(STDOUT_FILENO) && session.params.RunParams.Silent < 1 && !job.batchOnly;
    TerminalObserver observer(progress, rows, session.strings.Main, session.params.RunParams.Silent, json);
    ConversionDriver driver(session.params, session.strings, observer);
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
        if (result.scriptWritten)
            Out() << "Script written: " << job.batchFileName << Qt::endl;
        if (stop.Stopped())
            return stop.ExitCode();
        return result.scriptWritten && !report.leftOut ? kExitOk : kExitFailed;
    }
    const TerminalObserver::Counts counts = observer.CountRows();
    // What was named but not converted counts like a file that failed.
    const bool failed = result.stoppedEarly || result.aborted || counts.failed > 0 || report.leftOut;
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
void OverrideSettings(AppSession& s, const SettingOptions& settings)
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
}

// Files and folders named that gave no row: one line each. True when there was any.
bool ReportLeftOut(const QStringList& problems, const QStringList& args, const FileListModel& model,
                   const QStringList& underWay)
{
    for (const QString& problem : problems)
        Err() << problem << Qt::endl;
    const QStringList leftOut = LeftOutFiles(args, model, underWay);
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
    const ExpandedArguments named = ExpandFolderArguments(options.programArgs, stopAdding);
    if (stop.Stopped())
        return stop.ExitCode();
    StartUpEnv env;
    env.args = named.args;
    env.readOnly = true;
    env.overrideSettings = [&options](AppSession& s) { OverrideSettings(s, options.settings); };
    // A conversion straight after adding needs no ffmpeg view of its own before it, and starts with
    // the first files while the others are analysed; a listing or a script shows or writes every
    // command first.
    const bool unattended = options.autoConvert && options.saveScript.isEmpty();
    std::shared_ptr<AddQueue> later;
    if (unattended)
        later = AddRunParamsFilesLater(env, session, model, stopAdding, options.jobs.value_or(0));
    else
        AddRunParamsFilesTo(env, session, model, addRunner, stopAdding, options.jobs.value_or(0));
    StartUp(session, env);
    if (!session.settingsFile.message.isEmpty())
        Err() << session.settingsFile.message << Qt::endl;
    if (stop.Stopped())
        return stop.ExitCode();
    if (!UsableAfterStartUp(session))
        return kExitUnusable;
    const QStringList underWay = later ? later->UnderWay() : QStringList();
    const bool leftOut = ReportLeftOut(named.problems, named.args, model, underWay);
    QList<TFileRow> rows(model.Rows().begin(), model.Rows().end());
    NoteAddedFolders(rows, named);
    if (rows.isEmpty() && underWay.isEmpty()) {
        Err() << "No media file to work on (files that do not exist or are not media files are left out)."
              << Qt::endl;
        return kExitUnusable;
    }

    TConversionJob job = SessionJob(session, {false, options.jobs, options.verify});
    if (!options.saveScript.isEmpty()) {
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
    AddedRowsFeed feed(later, model, [&named](QList<TFileRow>& fed) { NoteAddedFolders(fed, named); });
    return Convert(session, rows, job, stop, {options.json, leftOut}, later ? &feed : nullptr, stopAdding);
}
