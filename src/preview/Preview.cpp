// The preview analyses the file like a conversion would, so the player gets the same range.
#include "preview/Preview.h"

#include "analysis/MediaAnalysis.h"
#include "params/AppParams.h"
#include "analysis/FileRow.h"
#include "job/EncodingParams.h"
#include "process/ConRun.h"
#include "run/InputPath.h"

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
                                           TAppParams& appParams, QString* ffplayExe)
{
    TEncodingParams ep;
    TVideoFileInfo info;
    GetEncodingParams(ep, settings, info, &row, appParams);
    const QString input = ConversionInputPath(row);
    GetVideoFileInfo_FFmpeg(info, input, ep.ffmpeg, GetMediaInfoDll(appParams), m_runner);
    ep.fIn = input;
    ep.StartOffsetMs = 0;
    GetEncodingParams(ep, settings, info, &row, appParams);
    if (ffplayExe)
        *ffplayExe = ep.ffplay;
    return ep.FFplay.Arguments();
}

quint32 PreviewPlayer::PlayRow(const TFileRow& row, const EncoderSettings& settings, TAppParams& appParams,
                               QStringList* outputLines)
{
    ClosePreview();
    QString ffplay;
    const QStringList args = PlayerArguments(row, settings, appParams, &ffplay);
    // A missing player (empty path) makes the runner raise its start failure, as for any tool.
    return m_runner.RunConsoleApp(ffplay, args, outputLines, {}, {}, 5);
}
