// What the About and Tools info windows show is asked of the tools and libraries on threads of their
// own: opening a window again drops the answer still pending for it.
#pragma once

#include "app/Credits.h"
#include "gui/LatestRequestThread.h"

#include <QObject>

struct AppSession;

class InfoWindowsController : public QObject
{
    Q_OBJECT

  public:
    /// The session must outlive the controller; its tool settings are copied at each request.
    explicit InfoWindowsController(const AppSession& session, QObject* parent = nullptr);

    /// Asks the libraries and tools for their versions anew.
    void RequestCredits();
    /// Builds the tools report anew.
    void RequestToolsReport();

  Q_SIGNALS:
    void CreditsReady(const QList<TCredit>& credits);
    void ToolsReportReady(const QString& text);
    /// The report could not be built (a tool file could not be read): the reason.
    void ToolsReportFailed(const QString& message);

  private:
    const AppSession& m_session;
    LatestRequestThread m_credits{QStringLiteral("Credits")};
    LatestRequestThread m_toolsReport{QStringLiteral("ToolsReport")};
};
