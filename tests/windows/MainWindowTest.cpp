// The desktop program as a user meets it: commands and their rules, dropped folders, the column
// layout kept across runs, a language file's captions.
#include "windows/MainWindow.h"
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "gui/DesktopApp.h"
#include "gui/FileAddController.h"
#include "widgets/CollapsiblePanel.h"
#include "windows/FileListView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

using WindowTest = ProgramFolder;

// Starts the program from a settings file written into the test folder and checks the main window
// as the user meets it. It covers action captions, shortcuts and enabled states, panels that a
// format change shows or disables, folder and file drops, the column layout saved to and read from
// the ini file, and captions taken from a language file. Each test builds its own DesktopApp
// through the ProgramFolder fixture, here named WindowTest. Tests that add media wait for
// FileAddController's Idle signal before reading FileListModel, because adding runs in the
// background.
TEST_F(WindowTest, StartsWithEveryCommandAndAppliesTheEnablingRules)
{
    WriteSettings({});
    auto app = Start();
    MainWindow& w = app->Window();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vorcasta 1.3  [64-bit]"));
    EXPECT_EQ(w.minimumSize(), QSize(600, 340));

    const std::pair<const char*, const char*> captions[] = {
        {"actConvert", "Convert checked files..."},
        {"actAddFiles", "Add files to list..."},
        {"actAddFolder", "Add files from folder..."},
        {"actShowCmdLine", "Show / hide FFmpeg command-line parameters..."},
        {"actPlay", "Play"},
        {"actCheckAll", "Check all"},
        {"actTagPaste", "Paste metadata"}};
    // The action's object name is streamed into the message so a failing caption names its action.
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Action(*app, name)->text(), QString::fromLatin1(caption)) << name;
    // Shortcuts are compared as QKeySequence parsed from portable text, so "Ctrl+Shift+F1" matches
    // however the platform displays it.
    const std::pair<const char*, const char*> keys[] = {{"actConvert", "Ctrl+E"},
                                                        {"actAddFiles", "Ctrl+O"},
                                                        {"actPlay", "F5"},
                                                        {"actShowCmdLine", "F2"},
                                                        {"actShowHideFileInfo", "F10"},
                                                        {"actPanels_ShowAdditional", "Ctrl+Shift+4"},
                                                        {"actAbout", "Ctrl+Shift+F1"},
                                                        {"actToolsInfo", "Ctrl+Shift+I"},
                                                        {"actCheckUpdate", "Ctrl+Shift+U"}};
    for (const auto& [name, key] : keys)
        EXPECT_EQ(Action(*app, name)->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;

    // Every command sits in a menu, on the toolbar or on the window itself.
    QList<QAction*> reachable = w.actions();
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        reachable += menu->actions();
    // An action counts as reachable if it is on the window, in any menu under the menu bar, or
    // attached to some other object such as a toolbar button, which associatedObjects reports.
    for (QAction* a : w.Actions().All())
        EXPECT_TRUE(reachable.contains(a) || a->associatedObjects().size() > 0)
            << a->objectName().toStdString();

    // An empty list: nothing to convert, play or save; adding is possible.
    for (const char* name : {"actConvert", "actSaveBAT", "actRemoveChecked", "actPlay", "actShowHideFileInfo",
                             "actSaveFileList", "actCheckAll", "actTagPaste"})
        EXPECT_FALSE(Action(*app, name)->isEnabled()) << name;
    for (const char* name : {"actAddFiles", "actAddFolder", "actLoadFileList"})
        EXPECT_TRUE(Action(*app, name)->isEnabled()) << name;

    // WAV output hides the metadata panel and leaves no bitrate mode; extract mode no sampling either.
    auto* format = w.findChild<QComboBox*>(QStringLiteral("cbOutputFormat"));
    auto* tagPanel = w.findChild<CollapsiblePanel*>(QStringLiteral("fpTag"));
    ASSERT_TRUE(format && tagPanel);
    EXPECT_TRUE(tagPanel->isVisible());
    // Format index 1 is WAV and index 2 the extract mode. The last check shows the session stores
    // the raw index 2 as outputFormat.
    format->setCurrentIndex(1);
    EXPECT_FALSE(tagPanel->isVisible());
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("cbBitrateMode"))->isEnabled());
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("cbAudioSampling"))->isEnabled());
    format->setCurrentIndex(2);
    // Leaving WAV for extract brings the metadata panel back, while sampling becomes disabled.
    EXPECT_TRUE(tagPanel->isVisible());
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("cbAudioSampling"))->isEnabled());
    EXPECT_EQ(app->Session().encoder.outputFormat, 2);
}

