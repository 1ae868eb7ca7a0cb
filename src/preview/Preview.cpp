// The preview analyses the file like a conversion would, so the player gets the same range.
#include "preview/Preview.h"

#include "analysis/FileRow.h"
#include "analysis/MediaAnalysis.h"
#include "job/EncodingParams.h"
#include "job/InputPath.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QThread>

void PreviewPlayer::ClosePreview()
{
    if (!m_runner.IsRunning())
        return;
    m_runner.WriteToStdIn(QStringLiteral("q"));
    // ffplay normally ends on "q" at once; the grace period spares it a hard kill.
    for (int waited = 0; waited < kQuitGraceMs && m_runner.IsRunning(); waited += 20)
        QThread::msleep(20);
    if (m_runner.IsRunning())
        m_runner.KillChild();
}

QStringList PreviewPlayer::PlayerArguments(const TFileRow& row, const EncoderSettings& settings,
                                           const ToolLocator& tools, QString* ffplayExe)
{
    TEncodingParams ep;
    TVideoFileInfo info;
    GetEncodingParams(ep, settings, info, &row, tools);
    const QString input = ConversionInputPath(row);
    GetVideoFileInfo_FFmpeg(info, input, ep.ffmpeg, tools.GetMediaInfoDll(), m_runner);
    ep.fIn = input;
    ep.StartOffsetMs = 0;
    GetEncodingParams(ep, settings, info, &row, tools);
    if (ffplayExe)
        *ffplayExe = ep.ffplay;
    return ep.FFplay.Arguments();
}

quint32 PreviewPlayer::PlayRow(const TFileRow& row, const EncoderSettings& settings, const ToolLocator& tools,
                               QStringList* outputLines)
{
    ClosePreview();
    QString ffplay;
    const QStringList args = PlayerArguments(row, settings, tools, &ffplay);
    // A missing player (empty path) makes the runner raise its start failure, as for any tool.
    return m_runner.RunConsoleApp(ffplay, args, outputLines, {}, {}, 5);
}
