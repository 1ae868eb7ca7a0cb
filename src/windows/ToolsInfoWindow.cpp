// The tools information window.
#include "windows/ToolsInfoWindow.h"
#include "windows/TextWindowParts.h"

#include "lang/AppStrings.h"
#include "windows/CentreOnOwner.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

// A dialog to the desktop, so it stays above the main window like the other secondary windows.
ToolsInfoWindow::ToolsInfoWindow(QWidget* owner)
    : QWidget(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("FormToolsInfo"));
    // The stays-on-top flag is set before the first show, and the mark keeps the window on top
    // when "Stay on top" is turned off.
    MarkAlwaysOnTop(this);
    resize(732, 579);

    // No wrapping and an always-shown horizontal scroll bar keep each report line on one row.
    m_me = NewTextBox(this);
    m_me->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_me->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_me->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_me->document()->setDocumentMargin(6);

    // Shown only from Open until ShowReport or ShowFailure.
    m_busy = new QLabel(QStringLiteral("…"), this);
    m_busy->setObjectName(QStringLiteral("lblBusy"));
    m_busy->hide();

    m_actClose = new QAction(this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    m_actClose->setShortcut(Qt::Key_Escape);
    m_actSelectAll = new QAction(this);
    m_actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    m_actSelectAll->setShortcut(QKeySequence::SelectAll);
    // Esc and Select All work only while this window is active, not in the main window that owns
    // it.
    for (QAction* action : {m_actClose, m_actSelectAll})
        action->setShortcutContext(Qt::WindowShortcut);
    addActions({m_actClose, m_actSelectAll});
    // Closing only hides the window, so the same object and its placement serve the next Open.
    connect(m_actClose, &QAction::triggered, this, &QWidget::hide);
    connect(m_actSelectAll, &QAction::triggered, m_me, &QPlainTextEdit::selectAll);

    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    // The button goes through the action, so Esc and the button close the window the same way.
    connect(m_btnClose, &QPushButton::clicked, m_actClose, &QAction::trigger);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 6);
    bar->addWidget(m_busy);
    bar->addStretch();
    bar->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    // With zero margins and spacing the text box reaches the window's edges. Stretch 1 gives it
    // all extra height, and only the button bar keeps margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_me, 1);
    layout->addLayout(bar);
}

void ToolsInfoWindow::ApplyTexts(const TAppStrings& strings)
{
    setWindowTitle(strings.ToolsInfo.Caption);
    m_actClose->setText(strings.ToolsInfo.actClose);
    m_btnClose->setText(strings.ToolsInfo.actClose);
}

void ToolsInfoWindow::SetMonospaceFont(const QFont& font)
{
    m_me->setFont(font);
}

void ToolsInfoWindow::Open()
{
    // The old report is cleared first, so it is never on screen while the new one is built.
    m_me->clear();
    m_busy->show();
    show();
    raise();
    activateWindow();
}

void ToolsInfoWindow::ShowReport(const QString& text)
{
    m_busy->hide();
    // The busy sign goes away first, and ReportShown is emitted only once the text is in place.
    m_me->setPlainText(text);
    Q_EMIT ReportShown();
}

void ToolsInfoWindow::ShowFailure(const QString& message)
{
    m_busy->hide();
    // The window is hidden before the signal, so a receiver that shows the message finds it
    // already gone.
    hide();
    Q_EMIT ReportFailed(message);
}

QString ToolsInfoWindow::Text() const
{
    return m_me->toPlainText();
}

void ToolsInfoWindow::showEvent(QShowEvent* event)
{
    // This runs before the base handler on every show. m_placed is the state kept for
    // CentreOnOwnerOnce across shows, and nothing else here touches it.
    CentreOnOwnerOnce(*this, m_placed);
    QWidget::showEvent(event);
}
