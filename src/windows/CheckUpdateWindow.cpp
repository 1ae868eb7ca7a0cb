// The update check window.
#include "windows/CheckUpdateWindow.h"
#include "windows/TextWindowParts.h"

#include "app/Settings.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"
#include "windows/CentreOnOwner.h"
#include "windows/StyleLook.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TStatusColors kStatusFailed{QColor(250, 218, 218), QColor(79, 11, 11)};
const TStatusColors kStatusUpdateAvailable{QColor(230, 240, 227), QColor(29, 47, 26)};
// What a dark style's background is tinted with.
const QColor kFailedTint(200, 50, 40);
const QColor kAvailableTint(50, 150, 50);
const QSize kClientSize(465, 190);

QString Shown(const QString& languageText)
{
    return FormatMsg(languageText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel* MakeLabel(const char* name, QWidget* parent, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The latest version is the server's text: shown as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QColor Blend(const QColor& base, const QColor& tint, double share)
{
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return {mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue())};
}

} // namespace

TStatusColors UpdateStatusColors(TUpdateOutcome outcome, const QPalette& palette)
{
    const bool failed = outcome == TUpdateOutcome::ConnectionFailed || outcome == TUpdateOutcome::CannotCheck;
    if (outcome == TUpdateOutcome::NoUpdates)
        return {palette.color(QPalette::Button), palette.color(QPalette::WindowText)};
    const QColor base = palette.color(QPalette::Base);
    if (RelativeLuminance(FromQColor(base)) >= 0.5)
        return failed ? kStatusFailed : kStatusUpdateAvailable;
    const QColor back = Blend(base, failed ? kFailedTint : kAvailableTint, 0.3);
    const QColor font =
        ToQColor(ReadableTextColor(FromQColor(palette.color(QPalette::Text)), FromQColor(back)));
    return {back, font};
}

CheckUpdateWindow::CheckUpdateWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_download(new VersionFileDownload(this)), m_versionFileUrl(DefaultVersionFileUrl())
{
    setObjectName(QStringLiteral("FormCheckUpdate"));
    MarkAlwaysOnTop(this);
    m_lblUserVersionDesc = MakeLabel("lblUserVersionDesc", this, false);
    m_lblUserVersion = MakeLabel("lblUserVersion", this, true);
    m_lblUserVersion->setText(QString::fromLatin1(kOwnVersion));
    m_lblLatestVersionDesc = MakeLabel("lblLatestVersionDesc", this, false);
    m_lblLatestVersion = MakeLabel("lblLatestVersion", this, true);
    for (QLabel* label : {m_lblUserVersionDesc, m_lblLatestVersionDesc})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_me = NewTextBox(this);
    m_me->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_me->setAutoFillBackground(true);
    m_me->viewport()->setAutoFillBackground(true);
    m_me->document()->setDocumentMargin(6);

    m_actCheckNow = new QAction(this);
    m_actCheckNow->setObjectName(QStringLiteral("actCheckNow"));
    m_actGoToDownloadPage = new QAction(this);
    m_actGoToDownloadPage->setObjectName(QStringLiteral("actGoToDownloadPage"));
    m_actClose = new QAction(this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    addActions({m_actCheckNow, m_actGoToDownloadPage, m_actClose});
    connect(m_actCheckNow, &QAction::triggered, this, &CheckUpdateWindow::CheckNow);
    connect(m_actGoToDownloadPage, &QAction::triggered, this,
            [this] { m_openUrl(DownloadPageUrl(m_versionFileUrl)); });
    connect(m_actClose, &QAction::triggered, this, &QDialog::reject);

    m_btnCheckNow = new QPushButton(this);
    m_btnCheckNow->setObjectName(QStringLiteral("btnCheckNow"));
    m_btnGoToDownloadPage = new QPushButton(this);
    m_btnGoToDownloadPage->setObjectName(QStringLiteral("btnGoToDownloadPage"));
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    const std::pair<QPushButton*, QAction*> pairs[] = {{m_btnCheckNow, m_actCheckNow},
                                                       {m_btnGoToDownloadPage, m_actGoToDownloadPage},
                                                       {m_btnClose, m_actClose}};
    for (const auto& [button, action] : pairs) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }

    m_tmCheckUpdate = new QTimer(this);
    m_tmCheckUpdate->setObjectName(QStringLiteral("tmCheckUpdate"));
    m_tmCheckUpdate->setSingleShot(true);
    m_tmCheckUpdate->setInterval(kAutoCheckDelayMs);
    connect(m_tmCheckUpdate, &QTimer::timeout, this, &CheckUpdateWindow::CheckNow);
    connect(m_download, &VersionFileDownload::Finished, this, &CheckUpdateWindow::Finished);

    auto* versions = new QGridLayout;
    versions->setColumnStretch(1, 1);
    versions->addWidget(m_lblUserVersionDesc, 0, 0);
    versions->addWidget(m_lblUserVersion, 0, 1);
    versions->addWidget(m_lblLatestVersionDesc, 1, 0);
    versions->addWidget(m_lblLatestVersion, 1, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_btnCheckNow);
    bar->addStretch();
    bar->addWidget(m_btnGoToDownloadPage);
    bar->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addLayout(versions);
    layout->addWidget(m_me, 1);
    layout->addLayout(bar);
    ClearStatus();
}

void CheckUpdateWindow::ApplyTexts(const TAppStrings& strings)
{
    const TCheckUpdateModuleStrings& s = strings.CheckUpdate;
    setWindowTitle(s.Caption);
    m_lblUserVersionDesc->setText(s.lblUserVersion);
    m_lblLatestVersionDesc->setText(s.lblLatestVersion);
    m_actCheckNow->setText(s.CheckNow);
    m_btnCheckNow->setText(s.CheckNow);
    m_actGoToDownloadPage->setText(s.btnDownload);
    m_btnGoToDownloadPage->setText(s.btnDownload);
    m_btnGoToDownloadPage->setToolTip(s.GoToDownloadPage);
    m_actClose->setText(s.actClose);
    m_btnClose->setText(s.actClose);
    m_checking = s.CheckingUpdates;
    m_connectionFailed = s.ConnectionFailed;
    m_cannotCheck = s.CannotCheck;
    m_noUpdates = s.NoUpdates;
    m_updatesAvailable = s.UpdatesAvailable;
    m_noAddress = s.NoUpdateAddress;
    m_emptyAnswer = s.EmptyAnswer;
    // A fixed-size dialog, grown where a language's texts need more room.
    const bool downloadHidden = m_btnGoToDownloadPage->isHidden();
    m_btnGoToDownloadPage->show();
    layout()->activate();
    setFixedSize(layout()->totalSizeHint().expandedTo(kClientSize));
    m_btnGoToDownloadPage->setHidden(downloadHidden);
}

void CheckUpdateWindow::SetMonospaceFont(const QFont& font)
{
    m_me->setFont(font);
}

void CheckUpdateWindow::SetVersionFileUrl(const QUrl& url)
{
    m_versionFileUrl = url;
}

void CheckUpdateWindow::SetTimeoutMs(int ms)
{
    m_download->SetTimeoutMs(ms);
}

void CheckUpdateWindow::Open()
{
    if (!m_download->IsRunning())
        ClearStatus();
    m_tmCheckUpdate->start();
    show();
    raise();
    activateWindow();
}

void CheckUpdateWindow::CheckNow()
{
    m_tmCheckUpdate->stop();
    if (m_download->IsRunning())
        return;
    ClearStatus();
    if (m_versionFileUrl.isEmpty()) {
        ShowMessage(m_noAddress);
        SetColors(UpdateStatusColors(TUpdateOutcome::CannotCheck, palette()));
        Conclude(TUpdateOutcome::CannotCheck);
        return;
    }
    m_actCheckNow->setEnabled(false);
    ShowMessage(m_checking);
    m_download->Start(m_versionFileUrl);
}

void CheckUpdateWindow::Finished(const TVersionDownload& result)
{
    TVersionFile file;
    const TUpdateOutcome outcome = OutcomeOf(result, &file);
    // Below a failure message: why, in the network layer's words or as the server's status.
    QString detail = result.error;
    if (detail.isEmpty() && result.reached && result.httpStatus != 200)
        detail = QStringLiteral("HTTP %1").arg(result.httpStatus);
    else if (detail.isEmpty() && result.reached && result.body.isEmpty())
        detail = Shown(m_emptyAnswer);
    switch (outcome) {
    case TUpdateOutcome::ConnectionFailed:
    case TUpdateOutcome::CannotCheck:
        ShowMessage(outcome == TUpdateOutcome::CannotCheck ? m_cannotCheck : m_connectionFailed, detail);
        SetColors(UpdateStatusColors(outcome, palette()));
        break;
    case TUpdateOutcome::NoUpdates:
        m_lblLatestVersion->setText(file.lastVersion);
        ShowMessage(m_noUpdates);
        SetColors(UpdateStatusColors(outcome, palette()));
        break;
    case TUpdateOutcome::UpdateAvailable:
        m_lblLatestVersion->setText(file.lastVersion);
        ShowMessage(m_updatesAvailable, QStringLiteral("LatestVersion=") + file.lastVersion +
                                            QStringLiteral("\nReleaseDate=") + file.releaseDate);
        SetColors(UpdateStatusColors(outcome, palette()));
        m_btnGoToDownloadPage->show();
        break;
    }
    Conclude(outcome);
}

void CheckUpdateWindow::Conclude(TUpdateOutcome outcome)
{
    m_outcome = outcome;
    m_actCheckNow->setEnabled(true);
    Q_EMIT CheckFinished(outcome);
}

void CheckUpdateWindow::ClearStatus()
{
    m_outcome.reset();
    SetColors(UpdateStatusColors(TUpdateOutcome::NoUpdates, palette()));
    m_me->clear();
    m_btnGoToDownloadPage->hide();
    m_lblLatestVersion->clear();
}

void CheckUpdateWindow::ShowMessage(const QString& text, const QString& detail)
{
    m_me->setPlainText(detail.isEmpty() ? Shown(text) : Shown(text) + QStringLiteral("\n\n") + detail);
}

void CheckUpdateWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another style: the shown outcome takes its colours.
    if (event->type() == QEvent::PaletteChange)
        SetColors(UpdateStatusColors(m_outcome.value_or(TUpdateOutcome::NoUpdates), palette()));
}

void CheckUpdateWindow::SetColors(const TStatusColors& colors)
{
    QPalette p = m_me->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        p.setColor(role, colors.Background);
    p.setColor(QPalette::Text, colors.Font);
    m_me->setPalette(p);
}

TStatusColors CheckUpdateWindow::CurrentColors() const
{
    return {m_me->palette().color(QPalette::Base), m_me->palette().color(QPalette::Text)};
}

QString CheckUpdateWindow::Text() const
{
    return m_me->toPlainText();
}

void CheckUpdateWindow::showEvent(QShowEvent* event)
{
    CentreOnOwnerOnce(*this, m_placed);
    QDialog::showEvent(event);
}
