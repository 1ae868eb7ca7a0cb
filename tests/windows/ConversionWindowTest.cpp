// Converting from the window: files converted end to end with the progress window following,
// Abort from the progress window, the error log window after a damaged file, a close while
// converting, the time left, and the unattended run that ends the program.
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "common/ProcessTools.h"
#include "common/SystemActions.h"
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"
#include "gui/DesktopApp.h"
#include "gui/FileAddController.h"
#include "job/JobLine.h"
#include "lang/AppStrings.h"
#include "run/ErrorLog.h"
#include "windows/ErrorLogWindow.h"
#include "windows/MainWindow.h"
#include "windows/ProgressWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Powering off is recorded, never done.
struct RecordingSystem : ISystemActions
{
    // ShutdownWindows only counts the call and reports success; the shortcut calls claim the
    // shortcut exists and create nothing.
    bool ShutdownWindows() override
    {
        ++powerOffs;
        return true;
    }
    bool ShortcutExists(const QString&, const QString&) override { return true; }
    void CreateShortcut(const QString&, const QString&, const QString&, const QString&) override {}
    int powerOffs = 0;
};

/// A program folder of its own (language files, settings file) and a folder for the outputs.
class ConversionWindowTest : public ProgramFolder
{
  protected:
    // One job at a time keeps the rows' order fixed, and every media type is accepted so WAV and
    // FLAC inputs are listed.
    void SetUp() override
    {
        ProgramFolder::SetUp();
        QDir().mkpath(Path("out"));
        WriteSettings("Jobs=1\r\nAcceptAllMediaFiles=1\r\n");
    }

    // Returns an empty array when the file cannot be opened; the tests compare it before and after
    // a run to tell whether the program saved its settings.
    QByteArray SettingsText() const
    {
        QFile ini(m_dir.filePath("Vorcasta.ini"));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }

    // The English locale fixes the texts the tests compare, the recorder replaces the real
    // power-off, and quitting is only counted. The output folder is set after construction, so
    // every run started later writes into out/.
    std::unique_ptr<DesktopApp> Start(const QStringList& args = {})
    {
        StartUpEnv env;
        env.appDir = m_dir.path();
        env.args = args;
        env.systemLocale = QLocale(QLocale::English);
        auto app = std::make_unique<DesktopApp>(env, &m_system);
        app->SetQuit([this] { ++m_quits; });
        // Every output goes into out/.
        app->Session().settings.output.outDirMode = 4;
        app->Session().settings.output.outDir = Path("out");
        app->Window().show();
        return app;
    }

    /// Adds the files through the background adder and waits until they are listed.
    static void AddFiles(DesktopApp& app, const QStringList& files)
    {
        // The spy exists before AddFiles, so an Idle sent early is not missed; the row count check
        // expects one row per file.
        QSignalSpy idle(&app.Adder(), &FileAddController::Idle);
        app.Adder().AddFiles(files);
        ASSERT_TRUE(idle.wait(kWaitMs));
        ASSERT_EQ(app.Model().RowCount(), files.size());
    }

    /// An encoder in place of ffmpeg: the real one, except that an input whose name holds
    /// "slow" reports one progress line and then ignores "q" for a minute, and one whose name
    /// holds "late" starts two seconds late.
    QString StandInEncoder()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        const QString path = Path("stand-in-ffmpeg");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Only calls whose first argument is -y are matched, by the whole argument list. For
        // "slow-row" the script prints one progress line and then exec's sleep, so the sleeping
        // process is the encoder and never reads "q". For "late-row" it prints the line, waits two
        // seconds, and then runs the real encoder.
        script.write("#!/bin/sh\n"
                     "if [ \"$1\" = -y ]; then\n"
                     "  case \"$*\" in\n"
                     "    *slow-row*) echo 'size=       1kB time=00:00:01.00 bitrate= 1.0kbits/s speed=1x'; "
                     "exec sleep 60 ;;\n"
                     "    *late-row*) echo 'size=       1kB time=00:00:01.00 bitrate= 1.0kbits/s speed=1x'; "
                     "sleep 2 ;;\n"
                     "  esac\n"
                     "fi\n"
                     "exec '" +
                     ffmpeg.toUtf8() + "' \"$@\"\n");
        script.close();
        // Owner-only read, write and execute, enough for the program to run it.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString CopyMedia(const QString& from, const QString& name)
    {
        QDir().mkpath(Path("media"));
        const QString to = Path("media/" + name);
        EXPECT_TRUE(QFile::copy(from, to));
        return to;
    }

