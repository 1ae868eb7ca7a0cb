// "Stay on top" turned on and off: the main window follows it, the progress and error windows stay
// above other windows all the time.
#include "ProgramFolder.h"
#include "windows/ErrorLogWindow.h"
#include "windows/ProgressWindow.h"

namespace {

class StayOnTopTest : public ProgramFolder
{
};

TEST_F(StayOnTopTest, TheProgressAndErrorWindowsKeepTheirPlaceOnTop)
{
    WriteSettings({});
    auto app = Start();
    app->Window().show();
    const auto onTop = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    ASSERT_TRUE(onTop(app->Progress()));
    ASSERT_TRUE(onTop(app->Errors()));
    QAction* stay = Action(*app, "actStayOnTop");
    stay->trigger();
    EXPECT_TRUE(onTop(app->Window()));
    EXPECT_TRUE(onTop(app->Progress()));
    stay->trigger();
    EXPECT_FALSE(onTop(app->Window()));
    EXPECT_TRUE(onTop(app->Progress()));
    EXPECT_TRUE(onTop(app->Errors()));
}

} // namespace
