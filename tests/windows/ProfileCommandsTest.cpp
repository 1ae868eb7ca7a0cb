// Profiles in the window: choosing an entry applies it at once, "<-- Load" applies the selected one,
// Load and Save encoder settings go through their dialogs, saving into the profiles folder rebuilds
// the list with the new profile selected, and a file that cannot be read is named in a message.
#include "windows/ProfileCommands.h"
#include "ProgramFolder.h"
#include "profiles/Profile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace {

class ProfileCommandsTest : public ProgramFolder
{
  protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        WriteSettings("");
        QDir().mkpath(Path("profiles"));
        WriteProfile("profiles/Speech.ini", "[MAIN]\r\nAppName=Vorcasta\r\nAppVer=1.3\r\nSortIndex=1\r\n"
                                            "DisplayName=Speech\\nmono\r\n[AUDIO]\r\nVolume=200\r\n"
                                            "AudioChannels=1\r\n");
        WriteProfile("profiles/Loud.ini",
                     "[MAIN]\r\nAppName=Vorcasta\r\nAppVer=1.3\r\nSortIndex=2\r\n"
                     "BgColor=#202020\r\nFontColor=#F0F0F0\r\n[AUDIO]\r\nVolume=250\r\n");
    }

    void WriteProfile(const QString& rel, const QByteArray& text)
    {
        QFile f(Path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static QComboBox* List(DesktopApp& app)
    {
        return app.Window().findChild<QComboBox*>(QStringLiteral("cbProfileNew"));
    }

    /// Answers the file question with the name (noting the folder it starts in) and closes the next
    /// message box, noting its text.
    void AnswerNextDialog(DesktopApp& app, const QString& fileName)
    {
        app.Window().Profiles().SetFileAsker([this, fileName](bool, const QString& folder) {
            m_dialogDir = folder;
            return fileName;
        });
        CloseNextMessage();
    }

    void CloseNextMessage()
    {
        // Tied to the fixture: a test that ends before the timer fires must not have it run later.
        QTimer::singleShot(50, &m_timerOwner, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_message = box->text();
                box->accept();
            }
        });
    }

    QString m_dialogDir;
    QString m_message;
    QObject m_timerOwner;
};

TEST_F(ProfileCommandsTest, ChoosingAnEntryAppliesItAndLoadAppliesTheSelectedOne)
{
    auto app = Start();
    app->Window().show();
    QComboBox* list = List(*app);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(2), QStringLiteral("Speech\nmono"));
    EXPECT_TRUE(list->itemData(1, Qt::UserRole + 3).toBool()) << "the default entry is bold";
    EXPECT_EQ(list->itemData(3, Qt::UserRole + 1).value<QColor>(), QColor(0x20, 0x20, 0x20));

    Q_EMIT list->activated(2);
    EXPECT_EQ(app->Session().encoder.volume, 200);
    EXPECT_TRUE(app->Session().encoder.audioChannels.startsWith(QChar('1')));

    list->setCurrentIndex(3);
    Action(*app, "actLoadSelectedProfile")->trigger();
    EXPECT_EQ(app->Session().encoder.volume, 250);

    // Default encoder settings select entry 1.
    list->setCurrentIndex(3);
    Action(*app, "actSetDefaultEncoderSettings")->trigger();
    EXPECT_EQ(app->Session().encoder.volume, 100);
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(ProfileCommandsTest, SavingIntoTheFolderRebuildsTheListAndSelectsTheNewProfile)
{
    auto app = Start();
    app->Window().show();
    app->Session().encoder.volume = 180;
    AnswerNextDialog(*app, Path("profiles/Quiet"));
    Action(*app, "actSaveProfile")->trigger();
    EXPECT_EQ(QDir(m_dialogDir).canonicalPath(), QDir(Path("profiles")).canonicalPath());
    ASSERT_TRUE(QFileInfo::exists(Path("profiles/Quiet.ini")));
    QComboBox* list = List(*app);
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentText(), QStringLiteral("Quiet"));

    // Saved elsewhere: the list stays as it is.
    AnswerNextDialog(*app, Path("elsewhere.ini"));
    Action(*app, "actSaveProfile")->trigger();
    EXPECT_TRUE(QFileInfo::exists(Path("elsewhere.ini")));
    EXPECT_EQ(List(*app)->count(), 5);

    app->Session().encoder.volume = 100;
    AnswerNextDialog(*app, Path("elsewhere.ini"));
    Action(*app, "actLoadProfile")->trigger();
    EXPECT_EQ(app->Session().encoder.volume, 180);
}

TEST_F(ProfileCommandsTest, AFileThatCannotBeReadIsNamedAndChangesNothing)
{
    auto app = Start();
    app->Window().show();
    app->Session().encoder.volume = 120;
    app->Session().encoder.outputFormat = kOutputFormatWav;
    const EncoderSettings before = app->Session().encoder;
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"noise.ini", QByteArray("\x01\x02\xff\xfe garbage", 14)},
                          {"other-program.ini", "[Window]\r\nWidth=3\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile(c.name, c.bytes);
        m_message.clear();
        const MessageCloser closer;
        app->Window().Profiles().LoadFrom(Path(c.name));
        EXPECT_TRUE(closer.text.contains(Path(c.name))) << closer.text.toStdString();
        EXPECT_EQ(app->Session().encoder, before);
    }
}

TEST_F(ProfileCommandsTest, TheDefaultProfileParameterSelectsEntryOne)
{
    auto app = Start({"-profile=default"});
    EXPECT_EQ(List(*app)->currentIndex(), 1);
}

} // namespace

namespace {

class ProfileListLanguage : public ProfileCommandsTest, public ::testing::WithParamInterface<const char*>
{
};

// The opened list in each language, drawn over the settings column; the picture is kept in
// build/screenshots (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(ProfileListLanguage, TheOpenedListShowsEveryEntry)
{
    const QString language = QString::fromLatin1(GetParam());
    WriteSettings("", language.toUtf8() + ".ini");
    auto app = Start();
    app->Window().show();
    QComboBox* list = List(*app);
    EXPECT_EQ(list->itemText(0), app->Session().strings.Main.cbProfile_TheLastSessionSettings);
    list->showPopup();
    QWidget* popup = list->view()->window();
    ASSERT_TRUE(WaitUntil([popup] { return popup->isVisible(); }));
    QCoreApplication::processEvents();
    QWidget* column = list->window();
    QPixmap picture = column->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(column->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(picture.save(shots + "/profiles-open-" + language + ".png"));
    // Two-line names take two lines.
    const int oneLine = list->view()->sizeHintForIndex(list->model()->index(0, 0)).height();
    EXPECT_GT(list->view()->sizeHintForIndex(list->model()->index(2, 0)).height(), oneLine * 3 / 2);
    list->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Languages, ProfileListLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
