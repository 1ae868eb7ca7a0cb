// The About and Tools info windows' answers, made on threads of their own.
#include "gui/InfoWindowsController.h"

#include "app/AppLifecycle.h"
#include "app/ToolsReport.h"

#include <stdexcept>

namespace {

// The outcome of one report request; an empty error means the text is the report.
struct BuiltReport
{
    QString text;
    QString error;
};

} // namespace

InfoWindowsController::InfoWindowsController(const AppSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
}

void InfoWindowsController::RequestCredits()
{
    m_credits.Post(
        [params = m_session.params](ConRun&, const std::function<bool()>&) { return Credits(params); },
        [this](const QList<TCredit>& credits) { Q_EMIT CreditsReady(credits); });
}

void InfoWindowsController::RequestToolsReport()
{
    m_toolsReport.Post(
        [params = m_session.params](ConRun&, const std::function<bool()>&) {
            // A failure is caught on the worker thread and turned into a value, since an exception
            // cannot reach the window thread's done handler.
            try {
                return BuiltReport{BuildToolsReport(params), {}};
            } catch (const std::exception& e) {
                return BuiltReport{{}, QString::fromUtf8(e.what())};
            }
        },
        [this](const BuiltReport& built) {
            // The error decides which signal fires; an empty report with no error still goes out
            // as ToolsReportReady.
            if (built.error.isEmpty())
                Q_EMIT ToolsReportReady(built.text);
            else
                Q_EMIT ToolsReportFailed(built.error);
        });
}
