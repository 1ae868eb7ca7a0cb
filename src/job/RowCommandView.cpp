// One row's command-line view: its file analysed now, the output it would get and its command.
#include "job/RowCommandView.h"

#include "analysis/FileRow.h"
#include "analysis/MediaAnalysis.h"
#include "common/Files.h"
#include "job/CmdLineView.h"
#include "job/EncodingParams.h"
#include "job/InputPath.h"
#include "job/OutputFileName.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <optional>

namespace {

// A folder that does not exist yet holds no file, so an empty stand-in folder names the output the
// same way without the naming's side effect of making the folder.
TOutputName PlannedOutput(const TFileRow& row, const QString& ext, const OutputSettings& output,
                          TRunParams run, const TMainModuleStrings& texts, int chapterCount)
{
    std::optional<QTemporaryDir> standIn;
    QString realFolder;
    if (!run.OutDir.isEmpty() && run.OutFile.isEmpty()) {
        realFolder = QDir::cleanPath(QDir::current().absoluteFilePath(run.OutDir));
        if (!DirExists(realFolder)) {
            standIn.emplace();
            run.OutDir = standIn->path();
        }
    }
    TOutputName planned =
        GetOutputFileName(row, ext, IsChapterRow(row), output, run, texts, nullptr, chapterCount);
    if (standIn && planned.path.startsWith(standIn->path() + QChar('/')))
        planned.path = realFolder + planned.path.mid(standIn->path().size());
    return planned;
}

// What adding found serves while the file is unchanged; ffmpeg's view is asked for when it is missing.
TVideoFileInfo RowFileInfo(const TFileRow& row, const QString& input, const ToolLocator& tools,
                           ConRun& runner)
{
    const TSharedSources own = HoldingSources(row.analysis.sources, input);
    if (own && own->banner)
        return VideoFileInfoFromSources(input, *own);
    TVideoFileInfo info;
    info.FileName = input;
    info.FileSize = GetFileSizeInt(input);
    const std::optional<QStringList> banner = ReadFFmpegBanner(input, tools.GetFFmpegExe(), runner);
    if (!banner)
        return info;
    return VideoFileInfoFromBanner(input, *banner,
                                   own ? own->mediaInfo : ReadMediaInfoView(input, tools.GetMediaInfoDll()));
}

} // namespace

TRowCommandView BuildRowCommandView(const TFileRow& row, const EncoderSettings& encoder,
                                    const OutputSettings& output, const TRunParams& run,
                                    const TMainModuleStrings& texts, const ToolLocator& tools, ConRun& runner,
                                    TQuoting quoting)
{
    TRowCommandView view;
    ClearVideoFileInfo(view.info);
    const QString input = ConversionInputPath(row);
    try {
        view.info = RowFileInfo(row, input, tools, runner);
    } catch (const ConRunError& e) {
        view.analysisError = QString::fromUtf8(e.what());
    }
    const TOutputName name = PlannedOutput(row, GetExt(encoder, view.info, true), output, run, texts,
                                           IsChapterRow(row) ? row.colChapterCount : 0);
    view.output = name.path;
    view.status = NameStatusText(name.outcome, texts);
    if (name.outcome == TNameOutcome::Skip) {
        view.plan = TRowPlan::OutputExists;
    } else if (!name.error.isEmpty() || view.output.isEmpty()) {
        view.plan = TRowPlan::NoOutput;
        view.text = name.error;
    } else {
        view.plan = TRowPlan::Command;
        view.text = RowCommandText(encoder, row, view.info, view.output, tools, quoting);
    }
    return view;
}
