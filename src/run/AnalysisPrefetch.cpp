// The prefetch runs the same analysis as the conversion, on runners of its own.
#include "run/AnalysisPrefetch.h"

#include "analysis/MediaAnalysis.h"
#include "process/ConRun.h"

#include <QFileInfo>

AnalysisPrefetch::~AnalysisPrefetch()
{
    // Waits for every analysis still running before the object goes.
    Clear();
}

void AnalysisPrefetch::Clear()
{
    // Each task is waited for before clearing, so Clear never returns while an analysis still
    // runs.
    for (const TEntry& entry : std::as_const(m_entries))
        if (entry.future.valid())
            entry.future.wait();
    m_entries.clear();
}

void AnalysisPrefetch::Start(const QString& file, const QString& ffmpegExe, const QString& mediaInfoDll)
{
    StartTask(file, [file, ffmpegExe, mediaInfoDll] {
        ConRun runner;
        TVideoFileInfo result;
        GetVideoFileInfo_FFmpeg(result, file, ffmpegExe, mediaInfoDll, runner);
        return result;
    });
}

void AnalysisPrefetch::StartMediaInfo(const QString& file, const QString& mediaInfoDll)
{
    StartTask(file, [file, mediaInfoDll] { return VideoFileInfoFromBanner(file, {}, mediaInfoDll); });
}

void AnalysisPrefetch::StartTask(const QString& file, std::function<TVideoFileInfo()> analyse)
{
    // A second call for the same file is ignored, even when it asks for the other kind of
    // analysis.
    if (m_entries.contains(file))
        return;
    const QFileInfo info(file);
    TEntry entry;
    // Size and time are read before the task starts, so a change made during the analysis also
    // fails the check in Take.
    entry.size = info.size();
    entry.modified = info.lastModified();
    // Each analysis gets its own thread; share() lets the entry be copied into the hash and out
    // again in Take.
    entry.future = std::async(std::launch::async, std::move(analyse)).share();
    m_entries.insert(file, entry);
}

std::optional<TVideoFileInfo> AnalysisPrefetch::Take(const QString& file)
{
    const auto it = m_entries.constFind(file);
    if (it == m_entries.cend())
        return std::nullopt;
    const TEntry entry = *it;
    std::optional<TVideoFileInfo> result;
    try {
        // Blocks until the analysis ends; a thrown exception leaves result empty.
        result = entry.future.get();
    } catch (const std::exception&) {
        // The conversion's own analysis runs again and reports a start failure itself.
    }
    const QFileInfo now(file);
    const bool unchanged = now.exists() && now.size() == entry.size && now.lastModified() == entry.modified;
    // A dropped entry lets a later Start analyse the file again.
    if (!unchanged || !result) {
        m_entries.remove(file);
        return std::nullopt;
    }
    return result;
}
