// Power-off command handling (with harmless stand-in programs) and desktop launchers.
#include "common/SystemActions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SystemActions, PowerOffReportsTheCommandResult)
{
    EXPECT_TRUE(LinuxSystemActions("true", {}).ShutdownWindows());
    EXPECT_FALSE(LinuxSystemActions("false", {}).ShutdownWindows());
    EXPECT_FALSE(LinuxSystemActions("/nonexistent/systemctl", {"poweroff"}).ShutdownWindows());
}

TEST(SystemActions, LauncherIsCreatedInTheDesktopFolder)
{
    QTemporaryDir tmp;
    const QString desktop = tmp.filePath("Desktop/sub"); // created on demand
    LinuxSystemActions actions("true", {}, desktop);
    EXPECT_FALSE(actions.ShortcutExists("Desktop", "Vorcasta.lnk"));
    actions.CreateShortcut("/opt/My Apps/vorcasta", "Desktop", "Vorcasta.lnk", "Vorcasta 1.3  [64-bit]");
    EXPECT_TRUE(actions.ShortcutExists("Desktop", "Vorcasta.lnk"));

    QFile file(desktop + "/Vorcasta.desktop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nName=Vorcasta\n"));
    EXPECT_TRUE(text.contains("\nComment=Vorcasta 1.3  [64-bit]\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/My Apps/vorcasta\"\n"));
    EXPECT_TRUE(text.contains("\nPath=/opt/My Apps\n"));
    EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);
}

TEST(SystemActions, ExecQuotingKeepsShellCharactersLiteral)
{
    const QString text = LinuxSystemActions::LauncherText(R"(/x/a"$`%\b)", "N", {});
    // Exec quoting escapes " $ ` \ and doubles %; the value layer then doubles each backslash.
    EXPECT_TRUE(text.contains(R"(Exec="/x/a\\"\\$\\`%%\\\\b")")) << text.toStdString();
    EXPECT_FALSE(text.contains("Comment="));
    EXPECT_EQ(LinuxSystemActions::LauncherFileName("Vorcasta.LNK"), "Vorcasta.desktop");
    EXPECT_EQ(LinuxSystemActions::LauncherFileName("Other"), "Other");
}

TEST(SystemActions, UnknownShellFolderFindsNothing)
{
    LinuxSystemActions actions;
    EXPECT_FALSE(actions.ShortcutExists("NoSuchFolder", "Vorcasta.lnk"));
}
