// Reading everything the file properties window shows about one file: the analysis record, ffprobe's
// report and what the tools could not read; and the text report made from a fresh reading.
#pragma once

#include "analysis/FFprobe.h"
#include "analysis/MediaAnalysis.h"
#include "analysis/VideoFileInfo.h"

#include <QString>
#include <QStringList>

class ConRun;
struct TFileInfoModuleStrings;

/// One reading of a file.
struct TFileInfoData
{
    TVideoFileInfo info;
    TFFProbe probe;
    QStringList problems; // what could not be read, one finding a line; empty when all went well
};

/// Runs ffmpeg, MediaInfo and ffprobe on the file. A tool that cannot be started counts as a part
/// that could not be read; this never throws.
TFileInfoData ReadFileInfoData(const QString& fileName, const TAnalysisTools& tools, ConRun& runner,
                               const TFileInfoModuleStrings& texts);

/// The report of a fresh reading (the checksum included up to its size limit). Throws
/// std::runtime_error with the path and reason when the file cannot be read for the checksum.
QString ReadFileInfoReport(const QString& fileName, const TAnalysisTools& tools, ConRun& runner,
                           const TFileInfoModuleStrings& texts, const QString& programTitle,
                           const QString& toolsReport);
