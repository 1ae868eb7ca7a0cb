// The command-line window's text, built on a thread of its own: every row is analysed afresh and
// its command built as the conversion would build it, so many selected rows never hold up the window.
#pragma once

#include "analysis/FileRow.h"
#include "gui/LatestRequestThread.h"

#include <QList>
#include <QObject>

struct AppSession;

class CmdLineController : public QObject
{
    Q_OBJECT

  public:
    /// The session must outlive the controller; its values are copied at each request.
    explicit CmdLineController(const AppSession& session, QObject* parent = nullptr);

    /// Builds the text for these rows with the session's settings of now; no row gives the command
    /// with the input and output placeholders. A newer request drops the older one's result.
    void Request(const QList<TFileRow>& rows);
    bool IsBusy() const { return m_worker.IsBusy(); }

  Q_SIGNALS:
    /// The text of the latest request.
    void Ready(const QString& text);

  private:
    const AppSession& m_session;
    LatestRequestThread m_worker{QStringLiteral("CmdLine")};
};
