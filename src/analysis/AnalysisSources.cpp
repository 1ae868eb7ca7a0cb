// What one file's analysis was made of.
#include "analysis/AnalysisSources.h"

#include <QFileInfo>

// Call this before the tools read the file, so a write made during the analysis changes size or
// time and makes SourcesStillHold false later.
void StampSources(TAnalysisSources& sources, const QString& fileName)
{
    const QFileInfo info(fileName);
    sources.size = info.size();
    sources.modified = info.lastModified();
}

bool SourcesStillHold(const TAnalysisSources& sources, const QString& fileName)
{
    const QFileInfo now(fileName);
    // A file that is gone never holds, even when the noted stamp was taken of a missing file.
    return now.exists() && now.size() == sources.size && now.lastModified() == sources.modified;
}

TSharedSources HoldingSources(const TSharedSources& sources, const QString& fileName)
{
    // Null sources stay null. Otherwise the same shared pointer comes back, or null once the file
    // has changed.
    return sources && SourcesStillHold(*sources, fileName) ? sources : nullptr;
}
