// The player's arguments for previewing a file with the chosen range and volume.
#include "job/FFplayParams.h"

#include "common/DateTime.h"
#include "job/EncoderValues.h"
#include "job/EncodingParams.h"

#include <QFileInfo>

QString FFplayWindowTitle(const QString& inputPath)
{
    return QStringLiteral("Vorcasta - ") + QFileInfo(inputPath).fileName() +
           QStringLiteral(" - Press Q to exit!");
}

CommandLine GetFFplayParams(const TEncodingParams& ep)
{
    QString seek;
    // An offset of zero or less adds no seek, so playback starts at the beginning of the file.
    if (ep.StartOffsetMs > 0)
        seek = QStringLiteral("-ss ") + MsToSecStr(ep.StartOffsetMs, 4) + QChar(' ');
    QString length;
    if (ep.DurationMs > 0)
        length = QStringLiteral(" -t ") + MsToSecStr(ep.DurationMs, 4);
    QString volume;
    // The volume filter is added only when the volume differs from the default, so at the default
    // the audio passes through unfiltered.
    if (ep.AudioVolume != kDefaultVolume)
        volume = QStringLiteral(" -af volume=") + VolumeToStr(ep.AudioVolume) + QChar(' ');

    CommandLine cmd;
    // The input comes first and the seek, length and volume options follow it. -sn turns subtitles
    // off, and the title is added as a value of its own.
    cmd.AddOptions(QStringLiteral(" -i "))
        .AddPath(ep.fIn)
        .AddOptions(QChar(' ') + seek + length + volume + QStringLiteral(" -sn -window_title "))
        .AddValue(FFplayWindowTitle(ep.fIn));
    return cmd;
}

QString GetFFplayParamsStr(const TEncodingParams& ep)
{
    return GetFFplayParams(ep).Render();
}
