// Filling the analysis record from MediaInfo: counts, general, video and audio parameters.
#pragma once

#include "analysis/MediaInfoAnswers.h"
#include "analysis/VideoFileInfo.h"

#include <QString>
#include <functional>

/// MediaInfo's answers for one file, kept so that its view can be laid over any record later (an
/// encoder's banner arrives after the file was read) without opening the file again.
struct TMediaInfoView
{
    bool opened = false;
    QString report;            // the text report (MediaInfoFull)
    TMediaInfoAnswers answers; // the non-empty answers of the filling rules' queries
};

/// MediaInfo's view of the file; not opened when the library is missing or unloadable, or the file
/// is empty, missing or not openable.
TMediaInfoView ReadMediaInfoView(const QString& fileName, const QString& mediaInfoDll);
/// Lays the view over the record by the filling rules, as if MediaInfo were asked now.
void ApplyMediaInfoView(const TMediaInfoView& view, TVideoFileInfo& info);

/// Adds MediaInfo's findings to the record in place: texts of the reported streams are replaced
/// (also by empty texts), numbers only where MediaInfo gives a valid number. Does nothing when the
/// library is missing or unloadable, or the media file is empty, missing or not openable.
void GetVideoFileInfo_MediaInfo(const QString& fileName, const QString& mediaInfoDll, TVideoFileInfo& info);

/// One MediaInfo parameter query: stream kind (0 general ... 6 menu), stream number, name.
using TMediaInfoGetter = std::function<QString(int kind, int number, const QString& parameter)>;

/// The filling rules over any source of MediaInfo parameters (the library in production).
void FillFromMediaInfo(const TMediaInfoGetter& get, TVideoFileInfo& info);

/// Bits per second from a MediaInfo bitrate text; "128000 / 96000" gives the mean. 0 when unreadable.
qint64 MediaInfoBitrate(const QString& text);
/// "3.52 MiB (98%)" -> "3.52 MB" and 98; a text without "(" is kept whole and the percent untouched.
void ApplyStreamSizeText(const QString& text, QString& sizeStr, quint8& percent);
/// A constant bitrate reported one below an even value (127999 bit/s -> 127 kbit/s) is raised to it.
qint32 RoundCbrBitrate(qint32 kbps, const QString& bitrateMode);
/// With one audio stream and nothing else, the overall bitrate (covering the whole file) wins when
/// it is not below the stream's.
void ApplySingleAudioRule(TVideoFileInfo& info);
