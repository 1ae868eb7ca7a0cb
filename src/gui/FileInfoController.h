// The file properties window's readings, made on threads of their own: the selected file is read
// for the window, and read afresh for a report (copy or save), so neither holds up the window.
#pragma once

#include "analysis/FileInfoData.h"
#include "gui/LatestRequestThread.h"

#include <QObject>
#include <QString>

struct AppSession;

class FileInfoController : public QObject
{
    Q_OBJECT

  public:
    /// The session must outlive the controller; its tools and texts are copied at each request.
    explicit FileInfoController(const AppSession& session, QObject* parent = nullptr);

    /// Reads the file for the window; a newer request drops the older one.
    void Request(const QString& fileName);
    /// Reads the file afresh and builds the report; a newer report request drops the older one.
    void RequestReport(const QString& fileName);
    bool IsBusy() const { return m_view.IsBusy() || m_report.IsBusy(); }

  Q_SIGNALS:
    void Ready(const TFileInfoData& data);
    void ReportReady(const QString& text);
    /// The file could not be read for the report: the reason, naming the file.
    void ReportFailed(const QString& message);

  private:
    const AppSession& m_session;
    LatestRequestThread m_view{QStringLiteral("FileInfo")};
    LatestRequestThread m_report{QStringLiteral("FileInfoReport")};
};
