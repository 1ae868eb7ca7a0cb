// The listing works out each row's output name the way the conversion does, without making folders.
#include "Listing.h"

#include "StopSignals.h"

#include "analysis/MediaAnalysis.h"
#include "app/AppLifecycle.h"
#include "params/AppParams.h"
#include "common/DateTime.h"
#include "common/Files.h"
#include "analysis/FileRow.h"
#include "job/CmdLineView.h"
#include "job/EncodingParams.h"
#include "job/OutputFileName.h"
#include "process/ConRun.h"
#include "run/ConversionDriver.h"
#include "run/InputPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

namespace {

// The output the row would get from -autoconvert with the same parameters. A folder that does not
// exist yet holds no file, so an empty stand-in folder names the output the same way without the
// naming's side effect of making the folder.
TOutputName PlannedOutput(const TFileRow& row, const QString& ext, const AppSession& session,
                      const TConversionJob& job)
{
    TRunParams run = session.params.RunParams;
    run.bAutoConvert = true;
    std::optional<QTemporaryDir> standIn;
    QString realFolder;
    if (!run.OutDir.isEmpty() && run.OutFile.isEmpty()) {
        realFolder = QDir::cleanPath(QDir::current().absoluteFilePath(run.OutDir));
        if (!DirExists(realFolder)) {
            standIn.emplace();
            run.OutDir = standIn->path();
        }
    }
    TOutputName name = GetOutputFileName(row, ext, IsChapterRow(row), job.output, run, session.strings.Main);
    if (standIn && name.path.startsWith(standIn->path() + QChar('/')))
        name.path = realFolder + name.path.mid(standIn->path().size());
    return name;
}

void PrintRowHeader(const TFileRow& row, QTextStream& out)
{
    out << (IsChapterRow(row)
                ? QStringLiteral("  Chapter %1: %2").arg(row.colChapterNo).arg(row.colChapterTitle)
                : ConversionInputPath(row))
        << Qt::endl;
    out << "  Duration: " << MsToTimeStr(int(row.colDuration), true);
    if (!row.colAudio.isEmpty())
        out << "  Audio: " << row.colAudio;
    if (!row.colVideo.isEmpty())
        out << "  Video: " << row.colVideo;
    out << Qt::endl;
    if (row.colAudio.isEmpty() && !row.colVideo.isEmpty())
        out << "  The file has no audio stream: it cannot be converted." << Qt::endl;
}

} // namespace

void ListRows(AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job, ConRun& runner,
              const StopSignals& stop, QTextStream& out, QTextStream& err)
{
    for (const TFileRow& row : rows) {
        if (stop.Stopped())
            return;
        PrintRowHeader(row, out);
        if (!row.colActive) {
            out << (row.colMenu == 1 ? QStringLiteral("  Split into %1 chapters, converted one by one:")
                                           .arg(row.colChapterCount)
                                     : QStringLiteral("  Not checked: not converted"))
                << Qt::endl;
            continue;
        }
        const QString input = ConversionInputPath(row);
        TVideoFileInfo info;
        ClearVideoFileInfo(info);
        try {
            GetVideoFileInfo_FFmpeg(info, input, GetFFmpegExe(session.params),
                                    GetMediaInfoDll(session.params), runner);
        } catch (const ConRunError& e) {
            err << "The analysis could not run: " << e.what() << Qt::endl;
        }
        if (stop.Stopped())
            return;
        const TOutputName name = PlannedOutput(row, GetExt(job.encoder, info, true), session, job);
        if (name.outcome == TNameOutcome::Skip)
            out << "  " << NameStatusText(name.outcome, session.strings.Main) << ": " << name.path << " exists"
                << Qt::endl;
        else if (!name.error.isEmpty() || name.path.isEmpty())
            out << "  " << (name.error.isEmpty() ? QStringLiteral("No free output name") : name.error)
                << Qt::endl;
        else
            out << "  " << RowCommandText(job.encoder, row, info, name.path, session.params) << Qt::endl;
    }
}
