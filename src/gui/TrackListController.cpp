// The audio track list, analysed on a thread of its own.
#include "gui/TrackListController.h"

#include "analysis/MediaAnalysis.h"
#include "analysis/VideoFileInfo.h"
#include "app/AppLifecycle.h"
#include "job/AudioTrackList.h"
#include "params/ToolLocator.h"

#include <QMetaObject>

TrackListController::TrackListController(const AppSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
    // The analysis in progress may run a tool: ending ends it rather than waits.
    m_worker.SetInterrupt([this] { m_runner.KillChild(); });
}

TrackListController::~TrackListController()
{
    m_latest = 0;
    m_worker.Stop();
}

void TrackListController::Request(const QString& fileName)
{
    const quint64 generation = ++m_latest;
    m_runner.KillChild();
    const TAppParams params = m_session.params;
    const TMainModuleStrings texts = m_session.strings.Main;
    m_worker.Post([this, generation, fileName, params, texts] {
        if (m_latest != generation)
            return;
        TVideoFileInfo info;
        ClearVideoFileInfo(info);
        const ToolLocator tools(params);
        try {
            GetVideoFileInfo_FFmpeg(info, fileName, tools.GetFFmpegExe(), tools.GetMediaInfoDll(), m_runner);
        } catch (const ConRunError&) {
            // A tool that cannot start leaves the list at Auto; converting reports the tool.
        }
        const QStringList items = AudioTrackListItems(info, texts);
        QMetaObject::invokeMethod(this, [this, generation, items] {
            if (m_latest == generation)
                Q_EMIT Ready(items);
        });
    });
}
