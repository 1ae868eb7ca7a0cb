// Play from the window: the selected row in ffplay on a thread of its own (the player blocks the
// thread that runs it), and stopping it without holding up the window.
#pragma once

#include "analysis/FileRow.h"
#include "gui/WorkerThread.h"
#include "preview/Preview.h"
#include "process/ConRun.h"

#include <QElapsedTimer>
#include <QObject>
#include <atomic>

struct EncoderSettings;
struct TAppParams;

class PreviewController : public QObject
{
    Q_OBJECT

  public:
    explicit PreviewController(QObject* parent = nullptr);
    /// Ends a running player and waits for the thread.
    ~PreviewController() override;

    /// Stops the running preview, then plays the row with the range and volume of the settings.
    void Play(const TFileRow& row, const EncoderSettings& settings, const TAppParams& params);
    /// Returns at once; on its thread the running player gets "q" and is ended if it still runs a
    /// moment later, and a preview that has not started yet does not start.
    void Stop();
    /// A preview is being prepared or plays.
    bool IsActive() const { return m_pending > 0; }

  Q_SIGNALS:
    void ActiveChanged(bool active);
    /// The player could not be started (the system's message), e.g. ffplay is missing.
    void Failed(const QString& message);

  private:
    void PlayOnWorker(quint64 generation, const TFileRow& row, const EncoderSettings& settings,
                      const TAppParams& params);
    void StopIfAsked();
    void Finished();

    ConRun m_runner;
    PreviewPlayer m_player{m_runner};
    std::atomic<quint64> m_started{0}; // the latest Play
    std::atomic<quint64> m_stopped{0}; // Plays up to this one are to end or not start
    quint64 m_current = 0;             // worker thread: the Play being prepared or playing
    QElapsedTimer m_quitSent;          // worker thread: since "q" went to the current tool
    int m_pending = 0;
    WorkerThread m_worker{QStringLiteral("Preview")}; // last: it ends before what its jobs use
};
