// The About window.
#include "windows/AboutWindow.h"
#include "windows/StyleLook.h"

#include "app/UpdateCheck.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "widgets/LinkLabel.h"
#include "windows/CentreOnOwner.h"
#include "windows/ProductLinks.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The smallest size FitToTexts allows; a larger layout size hint wins in each dimension
// separately, so a hint of 500 by 300 gives a 500 by 345 window.
const QSize kClientSize(435, 345);
const char* const kProgramName = "Vorcasta";
const char* const kDate = "2018.09.11";
const char* const kProducer = "Vorcasta developers";
// Column indices of the credits grid; kCreditColumns counts them and bounds the loop that shows a
// new row's four widgets.
enum CreditColumn { colName, colVersion, colLicence, colLink, kCreditColumns };

// A pixelSize of zero or less keeps the inherited font size, so only the name (24) and version
// (16) lines get fixed pixel sizes.
QLabel* Centred(const char* name, const QString& text, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// A sunken horizontal rule that divides the program's own details from the credits grid below it.
QFrame* Separator(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setFrameShape(QFrame::HLine);
    bar->setFrameShadow(QFrame::Sunken);
    return bar;
}

} // namespace

// The window is kept on top both by the window flag and by MarkAlwaysOnTop; the constructor builds
// the labels, the close action and the layout, then applies the built-in product links.
AboutWindow::AboutWindow(QWidget* owner, const QKeySequence& closeKey)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    MarkAlwaysOnTop(this);
    m_lblName = Centred("lblName", QString::fromLatin1(kProgramName), 24, true, this);
    m_lblVersion =
        Centred("lblVersion", QStringLiteral("Version %1").arg(QLatin1String(kOwnVersion)), 16, false, this);
    m_lblDate = Centred("lblDate", QString::fromLatin1(kDate), 0, false, this);
    // The donation link sits in its own box so that hiding the box also removes its 6-pixel top
    // and bottom margins, leaving no gap.
    m_donationBox = new QWidget(this);
    m_lblDonation = new LinkLabel(m_donationBox);
    m_lblDonation->setObjectName(QStringLiteral("lblDonation"));
    QFont bold = m_lblDonation->font();
    bold.setBold(true);
    m_lblDonation->setFont(bold);
    // Red in every style, of a shade that reads on its background.
    SetAccentColor(*m_lblDonation, QColor(Qt::red));
    m_lblProducer = Centred("lblProducer", QString::fromLatin1(kProducer), 0, false, this);
    // The licence's own name, as it stands in COPYING; it is not translated.
    auto* licence = Centred("lblLicence", QStringLiteral("GNU General Public License, version 3 or later"), 0,
                            false, this);
    m_lblWWW = new LinkLabel(this);
    m_lblWWW->setObjectName(QStringLiteral("lblWWW"));
    // Every LinkLabel is collected here so SetUrlOpener can reach them all; ShowCredits appends
    // each new credit row's link.
    m_links = {m_lblDonation, m_lblWWW};

    m_creditsGrid = new QGridLayout;
    m_creditsGrid->setHorizontalSpacing(12);
    m_creditsGrid->setVerticalSpacing(4);

    m_actClose = new QAction(this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    // Escape and the owner's About shortcut both close the window; WindowShortcut context lets
    // them fire only while this window is active.
    m_actClose->setShortcuts({QKeySequence(Qt::Key_Escape), closeKey});
    m_actClose->setShortcutContext(Qt::WindowShortcut);
    addAction(m_actClose);
    // reject hides the dialog; the object and its rows stay for the next Open.
    connect(m_actClose, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->setSpacing(4);
    layout->addWidget(m_lblName);
    layout->addWidget(m_lblVersion);
    layout->addWidget(m_lblDate);
    auto* donation = new QVBoxLayout(m_donationBox);
    donation->setContentsMargins(0, 6, 0, 6);
    donation->addWidget(m_lblDonation, 0, Qt::AlignHCenter);
    layout->addWidget(m_donationBox);
    layout->addWidget(m_lblProducer);
    layout->addWidget(licence);
    layout->addWidget(m_lblWWW, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(Separator(this));
    layout->addSpacing(6);
    layout->addLayout(m_creditsGrid);
    layout->addStretch();
    // Applied last because SetProductLinks ends in FitToTexts, which needs the layout built above.
    SetProductLinks(BuiltProductLinks());
}

void AboutWindow::SetProductLinks(const TProductLinks& links)
{
    // An empty address hides its link (the whole box for the donation), so the size is fitted
    // again after the visibility changes.
    m_productLinks = links;
    m_lblDonation->setUrl(QUrl(links.donation));
    m_lblDonation->setToolTip(links.donation);
    m_donationBox->setVisible(!links.donation.isEmpty());
    m_lblWWW->setText(links.homePage);
    m_lblWWW->setUrl(QUrl(links.homePage));
    m_lblWWW->setVisible(!links.homePage.isEmpty());
    FitToTexts();
}

void AboutWindow::ApplyTexts(const TAppStrings& strings)
{
    // Only the caption and donation text are translated; the home page link shows its own address.
    setWindowTitle(strings.About.Caption);
    m_lblDonation->setText(strings.About.Donation);
    FitToTexts();
}

void AboutWindow::SetUrlOpener(UrlOpener openUrl)
{
    // The opener is stored for credit links created later and handed at once to every link created
    // so far.
    m_openUrl = std::move(openUrl);
    for (LinkLabel* link : m_links)
        link->setOpener(m_openUrl);
}

void AboutWindow::Open()
{
    // Raising and activating as well brings an already open window to the front.
    show();
    raise();
    activateWindow();
}

void AboutWindow::ShowCredits(const QList<TCredit>& credits)
{
    // Grid rows are built only the first time a row index is reached; later calls rewrite the
    // texts of the existing widgets in place.
    m_credits = credits;
    for (int row = 0; row < credits.size(); ++row) {
        const TCredit& credit = credits[row];
        if (!m_creditsGrid->itemAtPosition(row, colName)) {
            auto* name = new QLabel(this);
            QFont font = name->font();
            font.setBold(true);
            name->setFont(font);
            auto* link = new LinkLabel(this);
            link->setOpener(m_openUrl);
            // Added to m_links so a later SetUrlOpener also reaches this row's link.
            m_links << link;
            m_creditsGrid->addWidget(name, row, colName);
            m_creditsGrid->addWidget(new QLabel(this), row, colVersion);
            m_creditsGrid->addWidget(new QLabel(this), row, colLicence);
            m_creditsGrid->addWidget(link, row, colLink);
            // Shown now rather than later by the layout, so the window's size takes them in.
            for (int column = 0; column < kCreditColumns; ++column)
                m_creditsGrid->itemAtPosition(row, column)->widget()->show();
        }
        // The casts match the widget types placed in each column when the row was built.
        auto* name = qobject_cast<QLabel*>(m_creditsGrid->itemAtPosition(row, colName)->widget());
        auto* version = qobject_cast<QLabel*>(m_creditsGrid->itemAtPosition(row, colVersion)->widget());
        auto* licence = qobject_cast<QLabel*>(m_creditsGrid->itemAtPosition(row, colLicence)->widget());
        auto* link = qobject_cast<LinkLabel*>(m_creditsGrid->itemAtPosition(row, colLink)->widget());
        name->setObjectName(QStringLiteral("lbl%1Name").arg(credit.name));
        name->setText(credit.name);
        version->setObjectName(QStringLiteral("lbl%1Version").arg(credit.name));
        // An empty version is shown as "-"; the credit's detail goes to the tooltip.
        version->setText(credit.version.isEmpty() ? QStringLiteral("-") : credit.version);
        version->setToolTip(credit.detail);
        licence->setText(credit.licence);
        link->setObjectName(QStringLiteral("lblWww%1").arg(credit.name));
        link->setText(QUrl(credit.url).host().remove(QRegularExpression(QStringLiteral("^www\\."))));
        link->setUrl(QUrl(credit.url));
    }
    // The size is fitted after all texts are set, and only then is CreditsShown emitted.
    FitToTexts();
    Q_EMIT CreditsShown();
}

void AboutWindow::FitToTexts()
{
    // A fixed-size dialog, grown where a language's texts or a long version need more room.
    layout()->activate();
    // activate makes totalSizeHint reflect the texts just set; the fixed size means the window
    // cannot be resized by hand.
    setFixedSize(layout()->totalSizeHint().expandedTo(kClientSize));
}

void AboutWindow::showEvent(QShowEvent* event)
{
    // Placement runs before the base show handling, with m_placed, which starts false, as the flag
    // it keeps.
    CentreOnOwnerOnce(*this, m_placed);
    QDialog::showEvent(event);
}
