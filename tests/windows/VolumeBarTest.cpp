// The volume bar: its range and steps, the keys, clicks landing on the value under the pointer, reset.
#include "widgets/VolumeBar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The bar is shown 220 pixels wide at its hinted height and the test waits until it is exposed, so
// mouse events reach a drawn widget.
class VolumeBarTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_bar.resize(220, m_bar.sizeHint().height());
        m_bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    }

    // Clicks at the given x, halfway down the bar.
    void ClickAt(int x) { QTest::mouseClick(&m_bar, Qt::LeftButton, {}, QPoint(x, m_bar.height() / 2)); }

    VolumeBar m_bar;
};

TEST_F(VolumeBarTest, PercentFromOneToThreeHundredStartingAtOneHundred)
{
    EXPECT_EQ(m_bar.minimum(), 1);
    EXPECT_EQ(m_bar.maximum(), 300);
    EXPECT_EQ(m_bar.value(), 100);
    // Values outside 1 to 300 are clamped: 500 gives 300 and 0 gives 1.
    m_bar.setValue(500);
    EXPECT_EQ(m_bar.value(), 300);
    m_bar.setValue(0);
    EXPECT_EQ(m_bar.value(), 1);
}

TEST_F(VolumeBarTest, KeysStepByOneAndByTenAndDeleteResets)
{
    struct Step
    {
        Qt::Key key;
        int expected;
    };
    // Each key acts on the value the key before it left: Right 100→101, Left →100, PageUp →110,
    // End →300, Home →1, Delete →100.
    const Step steps[] = {{Qt::Key_Right, 101}, {Qt::Key_Left, 100}, {Qt::Key_PageUp, 110},
                          {Qt::Key_End, 300},   {Qt::Key_Home, 1},   {Qt::Key_Delete, 100}};
    for (const Step& s : steps) {
        QTest::keyClick(&m_bar, s.key);
        EXPECT_EQ(m_bar.value(), s.expected) << s.key;
    }
}

TEST_F(VolumeBarTest, ClickSetsTheValueDrawnUnderThePointer)
{
    QSignalSpy spy(&m_bar, &VolumeBar::valueChanged);
    // Nearby values can share a pixel, so the click must map back to the same pixel and to within
    // one of the wanted value.
    for (int wanted : {1, 37, 99, 100, 150, 251, 300}) {
        const int x = m_bar.positionOf(wanted);
        ClickAt(x);
        EXPECT_EQ(m_bar.positionOf(m_bar.value()), x) << wanted;
        EXPECT_LE(std::abs(m_bar.value() - wanted), 1) << wanted;
    }
    ClickAt(0);
    EXPECT_EQ(m_bar.value(), 1);
    ClickAt(m_bar.width() - 1);
    EXPECT_EQ(m_bar.value(), 300);
    EXPECT_FALSE(m_bar.isSliderDown());
    // At least seven value changes must be signalled.
    EXPECT_GE(spy.count(), 7);
}

TEST_F(VolumeBarTest, DragFollowsThePointerAndDoubleClickResets)
{
    const int y = m_bar.height() / 2;
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(m_bar.positionOf(50), y));
    QTest::mouseMove(&m_bar, QPoint(m_bar.positionOf(200), y));
    EXPECT_TRUE(m_bar.isSliderDown());
    EXPECT_EQ(m_bar.positionOf(m_bar.value()), m_bar.positionOf(200));
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(m_bar.positionOf(200), y));
    EXPECT_FALSE(m_bar.isSliderDown());

    // A double click returns the value to 100, wherever it lands.
    QTest::mouseDClick(&m_bar, Qt::LeftButton, {}, QPoint(m_bar.positionOf(250), y));
    EXPECT_EQ(m_bar.value(), 100);
}

} // namespace
