// The file properties window over the real tools: it opens from its command and its key, shows the
// selected row's values as ffprobe reports them, follows the selection, switches audio streams,
// copies and saves the report, says what a damaged file did not give, and keeps its texts whole.
#include "windows/FileInfoWindow.h"
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "common/Conversion.h"
#include "gui/FileAddController.h"
#include "gui/FileInfoController.h"
#include "windows/FileListView.h"
#include "windows/ListFileEditWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {

// Runs ffprobe for the audio streams only and returns the "streams" array of its JSON report, so
// the expected values come from the tool and not from the window's own code. If ffprobe is not
// found, fails or gives unreadable output within the 30 seconds, the parse yields an empty array,
// which the caller's size check then catches.
QJsonArray ProbedAudio(const QString& file)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
            {"-v", "error", "-select_streams", "a", "-show_streams", "-of", "json", file});
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()["streams"].toArray();
}

// Each test starts its own program in the ProgramFolder fixture's folder, with the settings
// written before Start so the program reads them at launch.
class FileInfoWindowTest : public ProgramFolder
{
  protected:
    /// The program with these media files added (copied into the folder under the given names).
    std::unique_ptr<DesktopApp> StartWith(const QList<std::pair<QString, QString>>& files,
                                          const QByteArray& language = "English.ini")
    {
        QStringList names;
        // Each pair is a source file and the name its copy takes in the folder, which lets tests
        // use names with spaces such as "two tracks.mp4".
        for (const auto& [source, name] : files) {
            EXPECT_TRUE(QFile::copy(source, Path(name)));
            names << Path(name);
        }
        WriteSettings("AcceptAllMediaFiles=1\r\n", language);
        auto app = Start();
        // The spy is attached before AddFiles so an Idle emitted while adding is not missed; the
        // row count then confirms that each copied file became one row.
        QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
        app->Adder().AddFiles(names);
        EXPECT_TRUE(idle.wait(kWaitMs));
        EXPECT_EQ(app->Model().RowCount(), names.size());
        app->Window().show();
        return app;
    }

    static void SelectRow(DesktopApp& app, int row)
    {
        FileListView* list = app.Window().FileList();
        // Both the selection and the current index move to the row, so code that reads either one
        // sees the same file.
        list->selectRow(row);
        list->setCurrentIndex(list->model()->index(row, 0));
        // The enabling rules follow a selection change once the events of the moment are through.
        app.Window().UpdateActions();
    }
};

