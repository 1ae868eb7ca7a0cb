// The desktop program started with parameters, as a file manager's "Open with" or a script starts
// it: files of every media type, folders, left-out names, the output folder, the exit code; and the
// window's details that long lists and text boxes bring out.
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "TestRows.h"
#include "filelist/FileColumns.h"
#include "gui/ConversionController.h"
#include "gui/FileAddController.h"
#include "windows/FileListView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

namespace {

class CommandLineTest : public ProgramFolder
{
  protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        // Flash video only: files named are taken all the same.
        WriteSettings("Jobs=1\r\nLeft=0\r\nAcceptAllMediaFiles=0\r\n");
    }

    std::unique_ptr<DesktopApp> StartRecordingQuit(const QStringList& args)
    {
        auto app = Start(args);
        app->SetQuit([this] { ++m_quits; });
        return app;
    }

    static void WaitForAdding(DesktopApp& app)
    {
        if (!app.Adder().IsBusy())
            return;
        QSignalSpy idle(&app.Adder(), &FileAddController::Idle);
        ASSERT_TRUE(idle.wait(kWaitMs));
    }

    int m_quits = 0;
};

} // namespace

// Files named are taken whatever their media type, a folder adds its media files, the names that
// gave nothing get one line, and -outdir= is where the user's own Convert writes.
TEST_F(CommandLineTest, NamedFilesFoldersAndOutputFolder)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QDir().mkpath(Path("media/sub"));
    ASSERT_TRUE(QFile::copy(m.wav, Path("media/sub/deep.wav")));
    std::ofstream(Path("notes.txt").toStdString()) << "not media";
    const QString mp4 = Path("clip.mp4");
    ASSERT_TRUE(QFile::copy(m.mp4TwoAudio, mp4));

    auto app = Start({"-outdir=" + Path("out"), mp4, Path("media"), Path("missing.flv"), Path("notes.txt")});
    app->Window().show();
    WaitForAdding(*app);
    ASSERT_EQ(app->Model().RowCount(), 2);
    EXPECT_EQ(app->Model().Row(0).colFullFileName, mp4);
    EXPECT_EQ(app->Model().Row(1).colFullFileName, Path("media/sub/deep.wav"));
    const QString status = app->Window().findChild<QLabel*>("lblAdding")->text();
    EXPECT_TRUE(status.contains(Path("missing.flv") + " (no such file)")) << status.toStdString();
    EXPECT_TRUE(status.contains(Path("notes.txt") + " (not a media file")) << status.toStdString();

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    ASSERT_TRUE(app->Converter().Convert());
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_GT(QFileInfo(Path("out/clip.mp3")).size(), 0);
    EXPECT_GT(QFileInfo(Path("out/deep.mp3")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Path("clip.mp3")));
}

// A list file named is read as Load file list reads it: every media file with the settings a fresh
// program has; with Flash video only, one line names what was left out for its type.
TEST_F(CommandLineTest, NamedListFileIsLoaded)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString mp4 = Path("clip.mp4");
    ASSERT_TRUE(QFile::copy(m.mp4TwoAudio, mp4));
    const QString lst = Path("saved.lst");
    std::ofstream(lst.toStdString()) << mp4.toStdString() << "\r\n" << m.wav.toStdString() << "\r\n";
    struct Case
    {
        QByteArray keys;
        int rows;
        QString status;
    };
    for (const Case& c :
         {Case{"Jobs=1\r\n", 2, QString()},
          Case{"Jobs=1\r\nAcceptAllMediaFiles=0\r\n", 0,
               QStringLiteral("2 file(s) left out for their type (Options: \"Accept all media "
                              "files\"): clip.mp4, %1")
                   .arg(QFileInfo(m.wav).fileName())}}) {
        WriteSettings(c.keys);
        auto app = Start({lst});
        app->Window().show();
        WaitForAdding(*app);
        EXPECT_EQ(app->Model().RowCount(), c.rows) << c.keys.constData();
        EXPECT_EQ(app->Window().findChild<QLabel*>("lblAdding")->text(), c.status);
    }
}

// -autoconvert -autoclose with nothing to convert ends at once with exit code 2 and says why.
TEST_F(CommandLineTest, UnattendedRunWithoutFilesEnds)
{
    auto app = StartRecordingQuit({"-autoconvert", "-autoclose", Path("missing.flv")});
    QTRY_VERIFY_WITH_TIMEOUT(app->Ended(), kWaitMs);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(app->ExitCode(), 2);
}

// A failed row makes the exit code 1, also when -silent=2 shows no error window.
TEST_F(CommandLineTest, UnattendedRunWithAFailureExitsWithOne)
{
    const MediaFixtures& m = MediaFixtures::Get();
    auto app = StartRecordingQuit(
        {"-autoconvert", "-autoclose", "-silent=2", "-outdir=" + Path("out"), m.wav, m.garbageFlv});
    QTRY_VERIFY_WITH_TIMEOUT(app->Ended(), kWaitMs);
    EXPECT_GT(QFileInfo(Path("out/tone.mp3")).size(), 0);
    EXPECT_EQ(app->ExitCode(), 1);

    auto clean = StartRecordingQuit({"-autoconvert", "-autoclose", "-outdir=" + Path("out2"), m.wav});
    QTRY_VERIFY_WITH_TIMEOUT(clean->Ended(), kWaitMs);
    EXPECT_EQ(clean->ExitCode(), 0);
}

// Row numbers of a long list are never cut: the number column fits the widest.
TEST_F(CommandLineTest, NumberColumnFitsTheWidestRowNumber)
{
    auto app = Start();
    app->Window().show();
    std::vector<TFileRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(RowFor(QStringLiteral("/m/f%1.flv").arg(i)));
    app->Model().AppendRows(rows);
    app->Model().RenumNg();
    FileListView* list = app->Window().FileList();
    QFont bold = list->font();
    bold.setBold(true);
    const int column = static_cast<int>(TFileColumn::colNo);
    const QString shown = app->Model().index(9999, column).data().toString();
    ASSERT_TRUE(shown.contains("000")) << shown.toStdString();
    EXPECT_GT(list->horizontalHeader()->sectionSize(column), QFontMetrics(bold).horizontalAdvance(shown));
}

// Ctrl+E converts while a text box has the focus (a text box would take it as "end of line").
TEST_F(CommandLineTest, ConvertShortcutWorksFromATextBox)
{
    auto app = Start({"-outdir=" + Path("out")});
    MainWindow& w = app->Window();
    app->Model().AppendRows({RowFor(MediaFixtures::Get().wav)});
    w.show();
    w.UpdateActions();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* box = w.findChild<QComboBox*>("cbOutDir");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    box->lineEdit()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return box->lineEdit()->hasFocus(); }, 5000));
    QSignalSpy triggered(Action(*app, "actConvert"), &QAction::triggered);
    QTest::keyClick(box->lineEdit(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(triggered.size(), 1);
}