    // A missing widget fails the test with its name but still returns nullptr, so callers assert
    // before they use it.
    template <typename T> static T* Child(QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    RecordingSystem m_system;
    int m_quits = 0;
};

TEST_F(ConversionWindowTest, ConvertsThreeFilesAndTheProgressWindowShowsTheEnd)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    AddFiles(*app, {media.flvMp3, media.flvAac, media.wav});
    app->Session().encoder.afterConversion = acCloseWindows;
    // Marked so that the checks after the run see a successful conversion clear each row's status.
    for (int row = 0; row < 3; ++row)
        app->Model().SetStatus(row, QStringLiteral("before"));

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    QAction* convert = app->Window().Actions().ByName(QStringLiteral("actConvert"));
    ASSERT_TRUE(convert->isEnabled());
    convert->trigger();
    // Disabled at once, before the worker's own report.
    EXPECT_FALSE(convert->isEnabled());
    EXPECT_FALSE(app->Window().Actions().ByName(QStringLiteral("actAddFiles"))->isEnabled());
    ASSERT_TRUE(finished.wait(kWaitMs));
    // Finished's first argument equals the three rows; its second is 0 in this run, where every
    // file converts.
    EXPECT_EQ(finished.first().at(0).toInt(), 3);
    EXPECT_EQ(finished.first().at(1).toInt(), 0);

    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(app->Model().Row(row).colStatus, QString()) << row;
    // Sorted by name, so the list is fixed; each output is the input's base name with ".mp3".
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files, QDir::Name),
              (QStringList{"flv_aac.mp3", "flv_mp3.mp3", "tone.mp3"}));
    EXPECT_TRUE(convert->isEnabled());
    EXPECT_EQ(app->Window().windowTitle(), QStringLiteral("Vorcasta 1.3  [64-bit]"));

    ProgressWindow& progress = app->Progress();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Conversion"));
    // The window keeps the last file's state: a full bar, Abort turned to Close, the WAV fixture's
    // input and output, and a time label that ends with its length, 00:00:03.
    EXPECT_EQ(Child<QProgressBar>(progress, "pbFile")->value(), 100);
    EXPECT_EQ(Child<QPushButton>(progress, "btnAbort")->text(), QStringLiteral("Close"));
    EXPECT_EQ(Child<QLabel>(progress, "lblInputFile")->text(), media.wav);
    EXPECT_EQ(Child<QLabel>(progress, "lblOutputFile")->text(), Path("out/tone.mp3"));
    EXPECT_TRUE(Child<QLabel>(progress, "lblTime")->text().endsWith(QStringLiteral(" / 00:00:03")));
    EXPECT_EQ(Child<QLabel>(progress, "lblInputFileDesc")->text(), QStringLiteral("Input file:"));
    // "Close after conversion" is checked unless the settings file says otherwise.
    EXPECT_FALSE(progress.isVisible());

    // "Close Windows": powered off (recorded here), then the program closes with its settings.
    EXPECT_EQ(m_system.powerOffs, 1);
    EXPECT_TRUE(app->Ended());
    // A [PROGRESS] section proves that this ending saved the settings; the unattended run and the
    // close during a conversion leave the file unchanged.
    EXPECT_TRUE(SettingsText().contains("[PROGRESS]"));
}