TEST_F(WindowTest, AFolderDroppedAsUriListIsAddedInTheBackground)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    // Folder drops are switched on in the settings before Start, since the drop below carries a
    // folder and not files.
    WriteSettings("DragAcceptDirectories=1\r\n");
    const QString folder = Path("dropped");
    // The folder holds a media file at its top level, another one in a subfolder, and an empty
    // text file. The two rows expected below show that the subfolder is searched and the text file
    // left out.
    QDir().mkpath(folder + "/inner");
    ASSERT_TRUE(QFile::copy(media.flvMp3, folder + "/one.flv"));
    ASSERT_TRUE(QFile::copy(media.flvAac, folder + "/inner/two.flv"));
    QFile notMedia(folder + "/notes.txt");
    ASSERT_TRUE(notMedia.open(QIODevice::WriteOnly));
    notMedia.close();

    auto app = Start();
    app->Window().show();
    FileListView* list = app->Window().FileList();
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    // setUrls stores the URLs as text/uri-list, the format the view has to read.
    ASSERT_TRUE(data.hasFormat(QStringLiteral("text/uri-list")));
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // The enter event is checked on its own, because in a real drag a view that ignores it never
    // receives the drop.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);

    ASSERT_TRUE(idle.wait(WindowTest::kWaitMs));
    // The first Idle emission carries a string list as its first argument, and it must be empty
    // for this drop.
    EXPECT_TRUE(idle.first().first().toStringList().isEmpty());
    FileListModel& model = app->Model();
    ASSERT_EQ(model.RowCount(), 2);
    QStringList names{model.GetNgShortFileName(0), model.GetNgShortFileName(1)};
    // Sorted because the background adder does not fix the order of the two rows.
    names.sort();
    EXPECT_EQ(names, (QStringList{"one.flv", "two.flv"}));
    EXPECT_TRUE(Action(*app, "actConvert")->isEnabled());
    EXPECT_TRUE(Action(*app, "actPlay")->isEnabled());
}

// Files dropped while a conversion runs would join the list it works through: the window and the
// file list both refuse them, and both take them again once it has ended.
TEST_F(WindowTest, DropsOnTheWindowAndTheListAreRefusedWhileConverting)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    WriteSettings({});
    auto app = Start();
    MainWindow& w = app->Window();
    w.show();
    QSignalSpy dropped(&w, &MainWindow::PathsDropped);
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(media.flvMp3)});
    // Both the list's viewport and the window itself are drop targets, and both must apply the
    // same rule.
    const std::pair<QWidget*, const char*> places[]{{w.FileList()->viewport(), "file list"}, {&w, "window"}};
    // Runs the converting pass first and then the idle one, with the same file data each time.
    for (const bool converting : {true, false}) {
        w.SetConverting(converting);
        dropped.clear();
        for (const auto& [target, name] : places) {
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            EXPECT_EQ(drop.isAccepted(), !converting) << name << (converting ? " while converting" : "");
        }
        // PathsDropped fires once per accepted drop: none while converting, and one per target
        // afterwards.
        EXPECT_EQ(dropped.size(), converting ? 0 : 2);
    }
    // The accepted drops start background adding, and the test ends only after the adder has
    // handled them and is no longer busy.
    ASSERT_TRUE(WaitUntil([&] { return idle.size() >= 1 && !app->Adder().IsBusy(); }));
}

TEST_F(WindowTest, ColumnLayoutComesBackFromTheSettingsFile)
{
    WriteSettings({});
    const int fileName = static_cast<int>(TFileColumn::colFileName);
    const int directory = static_cast<int>(TFileColumn::colDirectory);
    const int size = static_cast<int>(TFileColumn::colSize);
    {
        auto app = Start();
        app->Window().show();
        QHeaderView* header = app->Window().FileList()->horizontalHeader();
        // Three changes to check after the restart: a 321-pixel file-name column, a hidden
        // directory column, and the size column moved to visual position 1.
        header->resizeSection(fileName, 321);
        header->setSectionHidden(directory, true);
        // moveSection takes visual indexes, so the size column's logical index is mapped to its
        // visual one first.
        header->moveSection(header->visualIndex(size), 1);
        app->Window().close();
    }
    QFile ini(Path("Vorcasta.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("colSize=1,"))) << text.toStdString();
    // The pattern accepts any two numbers before the final 0 of the hidden directory column.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("colDirectory=\\d+,\\d+,0"))));

    auto app = Start();
    QHeaderView* header = app->Window().FileList()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(fileName), 321);
    EXPECT_TRUE(header->isSectionHidden(directory));
    EXPECT_EQ(header->visualIndex(size), 1);
    // The status column is hidden after the restart even though this test never touched it.
    EXPECT_TRUE(header->isSectionHidden(static_cast<int>(TFileColumn::colStatusInt)));
}

TEST_F(WindowTest, CaptionsComeFromThePolishLanguageFile)
{
    // Writes the ini by hand with only the language key, not through WriteSettings.
    QFile f(Path("Vorcasta.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MAIN]\r\nLanguageIni=Polish.ini\r\n");
    f.close();
    auto app = Start();
    MainWindow& w = app->Window();
    EXPECT_EQ(Action(*app, "actConvert")->text(), QStringLiteral("Konwertuj zaznaczone pliki..."));
    EXPECT_EQ(Action(*app, "actAddFiles")->text(), QStringLiteral("Dodaj pliki do listy..."));
    EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("mnuFile"))->title(), QStringLiteral("Plik"));
    EXPECT_EQ(w.findChild<CollapsiblePanel*>(QStringLiteral("fpOutput"))->title(), QStringLiteral("Wyjście"));
    // Trimmed because the header caption may carry padding around the text.
    EXPECT_EQ(app->Model()
                  .headerData(static_cast<int>(TFileColumn::colFileName), Qt::Horizontal)
                  .toString()
                  .trimmed(),
              QStringLiteral("Plik"));
    // The longer Polish column names fit the columns they start with.
    const QHeaderView* header = w.FileList()->horizontalHeader();
    // Loops over every logical column and skips hidden ones. Each visible column must be at least
    // as wide as its caption measured in the header's font.
    for (int c = 0; c < kFileColumnCount; ++c) {
        const QString caption = app->Model().headerData(c, Qt::Horizontal).toString();
        if (!header->isSectionHidden(c))
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption))
                << caption.toStdString();
    }
}

} // namespace
