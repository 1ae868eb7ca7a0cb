// The text of the command-line view: the encoder and its arguments for the selected file.
#include "job/CmdLineView.h"

#include "analysis/FileRow.h"
#include "analysis/VideoFileInfo.h"
#include "job/EncodingParams.h"

QString CmdLineViewText(const TEncodingParams& ep, const EncoderSettings& settings,
                        const TVideoFileInfo& currentFileInfo, TQuoting quoting)
{
    // The extension comes from the analysed file, so the shown output name matches that file's
    // output type.
    const QString ext = GetExt(settings, currentFileInfo, true);
    TEncodingParams shown = ep;
    // The fallback goes to a copy; ep itself is left unchanged, and its ffmpeg path is used for
    // the first piece.
    ApplyExtractFallback(shown, settings, ext);
    CommandLine view;
    // The encoder is a path piece, so it is quoted in the chosen style, and the " " option piece
    // gives the blank before the arguments.
    view.AddPath(ep.ffmpeg).AddOptions(QStringLiteral(" ")).Append(shown.OnePass);
    view.CollapseTripleBlanks();
    // Only the first path piece equal to the placeholder is renamed: with ".mp3" it shows as
    // output_file.mp3.
    view.ReplacePath(QLatin1String(kOutputFilePlaceholder), QStringLiteral("output_file") + ext);
    return view.Render(quoting);
}

namespace {

// The build for no row that both the view and the conversion make before the row's own.
TEncodingParams NoRowBuild(const EncoderSettings& settings, const ToolLocator& tools)
{
    // Both placeholders and a cleared info give a build that knows no file or stream.
    TEncodingParams ep;
    ep.fIn = QLatin1String(kInputFilePlaceholder);
    ep.fOut = QLatin1String(kOutputFilePlaceholder);
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    GetEncodingParams(ep, settings, info, nullptr, tools);
    return ep;
}

} // namespace

QString RowCommandText(const EncoderSettings& settings, const TFileRow& row, const TVideoFileInfo& rowInfo,
                       const QString& outputPath, const ToolLocator& tools, TQuoting quoting)
{
    // The row build starts from what the no-row build left in ep, the same order of builds as the
    // conversion.
    TEncodingParams ep = NoRowBuild(settings, tools);
    ep.fIn = GetNgFullFileName(row);
    ep.fOut = outputPath;
    TVideoFileInfo info = rowInfo;
    GetEncodingParams(ep, settings, info, &row, tools);
    return CmdLineViewText(ep, settings, info, quoting);
}

QString BuildCmdLineView(const EncoderSettings& settings, const TFileRow* selectedRow,
                         const TVideoFileInfo& selectedInfo, const ToolLocator& tools, TQuoting quoting)
{
    TEncodingParams ep = NoRowBuild(settings, tools);
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    // Without a row, fIn stays "<input_file>" and info stays cleared, so the view shows the bare
    // settings.
    if (selectedRow) {
        ep.fIn = GetNgFullFileName(*selectedRow);
        info = selectedInfo;
        GetEncodingParams(ep, settings, info, selectedRow, tools);
    }
    return CmdLineViewText(ep, settings, info, quoting);
}
