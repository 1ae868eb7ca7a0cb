// What one file's analysis was made of, kept with its rows from adding to converting.
#pragma once

#include "analysis/MediaInfoAnalysis.h"
#include "analysis/VideoFileInfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

/// MediaInfo's view and, when ffmpeg was asked, its banner, with the file's size and time at the
/// start of the analysis: a later user takes them only while the file is unchanged, so it sees what
/// a fresh analysis would show without opening the file again.
struct TAnalysisSources
{
    TMediaInfoView mediaInfo;
    std::optional<QStringList> banner; // `ffmpeg -i` lines; none when ffmpeg was not asked
    qint64 size = -1;
    QDateTime modified;
};

using TSharedSources = std::shared_ptr<const TAnalysisSources>;

/// Notes the file's size and time in the sources (before the tools read it).
void StampSources(TAnalysisSources& sources, const QString& fileName);
/// True while the file has the size and time noted in the sources.
bool SourcesStillHold(const TAnalysisSources& sources, const QString& fileName);
/// The sources when they still hold for the file, else none.
TSharedSources HoldingSources(const TSharedSources& sources, const QString& fileName);
