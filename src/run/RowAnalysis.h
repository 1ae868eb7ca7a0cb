// The analyses a conversion makes of its rows' files: taken over from adding, made ahead of a row's
// turn while earlier rows are encoded, or made when the row starts.
#pragma once

#include "analysis/AnalysisPool.h"
#include "analysis/AnalysisSources.h"
#include "analysis/FileRow.h"
#include "params/AppParams.h"
#include "process/ConRun.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

/// Used from the converting thread; the analyses ahead run on a pool of their own.
class RowAnalysis
{
  public:
    /// aborting: asked while an analysis of its own runs; true ends it.
    explicit RowAnalysis(std::function<bool()> aborting);
    ~RowAnalysis();

    /// A conversion begins. needBanner: rows need ffmpeg's view of their streams before they run
    /// (not read from their encoder's own banner); prefetch: analyse the next rows ahead.
    void Begin(const TAppParams& params, const QString& ffmpeg, bool needBanner, bool prefetch, int jobs);
    /// The conversion has ended: analyses still under way are stopped at once.
    void End();

    bool NeedBanner() const { return m_needBanner; }
    /// Starts the analyses of the row about to start (order[next]) and up to one row per job after it.
    void AheadOf(const QList<TFileRow>& rows, const QList<int>& order, int next, int jobs);
    /// What a row's file is made of: adding's view, the one made ahead, or one made now (which may
    /// throw ConRunError when a tool cannot start).
    TSharedSources SourcesFor(const TFileRow& row, const QString& input);
    /// The same sources with ffmpeg's view of the streams read now (may throw ConRunError).
    TSharedSources WithBanner(const TSharedSources& sources, const QString& input);

  private:
    TSharedSources Known(const TFileRow& row, const QString& input) const;
    QString MediaInfoPath();

    ConRun m_runner; // the analyses made here, without the pool
    const TAppParams* m_params = nullptr;
    QString m_ffmpeg;
    QString m_mediaInfo;
    bool m_mediaInfoLooked = false;
    bool m_needBanner = true;
    std::unique_ptr<AnalysisPool<TSharedSources>> m_prefetch;
    // The last file analysed: the chapter rows of one file share its analysis.
    QString m_lastFile;
    TSharedSources m_lastSources;
};