// Save BAT file only writes a script: the progress window keeps what the last real run showed.
TEST_F(ConversionWindowTest, SavingAScriptLeavesTheProgressWindowAsItWas)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    AddFiles(*app, {media.wav});
    ProgressWindow& progress = app->Progress();
    // A snapshot of everything the progress window shows, its visibility included.
    const auto state = [&] {
        return QStringList{progress.windowTitle(),
                           QString::number(Child<QProgressBar>(progress, "pbFile")->value()),
                           Child<QPushButton>(progress, "btnAbort")->text(),
                           Child<QLabel>(progress, "lblStatus")->text(),
                           Child<QLabel>(progress, "lblInputFile")->text(),
                           Child<QLabel>(progress, "lblOutputFile")->text(),
                           Child<QLabel>(progress, "lblTime")->text(),
                           QString::number(progress.isVisible())};
    };
    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    // Once before any conversion and once after a real one; saving a script must leave the
    // snapshot equal in both passes.
    for (const bool realRunFirst : {false, true}) {
        SCOPED_TRACE(realRunFirst ? "after a conversion" : "before any conversion");
        if (realRunFirst) {
            app->Converter().Convert();
            ASSERT_TRUE(finished.wait(kWaitMs));
        }
        const QStringList before = state();
        const QString script = Path(realRunFirst ? "second.sh" : "first.sh");
        // Saving a script also sends Finished, so the same spy waits for it; wait() only returns
        // on a new emission.
        ASSERT_TRUE(app->Converter().SaveBat(script));
        ASSERT_TRUE(finished.wait(kWaitMs));
        EXPECT_TRUE(QFileInfo(script).size() > 0);
        EXPECT_EQ(state(), before);
    }
}

// Save job for several machines: one line per checked row, each naming its output, claimed at once.
TEST_F(ConversionWindowTest, SavingAJobWritesALinePerRowWithItsClaimedOutput)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    // The space and the quotes in the names test that each job line still parses back.
    AddFiles(*app, {CopyMedia(media.wav, "job one.wav"), CopyMedia(media.flvMp3, "job 'two'.flv")});
    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    const QString jobs = Path("machines.jobs");
    ASSERT_TRUE(app->Converter().SaveJobs(jobs));
    ASSERT_TRUE(finished.wait(kWaitMs));
    QFile file(jobs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty parts are skipped, so a trailing newline does not count as a line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QChar('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    QStringList outputs;
    for (const QString& line : lines) {
        const std::optional<TJobRow> row = JobRowFromLine(line);
        ASSERT_TRUE(row.has_value()) << line.toStdString();
        // Each line carries the number of rows in the job: 2 here.
        EXPECT_EQ(row->count, 2);
        // Claimed on disk: no other run, and no host of the job, takes the name.
        EXPECT_TRUE(QFileInfo::exists(row->output)) << row->output.toStdString();
        outputs << row->output;
    }
    EXPECT_NE(outputs[0], outputs[1]);
}

// Add folder with the folder tree kept: equal names three levels deep each keep their own folder.
TEST_F(ConversionWindowTest, AddedFolderConvertsIntoTheSameTreeWhenTheTreeIsKept)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    // The root, one level down and two levels down, each holding a file with the same name.
    const QStringList subs{"", "live/", "live/encore/"};
    for (const QString& sub : subs) {
        ASSERT_TRUE(QDir().mkpath(Path("tree/" + sub)));
        ASSERT_TRUE(QFile::copy(media.wav, Path("tree/" + sub + "take.wav")));
    }
    auto app = Start();
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
    app->Adder().AddFolder(Path("tree"));
    ASSERT_TRUE(idle.wait(kWaitMs));
    ASSERT_EQ(app->Model().RowCount(), 3);

    auto* keep = Child<QCheckBox>(app->Window(), "chKeepFolderTree");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QStringLiteral("Keep the folder tree"));
    // Enabled because Start chose a custom output folder.
    EXPECT_TRUE(keep->isEnabled()); // a custom output folder
    keep->setChecked(true);
    EXPECT_TRUE(app->Session().settings.output.keepFolderTree);

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    app->Window().Actions().ByName(QStringLiteral("actConvert"))->trigger();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.first().at(1).toInt(), 0);
    for (const QString& sub : subs)
        EXPECT_GT(QFileInfo(Path("out/" + sub + "take.mp3")).size(), 0) << sub.toStdString();
    // Only the root's output lies directly in out/; the other two are in their own subfolders,
    // which QDir::Files leaves out.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList({"take.mp3"}));
}

