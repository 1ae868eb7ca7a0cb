// Minimizing to the tray on a desktop without one (the offscreen platform has none): the window is
// minimized instead of hidden, so it can always be brought back, and no tray icon shows.
#include "ProgramFolder.h"

#include <QSystemTrayIcon>

namespace {

class TrayTest : public ProgramFolder
{
};

TEST_F(TrayTest, WithoutATrayTheWindowIsMinimizedNotHidden)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    WriteSettings({});
    auto app = Start();
    MainWindow& w = app->Window();
    w.show();
    for (const char* command : {"actMinimizeToTray", "actShowHideMainWindow"}) {
        w.showNormal();
        Action(*app, command)->trigger();
        EXPECT_TRUE(w.isVisible()) << command;
        EXPECT_TRUE(w.isMinimized()) << command;
        EXPECT_FALSE(w.findChild<QSystemTrayIcon*>(QStringLiteral("ti"))->isVisible()) << command;
        EXPECT_EQ(Action(*app, "actShowHideMainWindow")->text(), QStringLiteral("Minimize to system tray"));
    }
}

} // namespace
