// The Options window in the running program: each control acts on the live file list or the
// parameters at once, the values come back after a restart, F12 and Esc close it, the desktop
// launcher is written once, and the styles are listed.
#include "ProgramFolder.h"

#include "MediaFixtures.h"
#include "gui/FileAddController.h"
#include "windows/FileListFooter.h"
#include "windows/FileListView.h"
#include "windows/OptionsWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

// Sets an environment variable for as long as it lives.
class ScopedEnv
{
  public:
    // Opens the Options window in a started program and checks that each control acts at once on
    // the file list view or on the session parameters, and that the values come back after a
    // restart. It also covers how the window closes, the style list built from a styles folder,
    // the desktop launcher, and, in a parameterised suite, whether each language's captions fit.
    // OptionsTest's StartWithOptions copies in one media file, writes the settings, adds the file
    // and waits for the adder to go idle, then shows the window and opens Options, so every test
    // starts with one row and the window open. ScopedEnv swaps one environment variable for as
    // long as it lives.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_before(qgetenv(name))
    {
        m_was = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv returns an empty array both for an unset variable and for one set to empty, so
        // m_was tells the two apart: the old value is put back, or the variable is removed.
        if (m_was)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name passed in must outlive the object; a string literal
    // does.
    const char* m_name;
    QByteArray m_before;
    bool m_was = false;
};

class OptionsTest : public ProgramFolder
{
  protected:
    /// The program with one analysed file in the list and the Options window open.
    std::unique_ptr<DesktopApp> StartWithOptions(const QByteArray& mainKeys = {},
                                                 const QByteArray& language = "English.ini")
    {
        // EXPECT and not ASSERT throughout, because gtest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, Path("clip.flv")));
        WriteSettings(mainKeys, language);
        auto app = Start();
        QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
        app->Adder().AddFiles({Path("clip.flv")});
        EXPECT_TRUE(idle.wait(kWaitMs));
        app->Window().show();
        // With one file in the list, the Options action is enabled.
        EXPECT_TRUE(Action(*app, "actShowOptions")->isEnabled());
        Action(*app, "actShowOptions")->trigger();
        EXPECT_TRUE(Options(*app)->isVisible());
        return app;
    }

    static OptionsWindow* Options(DesktopApp& app) { return app.Window().Options(); }

