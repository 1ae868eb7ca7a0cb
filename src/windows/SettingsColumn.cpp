// The settings column of the main window.
#include "windows/SettingsColumn.h"

#include "app/AppLifecycle.h"
#include "windows/AdditionalPanel.h"
#include "windows/AudioPanel.h"
#include "windows/MainActions.h"
#include "windows/OutputPanel.h"
#include "windows/ProfilePanel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The open column's least width; OpenWidth returns it unless the panels' content needs more.
constexpr int kColumnWidth = 382;
constexpr int kFoldedBarWidth = 24;

} // namespace

// The button bar sits on top, and the scroll area below it takes all the height left (stretch 1).
SettingsColumn::SettingsColumn(AppSession& session, const MainActions& a, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnNav"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(BuildButtons(a));

    m_output = new OutputPanel(session.settings.output, session.settings.keepFileDates,
                               {a.actBrowseOutDir, a.actExploreOutDir, a.actEditOutputDirList});
    m_profile = new ProfilePanel(a.actLoadSelectedProfile);
    m_audio = new AudioPanel(session.encoder);
    m_additional = new AdditionalPanel(session.encoder);

    auto* panels = new QWidget;
    auto* panelLayout = new QVBoxLayout(panels);
    // The right margin of 4 keeps the panels clear of the vertical scroll bar; the stretch after
    // them packs collapsed panels at the top.
    panelLayout->setContentsMargins(0, 0, 4, 0);
    for (CollapsiblePanel* panel : Panels())
        panelLayout->addWidget(panel);
    panelLayout->addStretch();
    m_panelScroll = new QScrollArea(this);
    m_panelScroll->setObjectName(QStringLiteral("sbPanels"));
    // The panels follow the viewport's width and never scroll sideways, so the column itself must
    // be wide enough for them, which OpenWidth works out.
    m_panelScroll->setWidgetResizable(true);
    m_panelScroll->setFrameShape(QFrame::NoFrame);
    m_panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panelScroll->setWidget(panels);
    layout->addWidget(m_panelScroll, 1);

    // Each of these actions ends in LayoutChanged, through ExpandAll or ShowOnly.
    connect(a.actPanelsExpand, &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(a.actPanelsCollapse, &QAction::triggered, this, [this] { ExpandAll(false); });
    connect(a.actPanels_ShowOutput, &QAction::triggered, this, [this] { ShowOnly(m_output); });
    connect(a.actPanels_ShowProfile, &QAction::triggered, this, [this] { ShowOnly(m_profile); });
    connect(a.actPanels_ShowAudio, &QAction::triggered, this, [this] { ShowOnly(m_audio); });
    connect(a.actPanels_ShowAdditional, &QAction::triggered, this, [this] { ShowOnly(m_additional); });
}

QWidget* SettingsColumn::BuildButtons(const MainActions& a)
{
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(1);
    auto* expander = new QToolButton(bar);
    expander->setObjectName(QStringLiteral("btnExpander"));
    expander->setDefaultAction(a.actShowHideSettingsPanel);
    expander->setToolButtonStyle(Qt::ToolButtonTextOnly);
    first->addWidget(expander);
    // The order of this list fixes the indices in m_navButtons: 0 expand, 1 collapse, 2 to 5 the
    // four panels; the code below relies on it.
    const QList<std::pair<QAction*, const char*>> buttons{
        {a.actPanelsExpand, "btnPanelsExpand"},    {a.actPanelsCollapse, "btnPanelsCollapse"},
        {a.actPanels_ShowOutput, "btnShowOutput"}, {a.actPanels_ShowProfile, "btnShowProfile"},
        {a.actPanels_ShowAudio, "btnShowAudio"},   {a.actPanels_ShowAdditional, "btnShowAdditional"}};
    for (const auto& [action, name] : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        m_navButtons << button;
    }
    m_navButtons[0]->setArrowType(Qt::DownArrow);
    m_navButtons[1]->setArrowType(Qt::UpArrow);
    // Expand and collapse show only their arrows and join the expander on the first row.
    for (QToolButton* arrow : {m_navButtons[0], m_navButtons[1]}) {
        arrow->setAutoRaise(true);
        arrow->setToolButtonStyle(Qt::ToolButtonIconOnly);
        first->addWidget(arrow);
    }
    first->addStretch();
    rows->addLayout(first);
    // The four panel buttons share a second row, so longer panel names are not cut.
    auto* panelButtons = new QGridLayout;
    panelButtons->setSpacing(1);
    for (int i = 2; i < m_navButtons.size(); ++i) {
        m_navButtons[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Two per row: i = 2 goes to (0, 0), 3 to (0, 1), 4 to (1, 0) and 5 to (1, 1).
        panelButtons->addWidget(m_navButtons[i], (i - 2) / 2, (i - 2) % 2);
    }
    rows->addLayout(panelButtons);
    return bar;
}

QList<CollapsiblePanel*> SettingsColumn::Panels() const
{
    return {m_output, m_profile, m_audio, m_additional};
}

int SettingsColumn::FoldedWidth()
{
    // 24 + 8 gives a folded column 32 pixels wide.
    return kFoldedBarWidth + 8;
}

void SettingsColumn::SetFolded(bool folded)
{
    m_folded = folded;
    // The expander stays visible, so the folded bar can still open the column.
    m_panelScroll->setVisible(!folded);
    for (QToolButton* button : m_navButtons)
        button->setVisible(!folded);
    if (folded) {
        // A fixed width sets both minimum and maximum, so opening again has to lift the maximum as
        // well.
        setFixedWidth(FoldedWidth());
    } else {
        // Narrower than its panels' content, the column would cut their captions and buttons.
        setMinimumWidth(OpenWidth());
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    Q_EMIT LayoutChanged();
}

int SettingsColumn::OpenWidth() const
{
    // Longer texts (German, Polish) widen the panels' controls; the column grows with them instead of
    // cutting them, since the panels scroll only up and down.
    QWidget* panels = m_panelScroll->widget();
    // Activating the layout first makes the size hint reflect the current texts, even before the
    // panels were shown or laid out again.
    panels->layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    // Example: content 350 + scroll bar 16 + margins 2 and 0 gives 368, below 382, so 382; content
    // 400 gives 418.
    const int content = panels->minimumSizeHint().width() +
                        m_panelScroll->verticalScrollBar()->sizeHint().width() + margins.left() +
                        margins.right();
    return std::max(kColumnWidth, content);
}

void SettingsColumn::ShowOnly(CollapsiblePanel* panel)
{
    // A folded column is opened first, so the chosen panel can be seen.
    if (m_folded)
        SetFolded(false);
    for (CollapsiblePanel* p : Panels())
        p->setExpanded(p == panel);
    Q_EMIT LayoutChanged();
}

void SettingsColumn::ExpandAll(bool expanded)
{
    for (CollapsiblePanel* p : Panels())
        p->setExpanded(expanded);
    // Unlike ShowOnly, this leaves a folded column folded.
    Q_EMIT LayoutChanged();
}
