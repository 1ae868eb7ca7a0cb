// Analyses the next row's file while the current one is being encoded.
#pragma once

#include "analysis/VideoFileInfo.h"

#include <QDateTime>
#include <QString>
#include <future>
#include <optional>

/// The encoder keeps one core busy; the analysis of the next file (an ffmpeg start costs tens of
/// milliseconds) runs beside it. A result is only used for the same file, unchanged in size and
/// modification time since the analysis began, so the conversion sees what it would have seen.
class AnalysisPrefetch
{
  public:
    AnalysisPrefetch() = default;
    AnalysisPrefetch(const AnalysisPrefetch&) = delete;
    AnalysisPrefetch& operator=(const AnalysisPrefetch&) = delete;
    ~AnalysisPrefetch();

    /// Starts analysing the file (a previous analysis not taken is dropped).
    void Start(const QString& file, const QString& ffmpegExe, const QString& mediaInfoDll);
    /// The prefetched analysis of the file, when there is one and the file did not change.
    std::optional<TVideoFileInfo> Take(const QString& file);
    /// Waits for a running analysis and drops it.
    void Clear();

  private:
    std::future<TVideoFileInfo> m_future;
    QString m_file;
    qint64 m_size = -1;
    QDateTime m_modified;
};
