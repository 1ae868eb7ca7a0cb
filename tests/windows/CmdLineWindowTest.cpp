// The command-line window over the real tools: the commands of the selected rows, the placeholder
// command without a selection, copy and save, the monospace font, and its place above the main window.
#include "ProgramFolder.h"

#include "MediaFixtures.h"
#include "gui/FileAddController.h"
#include "params/ToolLocator.h"
#include "windows/CmdLineWindow.h"
#include "windows/FileInfoWindow.h"
#include "windows/FileListView.h"
#include "windows/ToolsInfoWindow.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

namespace {

class CmdLineWindowTest : public ProgramFolder
{
  protected:
    /// The program with the two files added and analysed.
    std::unique_ptr<DesktopApp> StartWithTwoFiles(const QByteArray& language = "English.ini")
    {
        const MediaFixtures& media = MediaFixtures::Get();
        EXPECT_TRUE(QFile::copy(media.flvMp3, Path("first clip.flv")));
        EXPECT_TRUE(QFile::copy(media.flvAac, Path("second.flv")));
        WriteSettings({}, language);
        auto app = Start();
        QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
        app->Adder().AddFiles({Path("first clip.flv"), Path("second.flv")});
        EXPECT_TRUE(idle.wait(kWaitMs));
        EXPECT_EQ(app->Model().RowCount(), 2);
        app->Window().show();
        return app;
    }
};

TEST_F(CmdLineWindowTest, ShowsTheCommandOfEachSelectedRow)
{
    auto app = StartWithTwoFiles();
    CmdLineWindow* window = app->Window().CmdLine();
    QSignalSpy shown(window, &CmdLineWindow::TextShown);
    app->Window().FileList()->selectAll();
    Action(*app, "actShowCmdLine")->trigger();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(shown.wait(kWaitMs));

    const QString ffmpeg = ToolLocator(app->Session().params).GetFFmpegExe();
    const QStringList commands = window->Text().split(QStringLiteral("\n\n"));
    ASSERT_EQ(commands.size(), 2) << window->Text().toStdString();
    const std::pair<const char*, const char*> files[] = {{"first clip.flv", "first clip.mp3"},
                                                         {"second.flv", "second.mp3"}};
    for (int i = 0; i < 2; ++i) {
        const QString& command = commands[i];
        EXPECT_TRUE(command.startsWith('"' + ffmpeg + "\" ")) << command.toStdString();
        EXPECT_TRUE(command.contains("-i \"" + Path(files[i].first) + '"')) << command.toStdString();
        EXPECT_TRUE(command.contains("-c:a libmp3lame")) << command.toStdString();
        EXPECT_TRUE(command.endsWith('"' + Path(files[i].second) + '"')) << command.toStdString();
    }
    // The view names the outputs without making them.
    EXPECT_FALSE(QFileInfo::exists(Path("second.mp3")));
    EXPECT_TRUE(QFontInfo(window->findChild<QPlainTextEdit*>(QStringLiteral("me"))->font()).fixedPitch());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FFmpeg command-line parameters"));

    // The copy and save commands take the whole text.
    window->findChild<QAction*>(QStringLiteral("actCopy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window->Text());
    QString error;
    ASSERT_TRUE(window->SaveTo(Path("commands.txt"), &error)) << error.toStdString();
    QFile saved(Path("commands.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), window->Text() + '\n');
    EXPECT_FALSE(window->SaveTo(Path("no such folder/commands.txt"), &error));
    EXPECT_FALSE(error.isEmpty());

    // Following the selection: without a row, the command with the placeholders.
    app->Window().FileList()->clearSelection();
    ASSERT_TRUE(shown.wait(kWaitMs));
    EXPECT_TRUE(window->Text().contains("-i \"<input_file>\"")) << window->Text().toStdString();
    EXPECT_TRUE(window->Text().endsWith("\"output_file.mp3\"")) << window->Text().toStdString();

    Action(*app, "actShowCmdLine")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CmdLineWindowTest, SecondaryWindowsStayAboveTheMainWindow)
{
    WriteSettings({});
    auto app = Start();
    MainWindow& main = app->Window();
    main.show();
    CmdLineWindow* window = main.CmdLine();
    Action(*app, "actShowCmdLine")->trigger();
    ASSERT_TRUE(window->isVisible());
    // Owned by the main window as a window of its own: the desktop keeps it above its owner.
    EXPECT_EQ(window->parentWidget(), &main);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(main.SecondaryWindows().contains(window));
    // The windows that follow the list's selection are dialogs transient for the main window: the
    // desktop keeps those above their owner, a plain window falls behind it at the first click.
    for (QWidget* follower : {static_cast<QWidget*>(window), static_cast<QWidget*>(main.FileInfo()),
                              static_cast<QWidget*>(main.ToolsInfo())}) {
        follower->show();
        SCOPED_TRACE(follower->objectName().toStdString());
        EXPECT_EQ(follower->parentWidget(), &main);
        EXPECT_EQ(follower->windowType(), Qt::Dialog);
        ASSERT_NE(follower->windowHandle(), nullptr);
        EXPECT_EQ(follower->windowHandle()->transientParent(), main.windowHandle());
        follower->hide();
    }
    window->show();

    QAction* stayOnTop = Action(*app, "actStayOnTop");
    for (const bool on : {true, false}) {
        stayOnTop->trigger();
        EXPECT_EQ(stayOnTop->isChecked(), on);
        EXPECT_EQ(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(window->isVisible());
    }
}

class CmdLineWindowLanguage : public CmdLineWindowTest, public ::testing::WithParamInterface<const char*>
{
};

// The texts come from the language file and no button cuts its caption; the picture is kept in
// build/screenshots (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(CmdLineWindowLanguage, TextsFromTheLanguageFileFitTheWindow)
{
    const QString language = QString::fromLatin1(GetParam());
    auto app = StartWithTwoFiles(language.toUtf8() + ".ini");
    CmdLineWindow* window = app->Window().CmdLine();
    QSignalSpy shown(window, &CmdLineWindow::TextShown);
    app->Window().FileList()->selectAll();
    Action(*app, "actShowCmdLine")->trigger();
    ASSERT_TRUE(shown.wait(kWaitMs));
    EXPECT_EQ(window->windowTitle(), app->Session().strings.Main.CommandLineInfo);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("btnCopy"))->text(),
              app->Session().strings.FileInfo.btnCopy);
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    window->resize(760, 260);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(shots + "/cmdline-" + language + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CmdLineWindowLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
