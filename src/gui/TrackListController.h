// The audio track list of the Audio panel follows the selected row: its file is analysed on a thread
// of its own and the list is refilled with the file's audio streams, so a second track can be chosen.
#pragma once

#include "gui/LatestRequestThread.h"

#include <QObject>
#include <QStringList>

struct AppSession;

class TrackListController : public QObject
{
    Q_OBJECT

  public:
    /// The session must outlive the controller; its tools and texts are copied at each request.
    explicit TrackListController(const AppSession& session, QObject* parent = nullptr);

    /// Analyses the file; a newer request drops the older one's result.
    void Request(const QString& fileName);

  Q_SIGNALS:
    /// The list's items for the latest request: Auto, then one per audio stream.
    void Ready(const QStringList& items);

  private:
    const AppSession& m_session;
    LatestRequestThread m_worker{QStringLiteral("TrackList")};
};