    template <typename T> static T* Control(DesktopApp& app, const char* name)
    {
        // Searches only the Options window's children, so a control with the same name elsewhere
        // in the main window is not found.
        auto* control = Options(app)->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    /// A spin box changed as its arrows change it.
    static void StepTo(QSpinBox* box, int value)
    {
        // The target must lie within the box's minimum and maximum. Otherwise stepUp or stepDown
        // stops at the limit and the loop never ends.
        while (box->value() < value)
            box->stepUp();
        while (box->value() > value)
            box->stepDown();
    }
};

TEST_F(OptionsTest, FontSizeSetsTheListHeaderAndItsHeight)
{
    auto app = StartWithOptions();
    FileListView* list = app->Window().FileList();
    auto* size = Control<QSpinBox>(*app, "edFileListFontSize");
    EXPECT_EQ(size->minimum(), 6);
    EXPECT_EQ(size->maximum(), 20);
    const QString headerFamily = list->horizontalHeader()->font().family();
    // The sizes go back and forth: 13, 14, 13, 20 and 6 points, so the header height is checked
    // while it both grows and shrinks. It is expected at 22 for 13 and 6 points and at 34 for 14
    // and 20.
    for (const auto& [points, headerHeight] : {std::pair{13, 22}, {14, 34}, {13, 22}, {20, 34}, {6, 22}}) {
        StepTo(size, points);
        EXPECT_EQ(list->font().pointSize(), points);
        EXPECT_EQ(list->Footer()->font().pointSize(), points);
        EXPECT_EQ(list->horizontalHeader()->font().pointSize(), points);
        EXPECT_EQ(list->horizontalHeader()->height(), headerHeight) << points;
    }
    // Changing the size must not change the header's font family.
    EXPECT_EQ(list->horizontalHeader()->font().family(), headerFamily);
}

TEST_F(OptionsTest, FontNameAndRowHeightApplyToTheListAndItsRows)
{
    auto app = StartWithOptions();
    FileListView* list = app->Window().FileList();
    const QString headerFamily = list->horizontalHeader()->font().family();
    auto* fonts = Control<QFontComboBox>(*app, "cbFileListFont");
    ASSERT_GT(fonts->count(), 1);
    // Picks an item that differs from the current one, so setting it is a real change.
    const int other = fonts->currentText() == fonts->itemText(0) ? 1 : 0;
    fonts->setCurrentIndex(other);
    EXPECT_EQ(list->font().family(), fonts->itemText(other));
    // A new list font leaves the header's family as it was.
    EXPECT_EQ(list->horizontalHeader()->font().family(), headerFamily);

    auto* rowHeight = Control<QSpinBox>(*app, "edFileListRowHeight");
    EXPECT_EQ(rowHeight->minimum(), 12);
    EXPECT_EQ(rowHeight->maximum(), 50);
    ASSERT_EQ(app->Model().RowCount(), 1);
    // One value inside the range, then both limits, 12 and 50.
    for (const int height : {37, 12, 50}) {
        StepTo(rowHeight, height);
        EXPECT_EQ(list->rowHeight(0), height);
    }
}

TEST_F(OptionsTest, EachCheckBoxAndTheAnalysisListSetWhatTheyName)
{
    auto app = StartWithOptions();
    FileListView* list = app->Window().FileList();
    const TAppParams& params = app->Session().params;
    // Each entry pairs a checkbox with a getter for what it controls, either a property of the
    // view or a field of the live parameters.
    const std::pair<const char*, std::function<bool()>> boxes[] = {
        {"chFileListAllowRowMoving", [list] { return list->dragEnabled(); }},
        {"chFileListAllowColumnMoving", [list] { return list->horizontalHeader()->sectionsMovable(); }},
        {"chFileListGridLines", [list] { return list->showGrid(); }},
        {"chFileListFooter", [list] { return list->Footer()->Shown(); }},
        {"chFileListRowIndicator", [list] { return !list->verticalHeader()->isHidden(); }},
        {"chFileListIconClickOpen", [&params] { return params.OpenFileAfterIconClick; }},
        {"chAcceptAllMediaFiles", [&params] { return params.AcceptAllMediaFiles; }},
        {"chSplitChapters", [&params] { return params.SplitChapters; }},
        {"chVerifyOutputs", [&params] { return params.VerifyOutputs; }}};
    for (const auto& [name, state] : boxes) {
        auto* box = Control<QCheckBox>(*app, name);
        EXPECT_EQ(box->isChecked(), state()) << name;
        // Clicked twice, so each box is checked in both states and ends where it started.
        for (int i = 0; i < 2; ++i) {
            box->click();
            EXPECT_EQ(box->isChecked(), state()) << name;
        }
    }
    auto* analysis = Control<QComboBox>(*app, "cbFileListFileAnalysis");
    EXPECT_EQ(analysis->count(), 3);
    // Index 1 is quick, 2 is none and 0 is full. The order 1, 2, 0 makes each step a real change
    // away from the default.
    for (const auto& [index, mode] : {std::pair{1, faQuick}, {2, faNone}, {0, faFull}}) {
        analysis->setCurrentIndex(index);
        EXPECT_EQ(params.FileAnalysis, mode) << index;
    }
}

TEST_F(OptionsTest, OpeningAgainShowsTheListAsItIsNow)
{
    // Analysis, grid lines and row height are preset in the settings, so the first opening shows
    // non-default values.
    auto app = StartWithOptions("FileAnalysis=QUICK\r\nGridLines=1\r\nRowHeight=22\r\n");
    EXPECT_EQ(Control<QComboBox>(*app, "cbFileListFileAnalysis")->currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>(*app, "chFileListGridLines")->isChecked());
    Options(*app)->hide();
    // Changed elsewhere while the window was closed: filling the controls must not act on anything.
    FileListView* list = app->Window().FileList();
    list->SetGridLines(false);
    list->SetRowHeight(31);
    app->Session().params.FileAnalysis = faNone;
    Action(*app, "actShowOptions")->trigger();
    EXPECT_FALSE(Control<QCheckBox>(*app, "chFileListGridLines")->isChecked());
    EXPECT_EQ(Control<QSpinBox>(*app, "edFileListRowHeight")->value(), 31);
    EXPECT_EQ(Control<QComboBox>(*app, "cbFileListFileAnalysis")->currentIndex(), 2);
    // Refilling the controls on reopening must not push anything back: the grid stays off, the row
    // stays 31 high and analysis stays none.
    EXPECT_FALSE(list->showGrid());
    EXPECT_EQ(list->rowHeight(0), 31);
    EXPECT_EQ(app->Session().params.FileAnalysis, faNone);
}

TEST_F(OptionsTest, ValuesComeBackAfterARestart)
{
    QString family;
    {
        auto app = StartWithOptions();
        auto* fonts = Control<QFontComboBox>(*app, "cbFileListFont");
        // Index 1 unless it is already current, in which case index 2, so the font always changes.
        fonts->setCurrentIndex(fonts->currentIndex() == 1 ? 2 : 1);
        family = fonts->currentText();
        StepTo(Control<QSpinBox>(*app, "edFileListFontSize"), 15);
        StepTo(Control<QSpinBox>(*app, "edFileListRowHeight"), 28);
        // Each box listed is turned off if it is on. Verify outputs is left out here and switched
        // on below.
        for (const char* name : {"chFileListAllowRowMoving", "chFileListAllowColumnMoving",
                                 "chFileListGridLines", "chFileListFooter", "chFileListRowIndicator",
                                 "chFileListIconClickOpen", "chAcceptAllMediaFiles", "chSplitChapters"}) {
            auto* box = Control<QCheckBox>(*app, name);
            if (box->isChecked())
                box->click();
        }
        Control<QComboBox>(*app, "cbFileListFileAnalysis")->setCurrentIndex(1);
        Control<QCheckBox>(*app, "chVerifyOutputs")->click(); // off by default
        app->Window().close();
    }
    auto app = Start();
    FileListView* list = app->Window().FileList();
    EXPECT_EQ(list->font().family(), family);
    EXPECT_EQ(list->font().pointSize(), 15);
    // At 15 points the header gets the larger of the two heights seen in the font-size test.
    EXPECT_EQ(list->horizontalHeader()->height(), 34);
    // The row height comes back as the vertical header's default section size.
    EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), 28);
    EXPECT_FALSE(list->dragEnabled());
    EXPECT_FALSE(list->horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(list->showGrid());
    EXPECT_FALSE(list->Footer()->Shown());
    EXPECT_TRUE(list->verticalHeader()->isHidden());
    const TAppParams& params = app->Session().params;
    EXPECT_FALSE(params.OpenFileAfterIconClick);
    EXPECT_FALSE(params.SplitChapters);
    EXPECT_FALSE(params.AcceptAllMediaFiles);
    EXPECT_TRUE(params.VerifyOutputs);
    EXPECT_EQ(params.FileAnalysis, faQuick);
    app->Window().show();
    Action(*app, "actShowOptions")->trigger();
    EXPECT_EQ(Control<QFontComboBox>(*app, "cbFileListFont")->currentText(), family);
    EXPECT_EQ(Control<QSpinBox>(*app, "edFileListFontSize")->value(), 15);
    EXPECT_EQ(Control<QSpinBox>(*app, "edFileListRowHeight")->value(), 28);
    EXPECT_FALSE(Control<QCheckBox>(*app, "chFileListGridLines")->isChecked());
}

TEST_F(OptionsTest, TheOpeningKeyAndEscCloseTheWindow)
{
    auto app = StartWithOptions();
    OptionsWindow* options = Options(*app);
    const QKeySequence f12 = Action(*app, "actShowOptions")->shortcut();
    EXPECT_EQ(f12, QKeySequence(Qt::Key_F12));
    // For F12 and then Esc, the window is opened again and must close on that key.
    for (const int key : {int(Qt::Key_F12), int(Qt::Key_Escape)}) {
        Action(*app, "actShowOptions")->trigger();
        // Waits until the window is active so the key click reaches it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(options));
        QTest::keyClick(options, Qt::Key(key));
        EXPECT_TRUE(WaitUntil([options] { return !options->isVisible(); })) << key;
    }
    options->show();
    Control<QPushButton>(*app, "btnOK")->click();
    EXPECT_FALSE(options->isVisible());
    // The attribute is set once show or hide has been called explicitly, which tells apart a
    // window closed by OK from one that was never shown.
    EXPECT_TRUE(options->testAttribute(Qt::WA_WState_ExplicitShowHide));
    // The window cannot be resized.
    EXPECT_EQ(options->minimumSize(), options->maximumSize());
    // The fixed size must be at least 518 by 393.
    EXPECT_GE(options->width(), 518);
    EXPECT_GE(options->height(), 393);
}

TEST_F(OptionsTest, StylesAreTheStyleSheetsOfTheFolderAndThePlatformLook)
{
    QDir().mkpath(Path("styles"));
    // Three style sheets with mixed-case names and one file that is not a style sheet.
    for (const char* name : {"Carbon.qss", "auric.qss", "Zinc.qss", "notes.txt"}) {
        QFile f(Path(QStringLiteral("styles/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto app = StartWithOptions("StyleName=carbon\r\n");
    auto* styles = Control<QComboBox>(*app, "cbVisualStyles");
    QStringList items;
    for (int i = 0; i < styles->count(); ++i)
        items << styles->itemText(i);
    // Only .qss files are listed, without their suffix, together with the platform look "Windows".
    // The list is sorted without regard to case, so "auric" comes first.
    EXPECT_EQ(items, (QStringList{"auric", "Carbon", "Windows", "Zinc"}));
    // The stored "carbon" selects the entry "Carbon", so the name is matched without regard to
    // case.
    EXPECT_EQ(styles->currentText(), "Carbon");

    QSignalSpy chosen(Options(*app), &OptionsWindow::StyleChosen);
    styles->setCurrentIndex(items.indexOf("Zinc"));
    // Exactly one StyleChosen signal per choice, carrying the name as listed.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "Zinc");
    EXPECT_EQ(app->Session().params.StyleName, "Zinc");
    // Closing the window writes the settings file, which must then hold the new style.
    app->Window().close();
    QFile ini(Path("Vorcasta.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("StyleName=Zinc"));
}

// The launcher goes to the desktop folder the user's XDG configuration names.
TEST_F(OptionsTest, ShortcutButtonWritesOneValidLauncher)
{
    QDir().mkpath(Path("config"));
    {
        QFile dirs(Path("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // Points the XDG desktop directory at a folder whose name contains a space, so the
        // launcher's path handling is exercised.
        dirs.write("XDG_DESKTOP_DIR=\"" + Path("My Desktop").toUtf8() + "\"\n");
    }
    const ScopedEnv config("XDG_CONFIG_HOME", Path("config").toUtf8());
    // Checked before Start, to make sure Qt resolves the desktop location from the swapped
    // configuration.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), Path("My Desktop"));
    auto app = StartWithOptions();
    auto* button = Control<QPushButton>(*app, "btnCreateShortcutOnDesktop");
    button->click();

    const QString launcher = Path("My Desktop/Vorcasta.desktop");
    QFile file(launcher);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The program path in Exec is quoted, which keeps a path with spaces in one piece.
    EXPECT_TRUE(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nComment=Vorcasta 1.3  [64-bit]\n"));
    // The launcher must be executable by its owner.
    EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);
    QProcess validate;
    // Runs the desktop-file-utils validator on the written launcher.
    validate.start(QStringLiteral("desktop-file-validate"), {launcher});
    ASSERT_TRUE(validate.waitForFinished(kWaitMs));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    // gtest builds the message after EXPECT_EQ only on failure, so on success this readAll still
    // sees all of the validator's output. Any warning it printed fails the test.
    EXPECT_TRUE(validate.readAll().trimmed().isEmpty());

    // Pressed again with the launcher there: left as it is.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("# edited by the user\n");
    file.close();
    button->click();
    // Still a single file, with no second launcher under another name.
    EXPECT_EQ(QDir(Path("My Desktop")).entryList(QDir::Files), QStringList{"Vorcasta.desktop"});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("# edited by the user\n"));
    file.close();
    // Deleted, it is written again.
    ASSERT_TRUE(QFile::remove(launcher));
    // With the launcher gone, the same button writes it again.
    button->click();
    EXPECT_TRUE(QFileInfo::exists(launcher));
}

} // namespace

namespace {

class OptionsWindowLanguage : public OptionsTest, public ::testing::WithParamInterface<const char*>
{
};

// Every caption fits its control in the language; the picture is kept in build/screenshots
// (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(OptionsWindowLanguage, TextsFitTheWindow)
{
    const QString language = QString::fromLatin1(GetParam());
    auto app = StartWithOptions({}, language.toUtf8() + ".ini");
    OptionsWindow* options = Options(*app);
    // Lets pending layout events run before sizes are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(options->windowTitle(), app->Session().strings.Options.Caption);
    // Only visible buttons and labels are checked. Each must be at least as wide as its size hint
    // and lie wholly inside the window.
    for (const QWidget* w : options->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(options) ||
            !(qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)))
            continue;
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        EXPECT_TRUE(options->rect().contains(QRect(w->mapTo(options, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    }
    // The build-directory macro fixes where the pictures go, whatever the working directory is.
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(options->grab().save(shots + "/options-" + language + ".png"));
}

// The name generator returns the language, so each case is named after it, for example
// TextsFitTheWindow/Polish.
INSTANTIATE_TEST_SUITE_P(Languages, OptionsWindowLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
