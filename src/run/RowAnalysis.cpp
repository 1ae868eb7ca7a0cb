// A row's file analysed once, as early as the conversion allows.
#include "run/RowAnalysis.h"

#include "analysis/MediaAnalysis.h"
#include "job/InputPath.h"
#include "params/ToolLocator.h"

namespace {

// The analysis of a row ahead of its turn, over the MediaInfo view it may carry from adding.
std::optional<TSharedSources> SourcesAhead(const QString& file, const TSharedSources& own, bool needBanner,
                                           const QString& mediaInfo, const QString& ffmpeg, ConRun& runner)
{
    auto sources = std::make_shared<TAnalysisSources>();
    StampSources(*sources, file);
    sources->mediaInfo = own ? own->mediaInfo : ReadMediaInfoView(file, mediaInfo);
    try {
        if (needBanner)
            sources->banner = ReadFFmpegBanner(file, ffmpeg, runner);
    } catch (const ConRunError&) {
        // The row's own analysis runs again and reports the start failure itself.
        return std::nullopt;
    }
    return TSharedSources(sources);
}

// Sources fit a row when they still hold for its file and carry ffmpeg's view where it is needed.
TSharedSources Fitting(const TSharedSources& sources, const QString& input, bool needBanner)
{
    const TSharedSources holding = HoldingSources(sources, input);
    return holding && (!needBanner || holding->banner) ? holding : nullptr;
}

} // namespace

RowAnalysis::RowAnalysis(std::function<bool()> aborting)
{
    // An analysis made here ends with an Abort, like the prefetched ones.
    m_runner.SetIdleHook([this, aborting = std::move(aborting)] {
        if (aborting())
            m_runner.KillTree();
    });
}

RowAnalysis::~RowAnalysis() = default;

void RowAnalysis::Begin(const TAppParams& params, const QString& ffmpeg, bool needBanner, bool prefetch,
                        int jobs)
{
    m_params = &params;
    m_ffmpeg = ffmpeg;
    m_needBanner = needBanner;
    m_mediaInfo.clear();
    m_mediaInfoLooked = false;
    if (prefetch)
        m_prefetch = std::make_unique<AnalysisPool<TSharedSources>>(jobs);
}

void RowAnalysis::End()
{
    m_prefetch.reset(); // stops the analyses still under way: their tools are killed at once
    m_lastFile.clear();
    m_lastSources.reset();
}

QString RowAnalysis::MediaInfoPath()
{
    if (!m_mediaInfoLooked && m_params) {
        m_mediaInfo = ToolLocator(*m_params).GetMediaInfoDll();
        m_mediaInfoLooked = true;
    }
    return m_mediaInfo;
}

TSharedSources RowAnalysis::Known(const TFileRow& row, const QString& input) const
{
    if (TSharedSources own = Fitting(row.analysis.sources, input, m_needBanner))
        return own;
    return m_lastFile == input ? Fitting(m_lastSources, input, m_needBanner) : nullptr;
}

void RowAnalysis::AheadOf(const QList<TFileRow>& rows, const QList<int>& order, int next, int jobs)
{
    if (!m_prefetch)
        return;
    const QString mediaInfo = MediaInfoPath();
    for (int k = next; k < order.size() && k <= next + jobs; ++k) {
        const TFileRow& row = rows[order[k]];
        const QString file = ConversionInputPath(row);
        if (m_prefetch->Contains(file) || Known(row, file))
            continue;
        const TSharedSources own = HoldingSources(row.analysis.sources, file);
        m_prefetch->Submit(
            file, [file, own, needBanner = m_needBanner, mediaInfo, ffmpeg = m_ffmpeg](ConRun& runner) {
                return SourcesAhead(file, own, needBanner, mediaInfo, ffmpeg, runner);
            });
    }
}

TSharedSources RowAnalysis::SourcesFor(const TFileRow& row, const QString& input)
{
    // MediaInfo's view names the output and builds the command; ffmpeg's comes from the analysis made
    // when the row was added, ahead of time, now, or (streams from the encoder) from the encoder's banner.
    TSharedSources sources = Known(row, input);
    if (!sources && m_prefetch)
        sources = Fitting(m_prefetch->Take(input).value_or(nullptr), input, m_needBanner);
    if (!sources) {
        auto made = std::make_shared<TAnalysisSources>();
        StampSources(*made, input);
        const TSharedSources own = HoldingSources(row.analysis.sources, input);
        made->mediaInfo = own ? own->mediaInfo : ReadMediaInfoView(input, MediaInfoPath());
        if (m_needBanner)
            made->banner = ReadFFmpegBanner(input, m_ffmpeg, m_runner);
        sources = made;
    }
    m_lastFile = input;
    m_lastSources = sources;
    return sources;
}

TSharedSources RowAnalysis::WithBanner(const TSharedSources& sources, const QString& input)
{
    auto made = std::make_shared<TAnalysisSources>(*sources);
    made->banner = ReadFFmpegBanner(input, m_ffmpeg, m_runner);
    m_lastSources = made;
    return made;
}