TEST_F(FileInfoWindowTest, OpensFromItsCommandAndKeyAndFollowsTheSelection)
{
    const MediaFixtures& media = MediaFixtures::Get();
    auto app = StartWith({{media.mp4TwoAudio, "two tracks.mp4"}, {media.wav, "tone.wav"}});
    MainWindow& main = app->Window();
    FileInfoWindow* window = main.FileInfo();
    // Attached before the command opens the window, so the first Filled of the opening reading is
    // caught.
    QSignalSpy filled(window, &FileInfoWindow::Filled);
    SelectRow(*app, 0);
    QAction* command = Action(*app, "actShowHideFileInfo");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_TRUE(window->isVisible());
    // The window has the main window as parent yet is a top-level window of its own.
    EXPECT_EQ(window->parentWidget(), &main);
    EXPECT_TRUE(window->isWindow());
    ASSERT_TRUE(filled.wait(kWaitMs));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("File properties"));

    // The values agree with ffprobe's view of the file.
    const QJsonArray audio = ProbedAudio(Path("two tracks.mp4"));
    // Two audio streams are needed for the selector checks below to mean anything.
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(window->Value("lblFileName"), QStringLiteral("two tracks.mp4"));
    EXPECT_EQ(window->Value("lblDirectory"), QDir::toNativeSeparators(m_dir.path()));
    EXPECT_EQ(window->Value("lblNumberOfAudioStreams"), QStringLiteral("2"));
    auto* selector = window->findChild<QComboBox*>(QStringLiteral("cbAudioStreamNo"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isEnabled());
    EXPECT_EQ(selector->count(), 2);
    // Compares the labels for audio stream n (1-based, as the selector counts) with ffprobe's
    // entry n-1; spaces are stripped from the rate label, so a separator inside the number or
    // before the unit does not matter, e.g. "22 050 Hz" compares as "22050Hz".
    const auto expectStream = [&](int n) {
        const QJsonObject probed = audio[n - 1].toObject();
        EXPECT_EQ(window->Value("lblChannels"), QString::number(probed["channels"].toInt())) << n;
        const QString rate = probed["sample_rate"].toString();
        EXPECT_EQ(window->Value("lblSamplingRate").remove(' '), rate + "Hz") << n;
        EXPECT_EQ(window->Value("lblAudioStreamIndex"), QString::number(probed["index"].toInt())) << n;
    };
    expectStream(1);
    // The labels are checked with no wait after the switch, so switching streams must update them
    // at once from the data already read.
    selector->setCurrentIndex(1);
    expectStream(2);
    EXPECT_FALSE(window->findChild<QPlainTextEdit*>(QStringLiteral("meMediaInfo"))->toPlainText().isEmpty());
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("ngDetails"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The file holds three streams in all, one more than its audio count, and the "ng" tree lists
    // each of them.
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("STREAMS (3)"));
    auto* streams = window->findChild<QTreeWidget*>(QStringLiteral("ng"));
    EXPECT_EQ(streams->topLevelItemCount(), 3);
    EXPECT_TRUE(streams->topLevelItem(0)->text(0).startsWith(QStringLiteral("Stream #0:0")));

    // Another row: the window reads that file; one audio stream leaves the selector off.
    SelectRow(*app, 1);
    // With the window open, a new selection starts a new reading; the wait ends at its Filled.
    ASSERT_TRUE(filled.wait(kWaitMs));
    EXPECT_EQ(window->Value("lblFileName"), QStringLiteral("tone.wav"));
    EXPECT_EQ(selector->count(), 1);
    // A single audio stream leaves one entry and nothing to choose, so the selector is off.
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_EQ(window->Value("lblBitsPerSample"), QStringLiteral("16"));

    // The command closes it, and so does its key (from either window).
    command->trigger();
    EXPECT_FALSE(window->isVisible());
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // A key click only reaches the window's shortcut once that window is active, hence the wait
    // for activation before each key.
    QTest::keyClick(&main, Qt::Key_F10);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(filled.wait(kWaitMs));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// A row chosen while the previous one is still being read wins: the older reading is dropped.
TEST_F(FileInfoWindowTest, ANewerSelectionReplacesTheReadingInProgress)
{
    const MediaFixtures& media = MediaFixtures::Get();
    auto app = StartWith({{media.mp4TwoAudio, "first.mp4"}, {media.wav, "second.wav"}});
    FileInfoWindow* window = app->Window().FileInfo();
    QSignalSpy filled(window, &FileInfoWindow::Filled);
    SelectRow(*app, 0);
    Action(*app, "actShowHideFileInfo")->trigger();
    // Row 1 is selected with no wait after opening, so it lands while row 0 is still being read;
    // the name changes at once, and a single Filled after the reader goes idle shows the older
    // reading was dropped rather than shown and overwritten.
    SelectRow(*app, 1);
    EXPECT_EQ(window->FileName(), Path("second.wav"));
    ASSERT_TRUE(WaitUntil([&] { return !app->FileInfoReader().IsBusy(); }));
    ASSERT_EQ(filled.size(), 1);
    EXPECT_EQ(window->Value("lblFileName"), QStringLiteral("second.wav"));
}

TEST_F(FileInfoWindowTest, CopiesAndSavesTheReport)
{
    const MediaFixtures& media = MediaFixtures::Get();
    auto app = StartWith({{media.mp4TwoAudio, "movie.mp4"}});
    FileInfoWindow* window = app->Window().FileInfo();
    QSignalSpy filled(window, &FileInfoWindow::Filled);
    // ReportDone follows both copying and saving; for a save its first argument is the path
    // written.
    QSignalSpy done(window, &FileInfoWindow::ReportDone);
    SelectRow(*app, 0);
    Action(*app, "actShowHideFileInfo")->trigger();
    ASSERT_TRUE(filled.wait(kWaitMs));

    window->findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
    ASSERT_TRUE(done.wait(kWaitMs));
    const QString copied = QGuiApplication::clipboard()->text();
    // The report starts with the program's name, version and bitness, and its lines end in CRLF.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Vorcasta 1.3  [64-bit] - File information report\r\n")));
    EXPECT_TRUE(
        copied.contains(QStringLiteral("\r\nFile: ") + QDir::toNativeSeparators(Path("movie.mp4")) + "\r\n"));
    // The file's second audio stream gets its own section in the report.
    EXPECT_TRUE(copied.contains(QStringLiteral("\r\nAUDIO STREAM 2\r\n")));

    // Save proposes the file's name with "_info.txt" in its folder.
    QString proposed;
    // Stands in for the save dialog so no modal window blocks the test; the third argument is the
    // name proposed, and the returned path is where the report goes.
    window->SetSaveAsker([&](QWidget*, const QString&, const QString& name, const QString&) {
        proposed = name;
        return Path("report.txt");
    });
    window->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    // The proposal is the file's full name plus "_info.txt" in the same folder: "movie.mp4" gives
    // "movie.mp4_info.txt".
    EXPECT_EQ(proposed, Path("movie.mp4_info.txt"));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.last().first().toString(), Path("report.txt"));
    QFile saved(Path("report.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // Both are fresh readings of the same file: they agree line for line.
    EXPECT_EQ(text, copied + "\r\n");
}

TEST_F(FileInfoWindowTest, ADamagedFileShowsWhatCouldBeReadAndSaysWhatCouldNot)
{
    const MediaFixtures& media = MediaFixtures::Get();
    // garbageFlv yields a file that ffmpeg and ffprobe both fail to read, yet it still gets a row
    // because all media files are accepted.
    auto app = StartWith({{media.garbageFlv, "broken.flv"}});
    FileInfoWindow* window = app->Window().FileInfo();
    QSignalSpy filled(window, &FileInfoWindow::Filled);
    SelectRow(*app, 0);
    Action(*app, "actShowHideFileInfo")->trigger();
    ASSERT_TRUE(filled.wait(kWaitMs));
    EXPECT_EQ(window->Value("lblFileName"), QStringLiteral("broken.flv"));
    // What could be read is shown: the size, as the file system gives it.
    EXPECT_TRUE(window->Value("lblFileSize")
                    .endsWith(QStringLiteral("(%1 bytes)")
                                  .arg(InsertNumSeparators(QFileInfo(media.garbageFlv).size(), QChar(' ')))))
        << window->Value("lblFileSize").toStdString();
    // The problems label names each tool that failed, ffmpeg with its own message and ffprobe,
    // under one lead sentence.
    auto* problems = window->findChild<QLabel*>(QStringLiteral("lblReadProblems"));
    ASSERT_NE(problems, nullptr);
    EXPECT_TRUE(problems->isVisible());
    EXPECT_TRUE(problems->text().startsWith(QStringLiteral("Not everything in this file could be read:")));
    EXPECT_TRUE(
        problems->text().contains(QStringLiteral("ffmpeg: Invalid data found when processing input")));
    EXPECT_TRUE(problems->text().contains(QStringLiteral("ffprobe could not read the file")));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("ngDetails"));
    // Even with nothing read, the details tree keeps both its sections, with a stream count of
    // zero.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("FORMAT"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("STREAMS (0)"));
}

// A language switch re-texts the main window and, through it, both windows of its own.
TEST_F(FileInfoWindowTest, BothWindowsFollowALanguageSwitch)
{
    // No media is added; only the texts of the windows are checked.
    WriteSettings({});
    auto app = Start();
    MainWindow& main = app->Window();
    // The strings are loaded into the session first, and ApplyTexts then pushes them through the
    // main window to the windows it owns.
    ASSERT_TRUE(app->Session().strings.LoadFromFile(Path("lang/Polish.ini")));
    main.ApplyTexts();
    const TAppStrings& polish = app->Session().strings;
    // Makes sure the Polish caption differs from the English one, otherwise the checks below would
    // pass without any switch.
    EXPECT_NE(polish.FileInfo.Caption, QStringLiteral("File properties"));
    EXPECT_EQ(main.FileInfo()->windowTitle(), polish.FileInfo.Caption);
    EXPECT_EQ(main.FileInfo()->findChild<QLabel*>(QStringLiteral("lblDurationDesc"))->text(),
              polish.FileInfo.lblDuration);
    EXPECT_EQ(main.DirList()->windowTitle(), polish.DirectoryList.Caption);
    EXPECT_EQ(main.DirList()->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(),
              polish.DirectoryList.actCancel);
}

// The parameter is the base name of a language file; ".ini" is appended to pick it in the
// settings.
class FileInfoWindowLanguage : public FileInfoWindowTest, public ::testing::WithParamInterface<const char*>
{
};

// No caption is cut at the window's smallest size; the picture is kept in build/screenshots
// (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(FileInfoWindowLanguage, TextsFromTheLanguageFileFitTheWindow)
{
    const QString language = QString::fromLatin1(GetParam());
    const MediaFixtures& media = MediaFixtures::Get();
    auto app = StartWith({{media.mp4TwoAudio, "concert recording.mp4"}}, language.toUtf8() + ".ini");
    FileInfoWindow* window = app->Window().FileInfo();
    QSignalSpy filled(window, &FileInfoWindow::Filled);
    SelectRow(*app, 0);
    Action(*app, "actShowHideFileInfo")->trigger();
    ASSERT_TRUE(filled.wait(kWaitMs));
    EXPECT_EQ(window->windowTitle(), app->Session().strings.FileInfo.Caption);
    // The resize only takes effect in the layout after pending events are processed, so widths are
    // read after processEvents.
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    // A widget narrower than its size hint cuts its text; each button and each label whose object
    // name ends in "Desc" is checked, and the failure names the widget.
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    for (const QLabel* label : window->findChildren<QLabel*>(QRegularExpression(QStringLiteral("Desc$"))))
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    // At its usual size the values of the generated file show whole.
    window->resize(700, 660);
    QCoreApplication::processEvents();
    // These value labels hold the longest texts the generated file gives.
    for (const char* name : {"lblAudioCodec", "lblAudioStreamSize", "lblFormat", "lblFileSize"}) {
        const auto* value = window->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_GE(value->width(), value->sizeHint().width()) << name;
    }
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    // The picture goes to the build directory's screenshots folder as "fileinfo-<language>.png",
    // one per language.
    EXPECT_TRUE(window->grab().save(shots + "/fileinfo-" + language + ".png"));
}

// Each instance is named after its language, e.g.
// "Languages/FileInfoWindowLanguage.TextsFromTheLanguageFileFitTheWindow/Polish".
INSTANTIATE_TEST_SUITE_P(Languages, FileInfoWindowLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
