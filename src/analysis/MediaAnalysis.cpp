// The analysers that run ffmpeg and ffprobe on a file, and the analysis of a file added to the list.
#include "analysis/MediaAnalysis.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/FFmpegBanner.h"
#include "analysis/FFprobe.h"
#include "analysis/MediaInfoAnalysis.h"
#include "common/Conversion.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QFileInfo>
#include <algorithm>

using namespace AnalysisNumbers;

namespace {

// A folder, a missing path or an empty path all give false, so a missing tool and a missing input
// file are turned away by the same test.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// ffmpeg reads a relative "name:rest" as a protocol; an absolute path is always a file.
QString ToolPath(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

// A time beyond any real length counts as unknown (-1), like a missing one.
qint32 ChapterTimeMs(const QString& text)
{
    // Text that does not parse comes back as -1 and fails the plausibility test; "12.3456" gives
    // 12345.6 ms, rounded to 12346.
    const double seconds = StrToFloatAnySep(text, -1);
    return PlausibleSeconds(seconds) ? Clamped<qint32>(SafeRound(seconds * 1000)) : -1;
}

// The INI writer of ffprobe also escapes "=" and "#"; a title is shown and written into tags and
// file names, so it gets them back as well.
QString ChapterTitleText(const QString& value)
{
    QString title = value;
    // Only these two escapes are undone; any other backslash sequence stays in the title as
    // written.
    title.replace(QStringLiteral("\\="), QStringLiteral("="));
    title.replace(QStringLiteral("\\#"), QStringLiteral("#"));
    return title;
}

bool VideoIncomplete(const TVideoFileInfo& info)
{
    // With no video stream there is nothing for ffmpeg to complete, so a missing stream never
    // triggers the full run.
    if (info.NumberOfVideoStreams == 0)
        return false;
    const TVideoStreamInfo& v = info.VideoStreams[0];
    // A bitrate under 1 kbit/s or no frame rate means MediaInfo left the first video stream
    // without values the banner can supply.
    return v.Bitrate < 1 || v.FPS <= 0;
}

} // namespace

TAnalysisTools AnalysisToolsFrom(const ToolLocator& tools)
{
    return {tools.GetFFmpegExe(), tools.GetFFprobeExe(), tools.GetMediaInfoDll()};
}

void EstimateVideoStreamSize(TVideoFileInfo& info)
{
    TVideoStreamInfo& video = info.VideoStreams[0];
    // Only a single video stream can take the whole remainder; a size MediaInfo already gave is
    // kept.
    if (info.NumberOfVideoStreams != 1 || video.StreamSize > 0)
        return;
    qint64 audio = 0;
    // Only the stored audio slots are summed; the min keeps the index inside the array when the
    // count is higher.
    for (int i = 0; i < std::min<int>(info.NumberOfAudioStreams, kMaxAudioStreams); ++i)
        audio += info.AudioStreams[i].StreamSize;
    // Without any audio size or without a file size there is nothing to subtract from, so no
    // estimate is made.
    if (audio <= 0 || info.FileSize <= 0)
        return;
    video.StreamSize = info.FileSize - audio;
    video.StreamSizeStr = GetFileSizeStr(video.StreamSize);
    // A 100 000 000-byte file with 10 000 000 bytes of audio gives 90 000 000 bytes of video and
    // 90 %; the clamp keeps the share in 0..100 for the byte field.
    const qint64 percent = RoundHalfEven(double(video.StreamSize) * 100 / info.FileSize);
    video.StreamSizeInPercent = quint8(std::clamp<qint64>(percent, 0, 100));
}

std::optional<QStringList> ReadFFmpegBanner(const QString& fileName, const QString& ffmpegExe, ConRun& runner)
{
    // No value at all, rather than an empty list, so callers can tell "ffmpeg was not run" from
    // "ffmpeg printed nothing".
    if (!IsFile(fileName) || !IsFile(ffmpegExe))
        return std::nullopt;
    QStringList lines;
    // ffmpeg exits with 1 here ("At least one output file must be specified"); only the banner counts.
    runner.RunConsoleApp(ffmpegExe, {QStringLiteral("-i"), ToolPath(fileName)}, &lines);
    return lines;
}

void GetVideoFileInfo_FFmpeg(TVideoFileInfo& info, const QString& fileName, const QString& ffmpegExe,
                             const QString& mediaInfoDll, ConRun& runner)
{
    TVideoFileInfo result;
    result.FileName = fileName;
    result.FileSize = GetFileSizeInt(fileName);
    // The record is reset to name and size before ffmpeg runs, so it holds only these when there
    // is no banner or when the runner raises.
    info = result;
    const std::optional<QStringList> lines = ReadFFmpegBanner(fileName, ffmpegExe, runner);
    if (lines)
        info = VideoFileInfoFromBanner(fileName, *lines, ReadMediaInfoView(fileName, mediaInfoDll));
}

TVideoFileInfo VideoFileInfoFromBanner(const QString& fileName, const QStringList& bannerLines,
                                       const TMediaInfoView& mediaInfo)
{
    TVideoFileInfo result;
    result.FileName = fileName;
    result.FileSize = GetFileSizeInt(fileName);
    // A missing file stops here: no banner parsing and no MediaInfo values.
    if (!IsFile(fileName))
        return result;
    // The order matters: MediaInfo overwrites banner values where it has them, the estimate needs
    // the final audio sizes, and the single-audio rule needs the final counts and overall bitrate.
    ParseFFmpegBanner(bannerLines, result);
    ApplyMediaInfoView(mediaInfo, result);
    EstimateVideoStreamSize(result);
    ApplySingleAudioRule(result);
    return result;
}

TVideoFileInfo VideoFileInfoFromSources(const QString& fileName, const TAnalysisSources& sources)
{
    // Without a banner an empty list is passed, so the result is MediaInfo's view alone.
    return VideoFileInfoFromBanner(fileName, sources.banner.value_or(QStringList()), sources.mediaInfo);
}

bool InputBannerComplete(const QString& line)
{
    // ffmpeg starts these at the left margin; tag text is always indented.
    return line.startsWith(QLatin1String("Stream mapping:")) || line.startsWith(QLatin1String("Output #"));
}

QStringList InputBannerLines(const QStringList& encoderLines)
{
    // The first line that starts the output part ends the copy; with no such line every line is
    // taken.
    const auto end = std::find_if(encoderLines.cbegin(), encoderLines.cend(), InputBannerComplete);
    return QStringList(encoderLines.cbegin(), end);
}

void ParseFFprobeChapters(const QStringList& outputLines, TVideoFileInfo& info)
{
    const IniFile ini = ReadFFprobeIni(outputLines.join(QStringLiteral("\n")));
    // Sections are read in order from 0 and the first missing one ends the list; chapters beyond
    // kMaxChapters are never read.
    for (int n = 0; n < kMaxChapters; ++n) {
        TMediaChapter& chapter = info.Chapters[n];
        const QString section = QStringLiteral("chapters.chapter.") + QString::number(n);
        if (!ini.HasSection(section)) {
            chapter.Exists = false;
            return;
        }
        chapter.IDStr = ini.ReadString(section, QStringLiteral("id"));
        chapter.StartTimeStr = ini.ReadString(section, QStringLiteral("start_time"));
        chapter.EndTimeStr = ini.ReadString(section, QStringLiteral("end_time"));
        chapter.StartTimeMs = ChapterTimeMs(chapter.StartTimeStr);
        chapter.EndTimeMs = ChapterTimeMs(chapter.EndTimeStr);
        // A chapter with an unknown time also ends the list, even when later sections exist.
        if (chapter.StartTimeMs < 0 || chapter.EndTimeMs < 0) {
            chapter.Exists = false;
            return;
        }
        chapter.DurationMs = chapter.EndTimeMs - chapter.StartTimeMs;
        chapter.Exists = true;
        // ChapterCount is raised from what the record held, not reset, and the default title uses
        // the count after this step, so a first untitled chapter on a fresh record becomes
        // "Chapter 1".
        ++info.ChapterCount;
        const QString tags = section + QStringLiteral(".tags");
        // Without a tags section the title keeps whatever the record held; a tags section with an
        // empty title gets the numbered default.
        if (ini.HasSection(tags)) {
            chapter.Title = ChapterTitleText(ini.ReadString(tags, QStringLiteral("title")));
            if (chapter.Title.isEmpty())
                chapter.Title = QStringLiteral("Chapter ") + QString::number(info.ChapterCount);
        }
    }
}

void GetChapters_FFprobe(const QString& fileName, const QString& ffprobeExe, TVideoFileInfo& info,
                         ConRun& runner)
{
    if (!IsFile(fileName) || !IsFile(ffprobeExe))
        return;
    QStringList lines;
    // INI output is what ParseFFprobeChapters reads; the absolute path keeps ffmpeg's protocol
    // prefixes out.
    runner.RunConsoleApp(ffprobeExe,
                         {QStringLiteral("-show_chapters"), QStringLiteral("-print_format"),
                          QStringLiteral("ini"), QStringLiteral("-i"), ToolPath(fileName)},
                         &lines);
    ParseFFprobeChapters(lines, info);
}

void AnalyseAddedFile(TVideoFileInfo& info, const QString& fileName, TFileAnalysis mode, bool splitChapters,
                      const TAnalysisTools& tools, ConRun& runner, const TReadTagsStep& readTags,
                      TAnalysisSources* sources, bool ffmpegLater)
{
    // Every mode starts from an empty record, so nothing from an earlier file survives.
    ClearVideoFileInfo(info);
    info.FileName = fileName;
    info.FileSize = GetFileSizeInt(fileName);
    if (mode == faNone)
        return;
    TAnalysisSources own;
    // The local set is used when the caller wants no sources, so the code below writes to one
    // place either way.
    TAnalysisSources& src = sources ? *sources : own;
    StampSources(src, fileName);
    src.mediaInfo = ReadMediaInfoView(fileName, tools.mediaInfoDll);
    ApplyMediaInfoView(src.mediaInfo, info);
    if (readTags)
        readTags(fileName);
    // Without ffmpeg the full analysis would only empty what MediaInfo found.
    if (mode == faFull && !ffmpegLater && (info.Duration <= 0 || VideoIncomplete(info)) &&
        IsFile(tools.ffmpegExe)) {
        // The full mode calls ffmpeg only when MediaInfo left the duration at 0 or below or the
        // first video stream incomplete, and only when the tool exists.
        src.banner = ReadFFmpegBanner(fileName, tools.ffmpegExe, runner);
        TVideoFileInfo bare;
        bare.FileName = fileName;
        bare.FileSize = GetFileSizeInt(fileName);
        // The record is rebuilt from banner plus MediaInfo's view; when no banner came back the
        // record is reduced to name and size.
        info = src.banner ? VideoFileInfoFromBanner(fileName, *src.banner, src.mediaInfo) : bare;
    }
    // Chapters depend on MenuExists, which the analysis above has just set.
    if (info.MenuExists && splitChapters)
        GetChapters_FFprobe(fileName, tools.ffprobeExe, info, runner);
}
