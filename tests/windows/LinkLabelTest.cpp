// The link label: a click opens its address through the opener and marks it visited; colours follow.
#include "widgets/LinkLabel.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture with one shown link whose opener records each requested address instead of opening it,
// and reports m_openSucceeds as the outcome of that open.
class LinkLabelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_link.setText("vorcasta.example.org");
        m_link.setUrl(QUrl("https://vorcasta.example.org/"));
        m_link.setOpener([this](const QUrl& url) {
            // The opener's return value tells the label whether the open worked;
            // AFailedOpenLeavesItUnvisited depends on it to keep the label unvisited.
            m_opened << url;
            return m_openSucceeds;
        });
        m_link.show();
        // Waiting for exposure makes the clicks, key presses and grabs below act on a visible,
        // laid-out widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_link));
    }

    LinkLabel m_link;
    QList<QUrl> m_opened;
    // Set to false before a click so that the recorded open reports failure.
    bool m_openSucceeds = true;
};

TEST_F(LinkLabelTest, ClickOpensTheAddressAndMarksItVisited)
{
    QSignalSpy spy(&m_link, &LinkLabel::activated);
    const QColor before = m_link.currentColor();
    QTest::mouseClick(&m_link, Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.front(), QUrl("https://vorcasta.example.org/"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(m_link.isVisited());
    // A visit changes the colour, and the palette's WindowText must carry that same colour so the
    // drawn text follows the state.
    EXPECT_NE(m_link.currentColor(), before);
    EXPECT_EQ(m_link.palette().color(QPalette::WindowText), m_link.currentColor());
}

TEST_F(LinkLabelTest, KeyboardOpensToo)
{
    // Return and Space each count as one activation, so the two presses give two recorded opens.
    QTest::keyClick(&m_link, Qt::Key_Return);
    QTest::keyClick(&m_link, Qt::Key_Space);
    EXPECT_EQ(m_opened.size(), 2);
}

TEST_F(LinkLabelTest, NothingOpensWhenDisabledOrRightClicked)
{
    // The right click is sent while the label is still enabled, so it alone must open nothing; the
    // left click then checks the disabled state.
    QTest::mouseClick(&m_link, Qt::RightButton);
    m_link.setEnabled(false);
    QTest::mouseClick(&m_link, Qt::LeftButton);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_FALSE(m_link.isVisited());
}

TEST_F(LinkLabelTest, DisabledLinkIsDrawnInItsOwnColour)
{
    LinkLabelColors colors;
    colors.disabled = QColor(120, 0, 0);
    m_link.setColors(colors);
    m_link.setEnabled(false);
    const QImage picture = m_link.grab().toImage();
    bool found = false;
    // The test passes if at least one grabbed pixel has exactly the disabled colour, as the drawn
    // text would.
    for (int y = 0; y < picture.height() && !found; ++y)
        for (int x = 0; x < picture.width() && !found; ++x)
            found = picture.pixelColor(x, y) == colors.disabled;
    EXPECT_TRUE(found);
}

TEST(LinkLabel, DisabledWithoutColoursTakesTheGreyAroundIt)
{
    QWidget parent;
    auto* link = new LinkLabel("vorcasta.example.org", QUrl("https://vorcasta.example.org/"), &parent);
    link->setEnabled(false);
    EXPECT_EQ(link->currentColor(), parent.palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_NE(link->currentColor(), QColor(0, 0, 238)); // not the link blue
}

TEST_F(LinkLabelTest, AFailedOpenLeavesItUnvisited)
{
    m_openSucceeds = false;
    QTest::mouseClick(&m_link, Qt::LeftButton);
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_FALSE(m_link.isVisited());
}

TEST_F(LinkLabelTest, UnderlinedAndHotWhileThePointerIsOver)
{
    LinkLabelColors colors;
    colors.normal = Qt::blue;
    colors.hot = Qt::red;
    m_link.setColors(colors);
    QEvent leave(QEvent::Leave); // the offscreen pointer may rest on the new window
    QCoreApplication::sendEvent(&m_link, &leave);
    EXPECT_FALSE(m_link.font().underline());

    // The pointer enters at (2, 2) inside the label; the hot colour and underline must hold only
    // until the leave event.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), m_link.mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(&m_link, &enter);
    EXPECT_TRUE(m_link.font().underline());
    EXPECT_EQ(m_link.currentColor(), QColor(Qt::red));

    QCoreApplication::sendEvent(&m_link, &leave);
    EXPECT_FALSE(m_link.font().underline());
    EXPECT_EQ(m_link.currentColor(), QColor(Qt::blue));
}

TEST(LinkLabel, LocalFileAddressShowsItsPathAsHint)
{
    // For a local-file address the hint is the plain path, not the file URL.
    const LinkLabel link("talk.flv", QUrl::fromLocalFile("/home/ala/talk.flv"));
    EXPECT_EQ(link.toolTip(), "/home/ala/talk.flv");
}

} // namespace
