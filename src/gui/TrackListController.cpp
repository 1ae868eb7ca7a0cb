// The audio track list, analysed on a thread of its own.
#include "gui/TrackListController.h"

#include "analysis/MediaAnalysis.h"
#include "analysis/VideoFileInfo.h"
#include "app/AppLifecycle.h"
#include "job/AudioTrackList.h"
#include "params/ToolLocator.h"

TrackListController::TrackListController(const AppSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
}

void TrackListController::Request(const QString& fileName)
{
    const TAppParams params = m_session.params;
    const TMainModuleStrings texts = m_session.strings.Main;
    m_worker.Post(
        [fileName, params, texts](ConRun& runner, const std::function<bool()>&) {
            TVideoFileInfo info;
            ClearVideoFileInfo(info);
            const ToolLocator tools(params);
            try {
                GetVideoFileInfo_FFmpeg(info, fileName, tools.GetFFmpegExe(), tools.GetMediaInfoDll(),
                                        runner);
            } catch (const ConRunError&) {
                // A tool that cannot start leaves the list at Auto; converting reports the tool.
            }
            return AudioTrackListItems(info, texts);
        },
        [this](const QStringList& items) { Q_EMIT Ready(items); });
}