// The Output panel's name pattern: the folders come from the tags, so keeping the tree has no say.
TEST_F(ConversionWindowTest, NamesFromTagsBoxNamesTheOutputs)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    AddFiles(*app, {media.mp3Tagged, media.wav});
    auto* pattern = Child<QLineEdit>(app->Window(), "edNamePattern");
    auto* keep = Child<QCheckBox>(app->Window(), "chKeepFolderTree");
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isEnabled());
    // The slashes in the pattern make folders; the events are processed so the setting and the
    // box's state follow the edit.
    pattern->setText(QStringLiteral("%artist%/%album%/%track% %title%"));
    QApplication::processEvents();
    EXPECT_EQ(app->Session().settings.output.namePattern, QStringLiteral("%artist%/%album%/%track% %title%"));
    // With a name pattern, the folders come from the tags, so keeping the tree is turned off.
    EXPECT_FALSE(keep->isEnabled());

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    app->Window().Actions().ByName(QStringLiteral("actConvert"))->trigger();
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The WAV file, which has no tags, falls back to "Unknown" folders, track 00 and its own base
    // name as the title.
    EXPECT_GT(QFileInfo(Path("out/Test Artist/Fixtures/03 Tone.mp3")).size(), 0);
    const QString wavName = QFileInfo(media.wav).completeBaseName();
    EXPECT_GT(QFileInfo(Path("out/Unknown/Unknown/00 " + wavName + ".mp3")).size(), 0);
}

TEST_F(ConversionWindowTest, AbortInTheSecondOfThreeRowsStopsThere)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    app->Session().params.ffmpeg = StandInEncoder();
    const QStringList files{CopyMedia(media.wav, "first.wav"), CopyMedia(media.wav, "slow-row.wav"),
                            CopyMedia(media.wav, "third.wav")};
    AddFiles(*app, files);
    // "Close application" is chosen to show that an abort skips it: Ended stays false below.
    app->Session().encoder.afterConversion = acCloseApplication;
    // The third row never starts, so its status must stay "before".
    app->Model().SetStatus(2, QStringLiteral("before"));

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    ASSERT_TRUE(app->Converter().Convert());
    ProgressWindow& progress = app->Progress();
    auto* size = Child<QLabel>(progress, "lblSize");
    auto* input = Child<QLabel>(progress, "lblInputFile");
    // The slow row's encoder has reported: it runs and ignores the gentle stop.
    QTRY_VERIFY_WITH_TIMEOUT(input->text() == files[1] && !size->text().isEmpty(), kWaitMs);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(Child<QPushButton>(progress, "btnAbort")->text(), QStringLiteral("Abort"));
    Child<QPushButton>(progress, "btnAbort")->click();
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The third argument of Finished reports the abort.
    EXPECT_TRUE(finished.first().at(2).toBool());

    EXPECT_EQ(app->Model().Row(0).colStatus, QString());
    EXPECT_EQ(app->Model().Row(1).colStatus, QStringLiteral("Aborted"));
    EXPECT_EQ(app->Model().Row(2).colStatus, QStringLiteral("before"));
    // The aborted row leaves no output in out/, and the third row was never converted.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList{"first.mp3"});
    // The sleeping encoder must be gone, not left behind as an orphan.
    EXPECT_TRUE(ChildProcessIds(QCoreApplication::applicationPid()).isEmpty());
    // No after-conversion action after an abort; the forced end shows no error window.
    EXPECT_FALSE(app->Ended());
    EXPECT_FALSE(app->Errors().isVisible());
    EXPECT_TRUE(app->Window().Actions().ByName(QStringLiteral("actConvert"))->isEnabled());
}

