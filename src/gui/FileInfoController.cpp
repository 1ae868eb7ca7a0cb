// The file properties window's readings on threads of their own.
#include "gui/FileInfoController.h"

#include "app/AppLifecycle.h"
#include "app/ToolsReport.h"
#include "common/Strings.h"
#include "params/ToolLocator.h"
#include "run/ProgressParser.h"

#include <QDir>
#include <stdexcept>

namespace {

// The tools section of the report: the tools info window's report, in the report's line ends.
QString ToolsSection(const TAppParams& params)
{
    QString text = BuildToolsReport(params);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed().replace(QChar('\n'), QStringLiteral("\r\n"));
}

// What a report request ends with: the text, or the reason it could not be made.
struct ReportOutcome
{
    QString text;
    QString error;
};

} // namespace

FileInfoController::FileInfoController(const AppSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
}

void FileInfoController::Request(const QString& fileName)
{
    const TAnalysisTools tools = AnalysisToolsFrom(ToolLocator(m_session.params));
    const TFileInfoModuleStrings texts = m_session.strings.FileInfo;
    m_view.Post(
        [fileName, tools, texts](ConRun& runner, const std::function<bool()>&) {
            return ReadFileInfoData(fileName, tools, runner, texts);
        },
        [this](const TFileInfoData& data) { Q_EMIT Ready(data); });
}

void FileInfoController::RequestReport(const QString& fileName)
{
    const ToolLocator locator(m_session.params);
    const TAnalysisTools tools = AnalysisToolsFrom(locator);
    const TFileInfoModuleStrings texts = m_session.strings.FileInfo;
    const TAppParams params = m_session.params;
    m_report.Post(
        [fileName, tools, texts, params](ConRun& runner, const std::function<bool()>&) {
            try {
                return ReportOutcome{
                    ReadFileInfoReport(fileName, tools, runner, texts, ProgramTitle(), ToolsSection(params)),
                    {}};
            } catch (const std::runtime_error& e) {
                return ReportOutcome{{}, QString::fromUtf8(e.what())};
            }
        },
        [this](const ReportOutcome& outcome) {
            if (outcome.error.isEmpty())
                Q_EMIT ReportReady(outcome.text);
            else
                Q_EMIT ReportFailed(outcome.error);
        });
}
