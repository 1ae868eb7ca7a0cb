// vorcasta-cli: the headless front end. Reads the program's settings, takes the program's
// parameters, and lists, scripts or converts the files.
#include "CliOptions.h"
#include "TerminalObserver.h"

#include "analysis/MediaAnalysis.h"
#include "app/AppLifecycle.h"
#include "app/AppParams.h"
#include "app/RunParams.h"
#include "common/DateTime.h"
#include "filelist/FileListModel.h"
#include "job/CmdLineView.h"
#include "run/ConversionDriver.h"
#include "run/InputPath.h"
#include "run/ProgressParser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUnusable = 2 };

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

TConversionJob JobFrom(const AppSession& session)
{
    TConversionJob job;
    job.encoder = session.encoder;
    job.output = session.settings.output;
    job.tags = session.settings.tags;
    job.keepFileDates = session.settings.keepFileDates;
    job.rowPauses = false;
    // A headless run ends by itself; closing or powering off the machine is the desktop's business.
    job.encoder.afterConversion = 0;
    return job;
}

void ListRows(AppSession& session, const QList<TFileRow>& rows, ConRun& runner)
{
    for (const TFileRow& row : rows) {
        const QString input = ConversionInputPath(row);
        Out() << (IsChapterRow(row)
                      ? QStringLiteral("  Chapter %1: %2").arg(row.colChapterNo).arg(row.colChapterTitle)
                      : input)
              << Qt::endl;
        Out() << "  Duration: " << MsToTimeStr(int(row.colDuration), true);
        if (!row.colAudio.isEmpty())
            Out() << "  Audio: " << row.colAudio;
        if (!row.colVideo.isEmpty())
            Out() << "  Video: " << row.colVideo;
        Out() << Qt::endl;
        if (row.colAudio.isEmpty() && !row.colVideo.isEmpty())
            Out() << "  The file has no audio stream: it cannot be converted." << Qt::endl;
        TVideoFileInfo info;
        try {
            GetVideoFileInfo_FFmpeg(info, input, GetFFmpegExe(session.params),
                                    GetMediaInfoDll(session.params), runner);
        } catch (const ConRunError& e) {
            Err() << "The analysis could not run: " << e.what() << Qt::endl;
        }
        Out() << "  " << BuildCmdLineView(session.encoder, &row, info, session.params) << Qt::endl;
    }
}

// Ctrl+C and SIGTERM arrive at the main thread only (blocked everywhere else) and become the
// Abort command: "q" to the encoder first, the forced end after the escalation period.
int WaitWhileConverting(ConversionDriver& driver, const std::atomic_bool& done, const sigset_t& signals)
{
    int interrupts = 0;
    const timespec tick{0, 50 * 1000 * 1000};
    while (!done) {
        if (sigtimedwait(&signals, nullptr, &tick) <= 0)
            continue;
        ++interrupts;
        if (interrupts == 1)
            Err() << "\nStopping the encoder..." << Qt::endl;
        driver.RequestAbort();
    }
    return interrupts;
}

void PrintToolPaths(TAppParams& params)
{
    const auto show = [](const char* name, const QString& path) {
        Out() << name << ": " << (path.isEmpty() ? QStringLiteral("(not found)") : path) << Qt::endl;
    };
    show("Program folder", params.AppDir.isEmpty() ? QCoreApplication::applicationDirPath() : params.AppDir);
    show("ffmpeg", GetFFmpegExe(params));
    show("ffplay", GetFFplayExe(params));
    show("ffprobe", GetFFprobeExe(params));
    show("MediaInfo", GetMediaInfoDll(params));
}

