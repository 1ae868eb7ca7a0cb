// Play from the window on a thread of its own.
#include "gui/PreviewController.h"

#include "job/EncoderSettings.h"
#include "params/ToolLocator.h"

#include <QMetaObject>

PreviewController::PreviewController(QObject* parent) : QObject(parent)
{
    // The runner calls this every few tens of milliseconds while the analysis or the player runs,
    // so a stop takes effect on the preview's own thread and the window never waits for it.
    m_runner.SetIdleHook([this] { StopIfAsked(); });
}

PreviewController::~PreviewController()
{
    m_stopped = m_started.load();
    m_worker.Stop();
}

void PreviewController::Play(const TFileRow& row, const EncoderSettings& settings, const TAppParams& params)
{
    Stop();
    const quint64 generation = ++m_started;
    if (m_pending++ == 0)
        Q_EMIT ActiveChanged(true);
    m_worker.Post(
        [this, generation, row, settings, params] { PlayOnWorker(generation, row, settings, params); });
}

void PreviewController::Stop()
{
    m_stopped = m_started.load();
}

void PreviewController::StopIfAsked()
{
    if (m_current > m_stopped)
        return;
    if (!m_quitSent.isValid()) {
        m_runner.WriteToStdIn(QStringLiteral("q"));
        m_quitSent.start();
        return;
    }
    if (m_quitSent.elapsed() >= PreviewPlayer::kQuitGraceMs)
        m_runner.KillChild();
}

void PreviewController::PlayOnWorker(quint64 generation, const TFileRow& row, const EncoderSettings& settings,
                                     const TAppParams& params)
{
    m_current = generation;
    m_quitSent.invalidate();
    QString error;
    try {
        if (generation > m_stopped) {
            QString ffplay;
            const QStringList args = m_player.PlayerArguments(row, settings, ToolLocator(params), &ffplay);
            // Stopped while the file was being analysed: the player does not start at all.
            m_quitSent.invalidate();
            if (generation > m_stopped)
                m_runner.RunConsoleApp(ffplay, args, nullptr, {}, {}, 5);
        }
    } catch (const ConRunError& e) {
        error = QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(this, [this, error] {
        if (!error.isEmpty())
            Q_EMIT Failed(error);
        Finished();
    });
}

void PreviewController::Finished()
{
    if (--m_pending == 0)
        Q_EMIT ActiveChanged(false);
}
