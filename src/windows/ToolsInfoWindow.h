// The tools information window: a plain-text report on the FFmpeg programs, the MediaInfo library
// and the FFmpeg libraries, built off the window thread each time the window is opened.
#pragma once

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

    void ApplyTexts(const TAppStrings& strings);
    void SetMonospaceFont(const QFont& font);

    /// Shows the window empty and busy until the report built for this opening comes.
    void Open();
    /// Puts the report into the text box.
    void ShowReport(const QString& text);
    /// The report could not be built: the window goes away and says why through ReportFailed.
    void ShowFailure(const QString& message);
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
    bool m_placed = false;
};
