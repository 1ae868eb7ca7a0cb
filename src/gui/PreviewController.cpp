// Play from the window on a thread of its own.
#include "gui/PreviewController.h"

#include "job/EncoderSettings.h"
#include "params/ToolLocator.h"
#include "preview/Preview.h"

PreviewController::PreviewController(QObject* parent) : QObject(parent)
{
    // ffplay is asked to quit as a user at its window would, and killed only when it does not.
    m_worker.EndToolsGently(QStringLiteral("q"), PreviewPlayer::kQuitGraceMs);
    connect(&m_worker, &LatestRequestThread::BusyChanged, this, &PreviewController::ActiveChanged);
}

void PreviewController::Play(const TFileRow& row, const EncoderSettings& settings, const TAppParams& params)
{
    m_worker.Post(
        [row, settings, params](ConRun& runner, const std::function<bool()>& current) {
            PreviewPlayer player(runner);
            try {
                QString ffplay;
                const QStringList args = player.PlayerArguments(row, settings, ToolLocator(params), &ffplay);
                // Stopped while the file was being analysed: the player does not start at all.
                if (current())
                    runner.RunConsoleApp(ffplay, args, nullptr, {}, {}, 5);
            } catch (const ConRunError& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        },
        [this](const QString& error) {
            if (!error.isEmpty())
                Q_EMIT Failed(error);
        });
}

void PreviewController::Stop()
{
    m_worker.Drop();
}