TEST_F(ConversionWindowTest, TheTimeLeftGoesFromADashToATimeWhileAFileConverts)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    // Ten minutes of sound: long enough to be encoded for a while on any machine.
    const QString longFile = Path("long.flac");
    QString error;
    ASSERT_TRUE(RunFfmpegForTest({"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=600",
                                  "-ac", "2", "-c:a", "flac", longFile},
                                 &error))
        << error.toStdString();
    auto app = Start();
    AddFiles(*app, {longFile, media.wav});

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    ASSERT_TRUE(app->Converter().Convert());
    ProgressWindow& progress = app->Progress();
    auto* left = Child<QLabel>(progress, "lblTimeLeft");
    EXPECT_EQ(Child<QLabel>(progress, "lblTimeLeftDesc")->text(), QStringLiteral("Time left:"));
    // An em dash stands for each time that is not known yet, before the first estimate.
    const QString unknown = QStringLiteral("This file: \u2014     All files: \u2014");
    QTRY_VERIFY_WITH_TIMEOUT(left->text() == unknown, kWaitMs);
    const QRegularExpression known(QStringLiteral("^This file: (\\d\\d):(\\d\\d):(\\d\\d)     "
                                                  "All files: \\d\\d:\\d\\d:\\d\\d$"));
    QTRY_VERIFY_WITH_TIMEOUT(known.match(left->text()).hasMatch(), kWaitMs);
    const QRegularExpressionMatch time = known.match(left->text());
    // Hours, minutes and seconds added up; for example 00:01:30 gives 3600·0 + 60·1 + 30 = 90.
    const int seconds =
        time.captured(1).toInt() * 3600 + time.captured(2).toInt() * 60 + time.captured(3).toInt();
    EXPECT_GT(seconds, 0);
    // Encoding runs faster than real time, so less than the file's 600 seconds remain.
    EXPECT_LT(seconds, 600); // faster than playing it
    EXPECT_TRUE(app->Converter().IsConverting());

    // Aborted so the test does not wait for the whole long file.
    Child<QPushButton>(progress, "btnAbort")->click();
    ASSERT_TRUE(finished.wait(kWaitMs));
}

TEST_F(ConversionWindowTest, ADamagedFileOpensTheErrorWindowWithItsEntry)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    AddFiles(*app, {media.flvMp3, media.garbageFlv});
    app->Session().encoder.afterConversion = acCloseApplication;
    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    app->Converter().Convert();
    ASSERT_TRUE(finished.wait(kWaitMs));

    ErrorLogWindow& errors = app->Errors();
    EXPECT_TRUE(errors.isVisible());
    EXPECT_FALSE(errors.isModal());
    // The title counts the log's entries.
    EXPECT_EQ(errors.windowTitle(), QStringLiteral("Errors (1)"));
    const QString text = errors.Text();
    // The window's text breaks lines with "\n"; the saved log below uses "\r\n".
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error # 1\n----------\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("File no 2 \"%1\"").arg(media.garbageFlv)))
        << text.toStdString();
    // The row's status names the log entry that holds its error.
    EXPECT_EQ(app->Model().Row(1).colStatus, QStringLiteral("Error (1)"));
    // "Close application" waits for a clean run.
    EXPECT_FALSE(app->Ended());

    const QString saved = Path("errors.log");
    ASSERT_TRUE(errors.SaveLogTo(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Error # 1\r\n----------\r\n"));

    // The same command hides the error window and shows it again.
    QAction* showHide = app->Window().Actions().ByName(QStringLiteral("actShowHideFormErrors"));
    showHide->trigger();
    EXPECT_FALSE(errors.isVisible());
    showHide->trigger();
    EXPECT_TRUE(errors.isVisible());
}

TEST_F(ConversionWindowTest, TheListKeepsEachRowsOutcomeForItsColour)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    AddFiles(*app, {media.flvMp3, media.garbageFlv});
    FileListModel& model = app->Model();
    // The outcome comes from the model's own role as an int and is cast back to the enum.
    const auto outcome = [&](int row) {
        return static_cast<TRowOutcome>(model.index(row, 0).data(FileListModel::kOutcomeRole).toInt());
    };
    EXPECT_EQ(outcome(0), TRowOutcome::NotStarted);
    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    app->Converter().Convert();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(outcome(0), TRowOutcome::Ok);
    EXPECT_EQ(outcome(1), TRowOutcome::Failed);

    // Again: the first output is there now, so the row's file gets a numbered name.
    app->Converter().Convert();
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The renamed row has its own outcome and the status text of the language's OK_Renamed string.
    EXPECT_EQ(outcome(0), TRowOutcome::OkRenamed);
    EXPECT_EQ(model.Row(0).colStatus, app->Session().strings.Main.OK_Renamed);
    EXPECT_EQ(outcome(1), TRowOutcome::Failed);
}

