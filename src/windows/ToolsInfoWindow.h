// The tools information window: a plain-text report on the FFmpeg programs, the MediaInfo library
// and the FFmpeg libraries, built off the window thread each time the window is opened.
#pragma once

#include "params/Types.h"

#include <QWidget>

class QAction;
class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TAppStrings;

class ToolsInfoWindow : public QWidget
{
    Q_OBJECT

  public:
    /// A window of its own, kept above the others, owned by the main window.
    explicit ToolsInfoWindow(QWidget* owner);
    ~ToolsInfoWindow() override;

    void ApplyTexts(const TAppStrings& strings);
    void SetMonospaceFont(const QFont& font);

    /// Shows the window and builds the report anew for these tool settings.
    void ShowReport(const TAppParams& params);
    QString Text() const;

  Q_SIGNALS:
    /// The report is in the text box.
    void ReportShown();
    /// The report could not be built (a tool file could not be read): the window went away.
    void ReportFailed(const QString& message);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPlainTextEdit* m_me = nullptr;
    QLabel* m_busy = nullptr;
    QAction* m_actClose = nullptr;
    QAction* m_actSelectAll = nullptr;
    QPushButton* m_btnClose = nullptr;
    int m_request = 0; // the newest build; older ones are dropped when they end
    bool m_placed = false;
};
