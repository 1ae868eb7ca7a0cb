// The collapsible panel: its caption bar folds and unfolds the body, by mouse and by keyboard.
#include "widgets/CollapsiblePanel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh panel, shown and exposed, whose body holds one label at least 120 pixels
// tall, so folding changes the panel's height by a clear margin.
class CollapsiblePanelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_panel.setTitle("Audio settings");
        auto* tall = new QLabel("body");
        tall->setMinimumHeight(120);
        m_panel.bodyLayout()->addWidget(tall);
        // Sized to its own hint so the whole body is on screen and the clicks near the bottom edge
        // fall inside the body.
        m_panel.resize(300, m_panel.sizeHint().height());
        m_panel.show();
        // The clicks and the isVisible checks need a mapped window; an ASSERT here stops SetUp,
        // and gtest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }

    // The centre of the caption bar, so the clicks hit the bar whatever its height.
    QPoint Header() const { return m_panel.headerRect().center(); }

    CollapsiblePanel m_panel;
};

TEST_F(CollapsiblePanelTest, ClickOnCaptionBarFoldsToTheBarAndBack)
{
    QSignalSpy spy(&m_panel, &CollapsiblePanel::expandedChanged);
    ASSERT_TRUE(m_panel.isExpanded());
    // The body label alone needs 120 pixels, so an expanded hint must exceed the caption bar plus
    // 120.
    ASSERT_GT(m_panel.sizeHint().height(), m_panel.headerHeight() + 120);

    QTest::mouseClick(&m_panel, Qt::LeftButton, {}, Header());
    EXPECT_FALSE(m_panel.isExpanded());
    EXPECT_FALSE(m_panel.body()->isVisible());
    // Folded, both size hints shrink to exactly the caption bar, so a layout can give the body's
    // room away.
    EXPECT_EQ(m_panel.sizeHint().height(), m_panel.headerHeight());
    EXPECT_EQ(m_panel.minimumSizeHint().height(), m_panel.headerHeight());

    QTest::mouseClick(&m_panel, Qt::LeftButton, {}, Header());
    EXPECT_TRUE(m_panel.isExpanded());
    EXPECT_TRUE(m_panel.body()->isVisible());
    EXPECT_GT(m_panel.sizeHint().height(), m_panel.headerHeight() + 120);
    // Each real change sends one signal carrying the new state: false after the first click, true
    // after the second.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST_F(CollapsiblePanelTest, ClicksOutsideTheBarAndOtherButtonsDoNothing)
{
    QSignalSpy spy(&m_panel, &CollapsiblePanel::expandedChanged);
    // Neither a right click on the bar nor a left click 2 pixels above the bottom edge, inside the
    // body, may change the state.
    QTest::mouseClick(&m_panel, Qt::RightButton, {}, Header());
    QTest::mouseClick(&m_panel, Qt::LeftButton, {}, QPoint(m_panel.width() / 2, m_panel.height() - 2));
    EXPECT_TRUE(m_panel.isExpanded());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(CollapsiblePanelTest, KeyboardFoldsAndSettingTheSameStateSendsNothing)
{
    QSignalSpy spy(&m_panel, &CollapsiblePanel::expandedChanged);
    // Space folds and Return unfolds; setting the state the panel already has must add no third
    // signal.
    QTest::keyClick(&m_panel, Qt::Key_Space);
    EXPECT_FALSE(m_panel.isExpanded());
    QTest::keyClick(&m_panel, Qt::Key_Return);
    EXPECT_TRUE(m_panel.isExpanded());
    m_panel.setExpanded(true);
    EXPECT_EQ(spy.count(), 2);
}

// Four panels in a column with no spacing and no margins, ended by a stretch that takes the spare
// height, so folding the first panel must pull the second up to y equal to the caption bar's
// height.
TEST(CollapsiblePanel, FoldedPanelsGiveTheirRoomToTheOthers)
{
    QWidget area;
    auto* column = new QVBoxLayout(&area);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    std::vector<CollapsiblePanel*> panels;
    for (int i = 0; i < 4; ++i) {
        auto* panel = new CollapsiblePanel;
        auto* body = new QLabel("controls");
        body->setMinimumHeight(80);
        panel->bodyLayout()->addWidget(body);
        column->addWidget(panel);
        panels.push_back(panel);
    }
    column->addStretch();
    area.resize(300, 700);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    panels[0]->setExpanded(false);
    // The layout settles later through posted events, so these checks retry until they pass.
    QTRY_COMPARE(panels[0]->height(), panels[0]->headerHeight());
    QTRY_COMPARE(panels[1]->y(), panels[0]->headerHeight());
}

} // namespace