// The program's parameter reader passes over names it cannot use without a word; a script
// deserves to hear which of its files were left out.
void WarnAboutLeftOutFiles(const QStringList& args, const FileListModel& model)
{
    for (const QString& arg : args) {
        const QString name = arg.trimmed();
        if (name.startsWith(QChar('-')) || name.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive))
            continue;
        const QString file = ExistingNamedFile(name);
        const QString path = QFileInfo(file).absoluteFilePath();
        const bool listed = !file.isEmpty() &&
                            std::any_of(model.Rows().begin(), model.Rows().end(),
                                        [&](const TFileRow& row) { return GetNgFullFileName(row) == path; });
        if (!listed)
            Err() << "Left out (missing, or not an accepted media file - see AcceptAllMediaFiles in "
                     "Vorcasta.ini): "
                  << name << Qt::endl;
    }
}

bool RowFailed(const TFileRow& row, const TAppStrings& strings)
{
    return row.colStatus.startsWith(strings.Main.Error) || row.colStatus == strings.Main.Aborted;
}

int Convert(AppSession& session, QList<TFileRow>& rows, const TConversionJob& job, const sigset_t& signals)
{
    const bool progress = isatty(STDOUT_FILENO) && session.params.RunParams.Silent < 1 && !job.batchOnly;
    TerminalObserver observer(progress);
    ConversionDriver driver(session.params, session.strings, observer);
    TConversionResult result;
    std::atomic_bool done{false};
    std::thread worker([&] {
        result = driver.actConvertExecute(rows, job);
        done = true;
    });
    const int interrupts = WaitWhileConverting(driver, done, signals);
    worker.join();

    if (observer.ToolMissing())
        return kExitUnusable;
    if (job.batchOnly) {
        if (result.scriptWritten)
            Out() << "Script written: " << job.batchFileName << Qt::endl;
        return result.scriptWritten ? kExitOk : kExitFailed;
    }
    bool failed = result.stoppedEarly || result.aborted || interrupts > 0;
    for (const TFileRow& row : std::as_const(rows)) {
        if (!row.colActive)
            continue;
        failed = failed || RowFailed(row, session.strings);
        const QString status = row.colStatus.isEmpty() ? QStringLiteral("OK") : row.colStatus;
        const QString name = IsChapterRow(row) ? ConversionInputPath(row) +
                                                     QStringLiteral(" [chapter %1]").arg(row.colChapterNo)
                                               : ConversionInputPath(row);
        Out() << status << '\t' << name << Qt::endl;
    }
    // The log may also hold notes without an error (an output renamed to spare an input).
    if (!driver.ErrorLog().IsEmpty() && session.params.RunParams.Silent != 2)
        Err() << '\n' << driver.ErrorLog().Lines().join(QChar('\n')) << Qt::endl;
    return failed ? kExitFailed : kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // Block the stop signals before any thread exists, so that every thread inherits the mask and
    // only the main thread takes them (with sigtimedwait).
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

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

    AppSession session;
    FileListModel model;
    ConRun addRunner;
    std::atomic_bool stopAdding{false};
    StartUpEnv env;
    env.args = options.programArgs;
    AddRunParamsFilesTo(env, session, model, addRunner, stopAdding);
    StartUp(session, env);

    if (GetFFmpegExe(session.params).isEmpty()) {
        Err() << ToolMissingMsgText(session.strings.Main.FFmpegNotExists) << Qt::endl;
        return kExitUnusable;
    }
    WarnAboutLeftOutFiles(options.programArgs, model);
    QList<TFileRow> rows(model.Rows().begin(), model.Rows().end());
    if (rows.isEmpty()) {
        Err() << "No media file to work on (files that do not exist or are not media files are left out)."
              << Qt::endl;
        return kExitUnusable;
    }

    TConversionJob job = JobFrom(session);
    if (!options.saveScript.isEmpty()) {
        job.batchOnly = true;
        job.batchFileName = options.saveScript;
        return Convert(session, rows, job, signals);
    }
    if (!options.autoConvert) {
        ListRows(session, rows, addRunner);
        return kExitOk;
    }
    return Convert(session, rows, job, signals);
}