TEST_F(ConversionWindowTest, ClosingTheWindowDuringAConversionEndsTheProgramAfterIt)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    auto app = Start();
    // "late-row" reports one progress line and then waits two seconds, so the conversion is still
    // running when the window closes.
    app->Session().params.ffmpeg = StandInEncoder();
    AddFiles(*app, {CopyMedia(media.wav, "late-row.wav")});
    const QByteArray settingsBefore = SettingsText();

    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    app->Converter().Convert();
    auto* size = Child<QLabel>(app->Progress(), "lblSize");
    QTRY_VERIFY_WITH_TIMEOUT(!size->text().isEmpty(), kWaitMs);
    // Closing only hides the window: the conversion goes on and the program ends when it finishes.
    app->Window().close();
    EXPECT_FALSE(app->Window().isVisible());
    EXPECT_TRUE(app->Converter().IsConverting());
    EXPECT_FALSE(app->Ended());

    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_TRUE(app->Ended());
    // Quit is called once, at the end of the conversion.
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(app->Model().Row(0).colStatus, QString());
    EXPECT_TRUE(QFileInfo(Path("out/late-row.mp3")).size() > 0);
    // Nothing is saved: the program ends as the conversion returns.
    EXPECT_EQ(SettingsText(), settingsBefore);
}

// One unattended run: its name for the test and PrintTo, whether the damaged file is added, an
// extra -silent argument or an empty string for none, and whether a modal error window must
// appear.
struct UnattendedCase
{
    const char* name;
    bool damaged;
    const char* silent;
    bool modalErrorWindow;
};

// gtest prints the case by its name rather than by its bytes.
void PrintTo(const UnattendedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnattendedRun : public ConversionWindowTest, public ::testing::WithParamInterface<UnattendedCase>
{
};

TEST_P(UnattendedRun, ConvertsAndEndsTheProgram)
{
    const UnattendedCase& c = GetParam();
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    const QByteArray settingsBefore = SettingsText();
    QStringList args{"-autoconvert", "-autoclose", "-outdir=" + Path("out"), media.flvMp3, media.wav};
    if (c.damaged)
        args << media.garbageFlv;
    // An empty string adds no argument.
    if (*c.silent)
        args << QString::fromLatin1(c.silent);

    // A modal error window holds the program's end until it is dismissed.
    bool endedWhileModal = true;
    int modalSeen = 0;
    QTimer watch;
    std::unique_ptr<DesktopApp> app;
    // Every 20 ms a modal error log window is counted, the program's Ended state at that moment is
    // noted, and the window is rejected so the run can go on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<ErrorLogWindow*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        ++modalSeen;
        // Starts at true, so the check below holds only if the program was still running while the
        // window was open.
        endedWhileModal = app->Ended();
        modal->reject();
    });
    watch.start(20);
    app = Start(args);

    QTRY_VERIFY_WITH_TIMEOUT(app->Ended(), kWaitMs);
    EXPECT_EQ(modalSeen, c.modalErrorWindow ? 1 : 0);
    if (c.modalErrorWindow)
        EXPECT_FALSE(endedWhileModal);
    EXPECT_FALSE(app->Window().isVisible());
    EXPECT_TRUE(QFileInfo(Path("out/flv_mp3.mp3")).size() > 0);
    EXPECT_TRUE(QFileInfo(Path("out/tone.mp3")).size() > 0);
    // An unattended close leaves the settings file alone.
    EXPECT_EQ(SettingsText(), settingsBefore);
}

// The three cases take their names from UnattendedCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnattendedRun,
    ::testing::Values(UnattendedCase{"clean", false, "", false},
                      UnattendedCase{"failure_shows_the_error_window_modally", true, "", true},
                      UnattendedCase{"silent_two_shows_no_error_window", true, "-silent=2", false}),
    [](const ::testing::TestParamInfo<UnattendedCase>& info) { return std::string(info.param.name); });

