// The analysers that run ffmpeg and ffprobe on a file, and the analysis of a file added to the list.
#pragma once

#include "analysis/AnalysisSources.h"
#include "analysis/VideoFileInfo.h"
#include "params/Types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ToolLocator;

class ConRun;

/// Tool paths an analysis needs, resolved beforehand so the analysis can run on any thread.
struct TAnalysisTools
{
    QString ffmpegExe;
    QString ffprobeExe;
    QString mediaInfoDll;
};

/// The paths the locator finds now.
TAnalysisTools AnalysisToolsFrom(const ToolLocator& tools);

/// Replaces the record with a fresh analysis: `ffmpeg -i` banner first, then MediaInfo over it
/// (MediaInfo's values win where it has them), the video stream size estimate and the single-audio
/// rule. With a missing file or tool the record holds only the name and size.
/// A tool that cannot be started raises the runner's ConRunError.
void GetVideoFileInfo_FFmpeg(TVideoFileInfo& info, const QString& fileName, const QString& ffmpegExe,
                             const QString& mediaInfoDll, ConRun& runner);

/// The lines of `ffmpeg -i FILE`; none when the file or the tool is missing. A tool that cannot be
/// started raises the runner's ConRunError.
std::optional<QStringList> ReadFFmpegBanner(const QString& fileName, const QString& ffmpegExe,
                                            ConRun& runner);

/// The same analysis from banner lines already at hand (an encoder run prints the input's banner
/// before its own output) merged with MediaInfo's view read before; no lines give MediaInfo's view
/// alone. A missing file gives only the name.
TVideoFileInfo VideoFileInfoFromBanner(const QString& fileName, const QStringList& bannerLines,
                                       const TMediaInfoView& mediaInfo);
/// The analysis the sources give (their banner, when ffmpeg was asked, merged with their view).
TVideoFileInfo VideoFileInfoFromSources(const QString& fileName, const TAnalysisSources& sources);

/// The input part of an encoder run's lines: everything before ffmpeg turns to its output
/// ("Stream mapping:" or "Output #..." at the start of a line), whose stream lines describe the
/// new file.
QStringList InputBannerLines(const QStringList& encoderLines);
/// True once the lines hold the whole input part (the output part has begun).
bool InputBannerComplete(const QString& line);

/// Runs ffprobe for the chapter list and fills Chapters, raising ChapterCount. Nothing happens when
/// the file or the tool is missing. A tool that cannot be started raises the runner's ConRunError.
void GetChapters_FFprobe(const QString& fileName, const QString& ffprobeExe, TVideoFileInfo& info,
                         ConRun& runner);

/// The chapter rules over ffprobe's output lines (as the runner delivered them).
void ParseFFprobeChapters(const QStringList& outputLines, TVideoFileInfo& info);

/// The stream size of the only video stream, when MediaInfo gave none: the file less its audio.
void EstimateVideoStreamSize(TVideoFileInfo& info);

/// Called with the file name where an added file's audio tags are to be read (quick and full modes).
using TReadTagsStep = std::function<void(const QString& fileName)>;

/// Analyses a file added to the list: none (name and size), quick (MediaInfo, tags) or full (quick,
/// then ffmpeg when MediaInfo left the duration or the first video stream incomplete); chapters
/// only for a file with a menu stream when chapters are split. sources (may be null) receives what
/// the analysis was made of. ffmpegLater: the file goes to a conversion whose encoder run shows its
/// streams, so the full mode starts no ffmpeg of its own.
void AnalyseAddedFile(TVideoFileInfo& info, const QString& fileName, TFileAnalysis mode, bool splitChapters,
                      const TAnalysisTools& tools, ConRun& runner, const TReadTagsStep& readTags = {},
                      TAnalysisSources* sources = nullptr, bool ffmpegLater = false);
