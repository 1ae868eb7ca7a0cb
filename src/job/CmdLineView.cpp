// The text of the command-line view: the encoder and its arguments for the selected file.
#include "job/CmdLineView.h"

#include "analysis/VideoFileInfo.h"
#include "filelist/FileRow.h"
#include "job/EncodingParams.h"

QString CmdLineViewText(const TEncodingParams& ep, const EncoderSettings& settings,
                        const TVideoFileInfo& currentFileInfo, TQuoting quoting)
{
    const QString ext = GetExt(settings, currentFileInfo, true);
    TEncodingParams shown = ep;
    ApplyExtractFallback(shown, settings, ext);
    CommandLine view;
    view.AddPath(ep.ffmpeg).AddOptions(QStringLiteral(" ")).Append(shown.OnePass);
    view.CollapseTripleBlanks();
    view.ReplacePath(QLatin1String(kOutputFilePlaceholder), QStringLiteral("output_file") + ext);
    return view.Render(quoting);
}

QString BuildCmdLineView(const EncoderSettings& settings, const TFileRow* selectedRow,
                         const TVideoFileInfo& selectedInfo, TAppParams& appParams, TQuoting quoting)
{
    TEncodingParams ep;
    ep.fIn = QLatin1String(kInputFilePlaceholder);
    ep.fOut = QLatin1String(kOutputFilePlaceholder);
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    GetEncodingParams(ep, settings, info, nullptr, appParams);
    if (selectedRow) {
        ep.fIn = GetNgFullFileName(*selectedRow);
        info = selectedInfo;
        GetEncodingParams(ep, settings, info, selectedRow, appParams);
    }
    return CmdLineViewText(ep, settings, info, quoting);
}
