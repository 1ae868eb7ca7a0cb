// The update check window: asks the product's server for its version file a second after it opens
// (and on "Check now"), shows the outcome in the status colours and offers the download page.
#pragma once

#include "app/UpdateCheck.h"
#include "windows/UrlOpener.h"

#include <QColor>
#include <QDialog>
#include <optional>

class QAction;
class QFont;
class QLabel;
class QPalette;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TAppStrings;

/// The text box's colours for one state of the check.
struct TStatusColors
{
    QColor Background;
    QColor Font;
};

/// The text box's colours after a check, in the palette's look: the light look's pale red and green,
/// a dark style's own background tinted red or green under its text colour; the plain button
/// colours when there is nothing to report.
TStatusColors UpdateStatusColors(TUpdateOutcome outcome, const QPalette& palette);

class CheckUpdateWindow : public QDialog
{
    Q_OBJECT

  public:
    /// How long after opening the check starts by itself.
    static constexpr int kAutoCheckDelayMs = 1000;

    explicit CheckUpdateWindow(QWidget* owner);

    void ApplyTexts(const TAppStrings& strings);
    void SetMonospaceFont(const QFont& font);
    /// The version file's address (a setting); the download page is its folder.
    void SetVersionFileUrl(const QUrl& url);
    void SetTimeoutMs(int ms);
    void SetUrlOpener(UrlOpener openUrl) { m_openUrl = std::move(openUrl); }

    /// Back to idle, shown, and one check a second later.
    void Open();
    /// Runs the check now (what "Check now" does).
    void CheckNow();

    QString Text() const;
    /// The outcome of the last finished check; none while checking or before the first.
    std::optional<TUpdateOutcome> Outcome() const { return m_outcome; }
    TStatusColors CurrentColors() const;

  Q_SIGNALS:
    void CheckFinished(TUpdateOutcome outcome);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ClearStatus();
    void SetColors(const TStatusColors& colors);
    void ShowMessage(const QString& text, const QString& detail = {});
    void Finished(const TVersionDownload& result);
    void Conclude(TUpdateOutcome outcome);

    VersionFileDownload* m_download = nullptr;
    QUrl m_versionFileUrl;
    UrlOpener m_openUrl = DesktopUrlOpener();
    std::optional<TUpdateOutcome> m_outcome;
    QLabel* m_lblUserVersionDesc = nullptr;
    QLabel* m_lblUserVersion = nullptr;
    QLabel* m_lblLatestVersionDesc = nullptr;
    QLabel* m_lblLatestVersion = nullptr;
    QPlainTextEdit* m_me = nullptr;
    QAction* m_actCheckNow = nullptr;
    QAction* m_actGoToDownloadPage = nullptr;
    QAction* m_actClose = nullptr;
    QPushButton* m_btnCheckNow = nullptr;
    QPushButton* m_btnGoToDownloadPage = nullptr;
    QPushButton* m_btnClose = nullptr;
    QTimer* m_tmCheckUpdate = nullptr;
    // Texts of the last ApplyTexts, expanded when shown.
    QString m_checking, m_connectionFailed, m_cannotCheck, m_noUpdates, m_updatesAvailable, m_noAddress,
        m_emptyAnswer;
    bool m_placed = false;
};
