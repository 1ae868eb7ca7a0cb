// The command-line window's text, built on a thread of its own.
#include "gui/CmdLineController.h"

#include "app/AppLifecycle.h"
#include "job/CmdLineView.h"
#include "job/RowCommandView.h"
#include "params/ToolLocator.h"

#include <QMetaObject>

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
    // An analysis tool may be running for the request in progress: ending ends it rather than waits.
    m_worker.SetInterrupt([this] { m_runner.KillChild(); });
}

CmdLineController::~CmdLineController()
{
    m_latest = 0;
    m_worker.Stop();
}

void CmdLineController::Request(const QList<TFileRow>& rows)
{
    const quint64 generation = ++m_latest;
    // The request in progress is dropped: its running tool ends now, its later rows are not built.
    m_runner.KillChild();
    ++m_pending;
    CmdLineRequest request{rows,
                           m_session.encoder,
                           m_session.settings.output,
                           m_session.params.RunParams,
                           m_session.strings.Main,
                           m_session.params};
    m_worker.Post([this, generation, request = std::move(request)] {
        QStringList commands;
        const ToolLocator tools(request.params);
        if (request.rows.isEmpty()) {
            TVideoFileInfo none;
            ClearVideoFileInfo(none);
            commands << BuildCmdLineView(request.encoder, nullptr, none, tools);
        }
        for (const TFileRow& row : request.rows) {
            if (m_latest != generation)
                break;
            commands << RowText(BuildRowCommandView(row, request.encoder, request.output, request.run,
                                                    request.texts, tools, m_runner));
        }
        QMetaObject::invokeMethod(this, [this, generation, text = commands.join(QStringLiteral("\n\n"))] {
            --m_pending;
            if (m_latest == generation)
                Q_EMIT Ready(text);
        });
    });
}
