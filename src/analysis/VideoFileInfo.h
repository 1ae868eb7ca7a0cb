// The analysis record of one media file: format, streams, banner lines, chapters, MediaInfo report.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

inline constexpr int kMaxVideoStreams = 10;
inline constexpr int kMaxAudioStreams = 98;
inline constexpr int kMaxStreamLines = 256;
/// Banner stream lines actually kept (entries 0-254 of StreamsStr).
inline constexpr int kUsedStreamLines = 255;
inline constexpr int kMaxChapters = 256;

/// One raw stream line of the ffmpeg banner.
struct TSTreamInfoStr
{
    bool StreamExists = false;
    QString Str1; // trimmed banner line
};

struct TVideoStreamInfo
{
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString Profile;
    QString PixelFormat;
    double DAR = 0; // display aspect ratio
    QString DARStr;
    QString ScanType;
    quint16 Width = 0;  // pixels
    quint16 Height = 0; // pixels
    qint32 Bitrate = 0; // kbit/s
    double FPS = 0;
    double BitsPerPixel = 0; // bits per pixel and frame
    quint32 Frames = 0;
    qint64 StreamSize = 0; // bytes
    QString StreamSizeStr;
    quint8 StreamSizeInPercent = 0;
    QString EncodedLibrary;
    quint8 StreamIndex = 0; // the stream's number in the container
};

struct TAudioStreamInfo
{
    bool Exists = false;
    QString Codec; // descriptive codec name
    QString CodecID;
    QString CodecFF; // ffmpeg's short codec name (banner only)
    QString Profile;
    qint32 SamplingRate = 0; // Hz
    quint8 Channels = 0;
    QString ChannelsStr;
    quint8 BitsPerSample = 0;
    quint32 Frames = 0;  // number of samples
    qint32 Bitrate = 0;  // kbit/s
    QString BitrateMode; // CBR, VBR ...
    QString Language;
    QString Title;             // the stream's own title
    bool DefaultTrack = false; // marked as the one players pick
    bool Commentary = false;   // marked as commentary or audio description
    qint32 VideoDelay = 0;     // ms
    qint64 StreamSize = 0;     // bytes
    QString StreamSizeStr;
    quint8 StreamSizeInPercent = 0;
    QString EncodedLibrary;
    quint8 StreamIndex = 0; // the stream's number in the container, used for stream selection
    qint32 DurationMs = 0;
};

struct TMediaChapter
{
    QString Title;
    QString IDStr;
    QString StartTimeStr;
    QString EndTimeStr;
    qint32 StartTimeMs = -1; // -1: not set
    qint32 EndTimeMs = -1;
    qint32 DurationMs = -1;
    bool Exists = false;
};

/// Everything the analysers found about one file. A plain value, copied whole between callers.
struct TVideoFileInfo
{
    QString FileName; // full path
    qint64 FileSize = 0;
    quint32 Seconds = 0; // playing time (duration minus start), whole seconds
    double Duration = 0; // milliseconds; 0 when unknown
    QString DurationStr;
    quint32 Start = 0; // start time, whole seconds
    QString Format;
    QString FormatInfo;
    qint32 OverallBitrate = 0; // kbit/s
    std::array<TSTreamInfoStr, kMaxStreamLines> StreamsStr{};
    std::array<TVideoStreamInfo, kMaxVideoStreams> VideoStreams{};
    std::array<TAudioStreamInfo, kMaxAudioStreams> AudioStreams{}; // audio track n is entry n - 1
    quint8 NumberOfAudioStreams = 0; // streams found, may exceed the entries stored
    quint8 NumberOfVideoStreams = 0;
    quint16 NumberOfDataStreams = 0; // streams of every kind, the general stream not counted
    QString EncodedApplication;
    bool MenuExists = false;                            // a menu stream: the file has chapters
    std::array<TMediaChapter, kMaxChapters> Chapters{}; // the first entry with Exists false ends the list
    qint32 ChapterCount = 0;
    QString MediaInfoFull; // MediaInfo's text report
};

/// Empties the record: texts empty, numbers 0, flags false, chapter times -1.
void ClearVideoFileInfo(TVideoFileInfo& info);