// A ProgressWindow alone, fed with progress values and no conversion.
TEST(ProgressWindowJobs, SeveralRunningFilesGetALineEachAndTheLabelsShowTheWholeRun)
{
    ProgressWindow window;
    window.ApplyTexts(TAppStrings());
    window.StartRun();
    window.ShowBar(40);
    // With one running file no job lines appear and the bar shows 40.
    TJobsProgress one{10, 0, 4, {{0, 1, "/m/a.flv", 40, "5x"}}};
    window.ShowJobs(one, "Converting file:", "Complete:");
    EXPECT_EQ(window.JobLineCount(), 0);
    EXPECT_EQ(window.findChild<QProgressBar*>("pbFile")->value(), 40);

    // Two running files give one line each. 61.2 seconds left shows as 00:01:02, rounded up to 62;
    // a missing time shows an em dash; the run's 95 seconds shows as 00:01:35.
    TJobsProgress two{
        35, 1, 4, {{1, 2, "/m/b.flv", 50, "7.5x", 61.2}, {2, 3, "/m/c & d.flv", 20, "3x", std::nullopt}}, 95};
    window.ShowJobs(two, "Converting file:", "Complete:");
    EXPECT_EQ(window.JobLineCount(), 2);
    EXPECT_EQ(window.findChild<QProgressBar*>("pbFile")->value(), 35);
    EXPECT_EQ(window.findChild<QLabel*>("lblStatus")->text(),
              QStringLiteral("Converting file: 3 / 4  ::::  Complete: 35 %"));
    QStringList names;
    // findChildren returns the labels in creation order, so each list follows the order of the
    // jobs.
    for (QLabel* label : window.findChildren<QLabel*>("lblJobFile"))
        names << label->text();
    EXPECT_EQ(names, (QStringList{"b.flv", "c & d.flv"}));
    QStringList speeds;
    for (QLabel* label : window.findChildren<QLabel*>("lblJobSpeed"))
        speeds << label->text();
    EXPECT_EQ(speeds, (QStringList{"7.5x", "3x"}));
    QStringList lefts;
    for (QLabel* label : window.findChildren<QLabel*>("lblJobTimeLeft"))
        lefts << label->text();
    EXPECT_EQ(lefts, (QStringList{"00:01:02", "\u2014"}));
    EXPECT_EQ(window.findChild<QLabel*>("lblTimeLeft")->text(), QStringLiteral("All files: 00:01:35"));
    // Each line's percentage stands beside its bar, none is drawn on the fill.
    QStringList percents;
    for (QLabel* label : window.findChildren<QLabel*>("lblJobPercent"))
        percents << label->text();
    EXPECT_EQ(percents, (QStringList{"50 %", "20 %"}));
    for (QProgressBar* bar : window.findChildren<QProgressBar*>("pbJob"))
        EXPECT_FALSE(bar->isTextVisible());
    // The rows of one file's readings make no sense for two: they go, the status and time left stay.
    const char* single[] = {"lblInputFile", "lblOutputFile", "lblTime", "lblSize", "lblBitrate", "lblSpeed"};
    for (const char* name : single)
        EXPECT_TRUE(window.findChild<QLabel*>(name)->isHidden()) << name;
    for (const char* name : {"lblStatus", "lblTimeLeft"})
        EXPECT_FALSE(window.findChild<QLabel*>(name)->isHidden()) << name;
    // One file's own readings no longer move the labels that speak for the whole run.
    window.ShowBar(100);
    EXPECT_EQ(window.findChild<QProgressBar*>("pbFile")->value(), 35);
    // Another language during the run: what the run shows is said in its words at once.
    TAppStrings other;
    other.Progress.TimeLeftAll = QStringLiteral("Wszystkie pliki:");
    other.Progress.ConvertingFile = QStringLiteral("Konwertowanie pliku:");
    window.ApplyTexts(other);
    EXPECT_EQ(window.findChild<QLabel*>("lblTimeLeft")->text(), QStringLiteral("Wszystkie pliki: 00:01:35"));
    EXPECT_TRUE(
        window.findChild<QLabel*>("lblStatus")->text().startsWith(QStringLiteral("Konwertowanie pliku: 3")));

    // A new run removes the job lines and shows the single-file labels again.
    window.StartRun();
    EXPECT_EQ(window.JobLineCount(), 0);
    for (const char* name : single)
        EXPECT_FALSE(window.findChild<QLabel*>(name)->isHidden()) << name;
}

} // namespace
