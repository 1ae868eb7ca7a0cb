// The tools information window.
#include "windows/ToolsInfoWindow.h"
#include "windows/TextWindowParts.h"

#include "app/ToolsReport.h"
#include "lang/AppStrings.h"
#include "windows/CentreOnOwner.h"
#include "windows/OffThread.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

struct Built
{
    QString text;
    QString error;
};

} // namespace

ToolsInfoWindow::ToolsInfoWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("FormToolsInfo"));
    MarkAlwaysOnTop(this);
    resize(732, 579);

    m_me = NewTextBox(this);
    m_me->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_me->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_me->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_me->document()->setDocumentMargin(6);

    m_busy = new QLabel(QStringLiteral("…"), this);
    m_busy->setObjectName(QStringLiteral("lblBusy"));
    m_busy->hide();

    m_actClose = new QAction(this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    m_actClose->setShortcut(Qt::Key_Escape);
    m_actSelectAll = new QAction(this);
    m_actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    m_actSelectAll->setShortcut(QKeySequence::SelectAll);
    for (QAction* action : {m_actClose, m_actSelectAll})
        action->setShortcutContext(Qt::WindowShortcut);
    addActions({m_actClose, m_actSelectAll});
    connect(m_actClose, &QAction::triggered, this, &QWidget::hide);
    connect(m_actSelectAll, &QAction::triggered, m_me, &QPlainTextEdit::selectAll);

    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(m_btnClose, &QPushButton::clicked, m_actClose, &QAction::trigger);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 6);
    bar->addWidget(m_busy);
    bar->addStretch();
    bar->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_me, 1);
    layout->addLayout(bar);
}

ToolsInfoWindow::~ToolsInfoWindow()
{
    WaitForOffThreadWork(this);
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

void ToolsInfoWindow::ShowReport(const TAppParams& params)
{
    const int request = ++m_request;
    m_me->clear();
    m_busy->show();
    show();
    raise();
    activateWindow();
    RunOffThread<Built>(
        this,
        [params] {
            try {
                return Built{BuildToolsReport(params), {}};
            } catch (const std::exception& e) {
                return Built{{}, QString::fromUtf8(e.what())};
            }
        },
        [this, request](const Built& built) {
            if (request != m_request)
                return;
            m_busy->hide();
            if (!built.error.isEmpty()) {
                hide();
                Q_EMIT ReportFailed(built.error);
                return;
            }
            m_me->setPlainText(built.text);
            Q_EMIT ReportShown();
        });
}

QString ToolsInfoWindow::Text() const
{
    return m_me->toPlainText();
}

void ToolsInfoWindow::showEvent(QShowEvent* event)
{
    CentreOnOwnerOnce(*this, m_placed);
    QWidget::showEvent(event);
}
