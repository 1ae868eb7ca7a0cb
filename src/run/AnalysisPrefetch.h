// Analyses the files of the rows ahead while the current ones are being encoded.
#pragma once

#include "analysis/VideoFileInfo.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <future>
#include <optional>

/// The encoders keep cores busy; the analyses of the next files (an ffmpeg start costs tens of
/// milliseconds) run beside them, each on a runner of its own. A result is only used for the same
/// file, unchanged in size and modification time since the analysis began, so the conversion sees
/// what it would have seen. Results stay until Clear: the chapter rows of one file share one.
class AnalysisPrefetch
{
  public:
    AnalysisPrefetch() = default;
    AnalysisPrefetch(const AnalysisPrefetch&) = delete;
    AnalysisPrefetch& operator=(const AnalysisPrefetch&) = delete;
    ~AnalysisPrefetch();

    /// Starts analysing the file unless it is analysed already or under way.
    void Start(const QString& file, const QString& ffmpegExe, const QString& mediaInfoDll);
    /// The same for MediaInfo's view alone (ffmpeg's comes later, from the encoder's banner).
    void StartMediaInfo(const QString& file, const QString& mediaInfoDll);
    bool Started(const QString& file) const { return m_entries.contains(file); }
    /// The analysis of the file (waits for it), when there is one and the file did not change.
    std::optional<TVideoFileInfo> Take(const QString& file);
    /// Waits for the running analyses and drops every result.
    void Clear();

  private:
    void StartTask(const QString& file, std::function<TVideoFileInfo()> analyse);

    struct TEntry
    {
        std::shared_future<TVideoFileInfo> future;
        qint64 size = -1;
        QDateTime modified;
    };
    QHash<QString, TEntry> m_entries;
};
