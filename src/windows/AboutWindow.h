// The About window: the program's name, version and date, its links, and the libraries and tools it
// is made with, their licences and the versions found when the window opens.
#pragma once

#include "app/Credits.h"
#include "windows/ProductLinks.h"
#include "windows/UrlOpener.h"

#include <QDialog>

class LinkLabel;
class QAction;
class QGridLayout;
class QLabel;
class TAppStrings;

class AboutWindow : public QDialog
{
    Q_OBJECT

  public:
    /// closeKey: the main window's About shortcut, which also closes the window.
    AboutWindow(QWidget* owner, const QKeySequence& closeKey);

    void ApplyTexts(const TAppStrings& strings);
    void SetUrlOpener(UrlOpener openUrl);
    /// The donation and home page links; one without an address is not shown and leaves no gap.
    void SetProductLinks(const TProductLinks& links);

    /// Shows the window; the versions found for this opening come with ShowCredits.
    void Open();
    /// Shows these credits with their versions.
    void ShowCredits(const QList<TCredit>& credits);
    /// The credits shown now (versions empty until they are known).
    QList<TCredit> ShownCredits() const { return m_credits; }

  Q_SIGNALS:
    /// The versions found are shown.
    void CreditsShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FitToTexts();

    UrlOpener m_openUrl = DesktopUrlOpener();
    QList<TCredit> m_credits;
    QList<LinkLabel*> m_links;
    QLabel* m_lblName = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblDate = nullptr;
    TProductLinks m_productLinks;
    QWidget* m_donationBox = nullptr; // the donation link with the space around it
    LinkLabel* m_lblDonation = nullptr;
    QLabel* m_lblProducer = nullptr;
    LinkLabel* m_lblWWW = nullptr;
    QGridLayout* m_creditsGrid = nullptr;
    QAction* m_actClose = nullptr;
    bool m_placed = false;
};
