// Power-off command handling (with harmless stand-in programs) and desktop launchers.
#include "common/SystemActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SystemActions, PowerOffReportsTheCommandResult)
{
    // The command's success is the result: "true" exits with 0, "false" with non-zero, and a
    // program that cannot start also gives false.
    EXPECT_TRUE(LinuxSystemActions("true", {}).ShutdownWindows());
    EXPECT_FALSE(LinuxSystemActions("false", {}).ShutdownWindows());
    EXPECT_FALSE(LinuxSystemActions("/nonexistent/systemctl", {"poweroff"}).ShutdownWindows());
}

TEST(SystemActions, LauncherIsCreatedInTheDesktopFolder)
{
    QTemporaryDir tmp;
    // The desktop folder does not exist yet, so CreateShortcut has to make every missing level.
    const QString desktop = tmp.filePath("Desktop/sub"); // created on demand
    LinuxSystemActions actions("true", {}, desktop);
    EXPECT_FALSE(actions.ShortcutExists("Desktop", "Vorcasta.lnk"));
    // The ".lnk" name is stored as a ".desktop" file. The comment keeps its double blank, and Exec
    // is quoted because the path has a space. Path is the program's own folder, and the file gets
    // owner-execute permission.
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
    // An empty comment leaves out the Comment line; the ".lnk" ending is replaced whatever its
    // letter case, and a name without it is left as it is.
    const QString text = LinuxSystemActions::LauncherText(R"(/x/a"$`%\b)", "N", {});
    // Exec quoting escapes " $ ` \ and doubles %; the value layer then doubles each backslash.
    EXPECT_TRUE(text.contains(R"(Exec="/x/a\\"\\$\\`%%\\\\b")")) << text.toStdString();
    EXPECT_FALSE(text.contains("Comment="));
    EXPECT_EQ(LinuxSystemActions::LauncherFileName("Vorcasta.LNK"), "Vorcasta.desktop");
    EXPECT_EQ(LinuxSystemActions::LauncherFileName("Other"), "Other");
}

TEST(SystemActions, UnknownShellFolderFindsNothing)
{
    // A default-built object given an unknown folder name reports false instead of a path.
    LinuxSystemActions actions;
    EXPECT_FALSE(actions.ShortcutExists("NoSuchFolder", "Vorcasta.lnk"));
}

// What desktops read: the launcher passes the freedesktop validator, with the program's own picture.
TEST(SystemActions, LauncherPassesTheDesktopEntryValidator)
{
    QTemporaryDir tmp;
    // The program's folder holds a quote, '$', a space and '%', so quoting is exercised; the icon
    // is the program path plus ".svg" when that file exists next to it, and empty otherwise.
    const QString program = tmp.filePath(R"(My "Apps" $HOME 100%/vorcasta)");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    for (const QString& name : {program, program + ".svg"}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(LinuxSystemActions::LauncherIcon(program), program + ".svg");
    EXPECT_TRUE(LinuxSystemActions::LauncherIcon(tmp.filePath("elsewhere/vorcasta")).isEmpty());

    LinuxSystemActions actions("true", {}, tmp.filePath("Desktop"));
    actions.CreateShortcut(program, "Desktop", "Vorcasta.lnk", "Vorcasta 1.3  [64-bit]");
    const QString launcher = tmp.filePath("Desktop/Vorcasta.desktop");
    QFile file(launcher);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nIcon=" + (program + ".svg").toUtf8() + "\n"));
    QProcess validate;
    // desktop-file-validate must be installed; passing means exit code 0 and no output at all, so
    // warnings fail the test too.
    validate.start("desktop-file-validate", {launcher});
    ASSERT_TRUE(validate.waitForFinished(60000));
    const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
    EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
}
