// One reading of a file for the file properties window.
#include "analysis/FileInfoData.h"

#include "analysis/FileInfoView.h"
#include "analysis/MediaInfoAnalysis.h"
#include "common/Files.h"
#include "process/ConRun.h"

namespace {

#ifndef VORCASTA_HOME_PAGE
// With no home page defined at build time the report gets an empty line in its place.
#define VORCASTA_HOME_PAGE ""
#endif

// A tool that cannot start gives nullopt, not an empty list, so FileReadProblems skips every
// ffmpeg finding instead of reporting a missing input.
std::optional<QStringList> Banner(const QString& fileName, const QString& ffmpegExe, ConRun& runner)
{
    try {
        return ReadFFmpegBanner(fileName, ffmpegExe, runner);
    } catch (const ConRunError&) {
        return std::nullopt;
    }
}

// Counts as read only when the run succeeded and the format section has pairs. On a start failure
// the probe is cleared so parts filled by earlier queries do not remain.
bool Probe(TFFProbe& probe, const QString& fileName, const QString& ffprobeExe, ConRun& runner)
{
    try {
        return probe.ReadFile(runner, ffprobeExe, fileName) && !probe.Format().FormatInfo.isEmpty();
    } catch (const ConRunError&) {
        probe.ClearAll();
        return false;
    }
}

} // namespace

TFileInfoData ReadFileInfoData(const QString& fileName, const TAnalysisTools& tools, ConRun& runner,
                               const TFileInfoModuleStrings& texts)
{
    TFileInfoData data;
    const std::optional<QStringList> banner = Banner(fileName, tools.ffmpegExe, runner);
    const TMediaInfoView mediaInfo = ReadMediaInfoView(fileName, tools.mediaInfoDll);
    data.info = VideoFileInfoFromBanner(fileName, banner.value_or(QStringList()), mediaInfo);
    // MediaInfo opens any file; one it cannot make sense of has no format.
    TVideoFileInfo mediaInfoAlone;
    // MediaInfo's view is applied to a fresh record apart from the banner, so a format found by
    // ffmpeg does not count as MediaInfo having read the file.
    ClearVideoFileInfo(mediaInfoAlone);
    ApplyMediaInfoView(mediaInfo, mediaInfoAlone);
    const bool mediaInfoRead = mediaInfo.opened && !mediaInfoAlone.Format.isEmpty();
    const bool ffprobeRead = Probe(data.probe, fileName, tools.ffprobeExe, runner);
    data.problems = FileReadProblems(banner, mediaInfoRead, ffprobeRead, texts);
    return data;
}

QString ReadFileInfoReport(const QString& fileName, const TAnalysisTools& tools, ConRun& runner,
                           const TFileInfoModuleStrings& texts, const QString& programTitle,
                           const QString& toolsReport)
{
    const TFileInfoData data = ReadFileInfoData(fileName, tools, runner, texts);
    TFileInfoReportInput input;
    input.info = data.info;
    // Above the size limit input.crc stays empty and the report leaves out the CRC line.
    if (data.info.FileSize <= kReportCrcLimit)
        input.crc = GetFileCrc32(fileName);
    // ffprobe's text is indented by two blanks per level.
    input.ffprobeText = data.probe.AsText(QStringLiteral("  "));
    input.toolsReport = toolsReport;
    input.programTitle = programTitle;
    input.homePage = QString::fromUtf8(VORCASTA_HOME_PAGE);
    return FileInfoReport(input, texts);
}
