// A stored window geometry opens inside the screen's usable area.
#include "windows/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

// The area's bottom edge is 24 + 720 = 744, so a rectangle is pushed up or left by however far it
// passes 1024 or 744, and it is shrunk only when it is larger than the area.
TEST(ScreenFit, StoredGeometryIsMovedAndShrunkIntoTheArea)
{
    const QRect area(0, 24, 1024, 720); // a 1024x768 screen below a 24-pixel panel
    struct Case
    {
        const char* name;
        QRect wanted;
        QRect fitted;
    };
    // "partly off the right and bottom": x becomes 1024 - 800 = 224 and y becomes 744 - 400 = 344,
    // with the size kept.
    const Case cases[] = {
        {"fits: kept", {10, 40, 800, 600}, {10, 40, 800, 600}},
        {"taller than the area", {0, 0, 1024, 768}, {0, 24, 1024, 720}},
        {"stored on a larger screen", {1500, 900, 1920, 1080}, {0, 24, 1024, 720}},
        {"partly off the right and bottom", {600, 500, 800, 400}, {224, 344, 800, 400}},
        {"off the left and top", {-300, -50, 640, 480}, {0, 24, 640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIntoArea(c.wanted, area), c.fitted) << c.name;
    // An empty area leaves the stored geometry as it is.
    EXPECT_EQ(FitIntoArea({5, 5, 3000, 3000}, QRect()), QRect(5, 5, 3000, 3000));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Whatever the test screen measures, a 9000-pixel rectangle must land inside its usable area.
    EXPECT_TRUE(screen.contains(FitIntoScreen({-4000, -4000, 9000, 9000})));
}
