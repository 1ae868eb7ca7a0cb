// The command-line window's text, built on a thread of its own.
#include "gui/CmdLineController.h"

#include "app/AppLifecycle.h"
#include "job/CmdLineView.h"
#include "job/RowCommandView.h"
#include "params/ToolLocator.h"

namespace {

// What one request works from: the session's values when it was made.
struct CmdLineRequest
{
    QList<TFileRow> rows;
    EncoderSettings encoder;
    OutputSettings output;
    TRunParams run;
    TMainModuleStrings texts;
    TAppParams params;
};

QString RowText(const TRowCommandView& view)
{
    switch (view.plan) {
    case TRowPlan::OutputExists:
        return view.status + QStringLiteral(": ") + view.output;
    case TRowPlan::NoOutput:
    case TRowPlan::Command:
        break;
    }
    return view.text;
}

} // namespace

CmdLineController::CmdLineController(const AppSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
}

void CmdLineController::Request(const QList<TFileRow>& rows)
{
    CmdLineRequest request{rows,
                           m_session.encoder,
                           m_session.settings.output,
                           m_session.params.RunParams,
                           m_session.strings.Main,
                           m_session.params};
    // The request in progress is dropped: its running tool ends now, its later rows are not built.
    m_worker.Post(
        [request = std::move(request)](ConRun& runner, const std::function<bool()>& current) {
            QStringList commands;
            const ToolLocator tools(request.params);
            if (request.rows.isEmpty()) {
                TVideoFileInfo none;
                ClearVideoFileInfo(none);
                commands << BuildCmdLineView(request.encoder, nullptr, none, tools);
            }
            for (const TFileRow& row : request.rows) {
                if (!current())
                    break;
                commands << RowText(BuildRowCommandView(row, request.encoder, request.output, request.run,
                                                        request.texts, tools, runner));
            }
            return commands.join(QStringLiteral("\n\n"));
        },
        [this](const QString& text) { Q_EMIT Ready(text); });
}
