// The prefetch runs the same analysis as the conversion, on a runner of its own.
#include "run/AnalysisPrefetch.h"

#include "analysis/MediaAnalysis.h"
#include "process/ConRun.h"

#include <QFileInfo>

AnalysisPrefetch::~AnalysisPrefetch()
{
    Clear();
}

void AnalysisPrefetch::Clear()
{
    if (m_future.valid())
        m_future.wait();
    m_future = {};
    m_file.clear();
}

void AnalysisPrefetch::Start(const QString& file, const QString& ffmpegExe, const QString& mediaInfoDll)
{
    Clear();
    const QFileInfo info(file);
    m_file = file;
    m_size = info.size();
    m_modified = info.lastModified();
    m_future = std::async(std::launch::async, [file, ffmpegExe, mediaInfoDll] {
        ConRun runner;
        TVideoFileInfo result;
        GetVideoFileInfo_FFmpeg(result, file, ffmpegExe, mediaInfoDll, runner);
        return result;
    });
}

std::optional<TVideoFileInfo> AnalysisPrefetch::Take(const QString& file)
{
    if (!m_future.valid() || file != m_file) {
        Clear();
        return std::nullopt;
    }
    std::optional<TVideoFileInfo> result;
    try {
        result = m_future.get();
    } catch (const std::exception&) {
        // The conversion's own analysis runs again and reports a start failure itself.
    }
    const QFileInfo now(file);
    const bool unchanged = now.exists() && now.size() == m_size && now.lastModified() == m_modified;
    m_future = {};
    m_file.clear();
    if (!unchanged)
        return std::nullopt;
    return result;
}
