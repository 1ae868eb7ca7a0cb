// Play from the window: the selected row in ffplay on a thread of its own (the player blocks the
// thread that runs it), and stopping it without holding up the window.
#pragma once

#include "analysis/FileRow.h"
#include "gui/LatestRequestThread.h"

#include <QObject>

struct EncoderSettings;
struct TAppParams;

class PreviewController : public QObject
{
    Q_OBJECT

  public:
    explicit PreviewController(QObject* parent = nullptr);

    /// Stops the running preview, then plays the row with the range and volume of the settings.
    void Play(const TFileRow& row, const EncoderSettings& settings, const TAppParams& params);
    /// Returns at once; on its thread the running player gets "q" and is ended if it still runs a
    /// moment later, and a preview that has not started yet does not start.
    void Stop();
    /// A preview is being prepared or plays.
    bool IsActive() const { return m_worker.IsBusy(); }

  Q_SIGNALS:
    void ActiveChanged(bool active);
    /// The player of the latest preview could not be started (the system's message), e.g. ffplay is
    /// missing.
    void Failed(const QString& message);

  private:
    LatestRequestThread m_worker{QStringLiteral("Preview")};
};
