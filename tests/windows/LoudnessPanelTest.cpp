// The loudness rows of the Audio panel: which settings the format lets the choice use and the note
// that says why not, the values kept through the controls and a restart, and the command-line view
// following a change.
#include "MediaFixtures.h"
#include "ProgramFolder.h"

#include "filelist/FileListModel.h"
#include "gui/FileAddController.h"
#include "windows/CmdLineWindow.h"
#include "windows/FileListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// Drives the Audio panel's loudness controls in a started program and checks them against the
// session's encoder settings, the note label and the command-line view. The fixture adds two
// helpers to ProgramFolder. Find looks up a named child of the main window and records a non-fatal
// failure when it is missing. Choose picks a combo entry by its item data, not its position, so
// format and loudness enums can be passed directly. Each test writes empty settings before Start,
// so it begins from defaults. The restart test closes its first window before a second Start reads
// the values back.
class LoudnessPanelTest : public ProgramFolder
{
  protected:
    template <class T> static T* Find(DesktopApp& app, const char* name)
    {
        // When no child has this object name, the EXPECT records the name and the test keeps
        // running, so the caller gets null back.
        T* widget = app.Window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Choose(DesktopApp& app, const char* box, int value)
    {
        // findData returns -1 when no item carries the value, and setCurrentIndex(-1) clears the
        // selection instead of failing, so a wrong enum only shows up in later expectations.
        auto* combo = Find<QComboBox>(app, box);
        combo->setCurrentIndex(combo->findData(value));
    }
};

TEST_F(LoudnessPanelTest, FormatAndChoiceDecideTheSettingsAndTheNoteSaysWhy)
{
    WriteSettings({});
    auto app = Start();
    // The window must be shown, because the note's isVisible check below is false for any widget
    // of a hidden window.
    app->Window().show();
    const TMainModuleStrings texts = app->Session().strings.Main; // English, kept past the switch
    // Each row gives the expected enabled state of the target and true-peak controls and of the
    // album-gain box, plus the note. An empty note means the label must be hidden. The rows run
    // one after another on the same window, so each row also checks the change from the row
    // before. For example, Wav/ReplayGain follows Extract/ReplayGain with only the format changed.
    const struct
    {
        TOutputFormat format;
        TLoudnessMode choice;
        bool normalizeSettings;
        bool album;
        QString note;
    } cases[] = {
        {kOutputFormatMp3, kLoudnessNormalize, true, true, {}},
        {kOutputFormatExtract, kLoudnessNormalize, false, false, texts.LoudnessNotWithCopy},
        {kOutputFormatExtract, kLoudnessReplayGain, false, true, {}},
        {kOutputFormatWav, kLoudnessReplayGain, false, false, texts.LoudnessNoTagsWav},
        {kOutputFormatWav, kLoudnessNormalize, true, true, {}},
        {kOutputFormatMp3, kLoudnessOff, false, false, {}},
    };
    auto* note = Find<QLabel>(*app, "lblLoudnessNote");
    for (const auto& c : cases) {
        // Adds the row's format and choice to any failure raised in this iteration.
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << ", choice " << int(c.choice));
        Choose(*app, "cbOutputFormat", c.format);
        Choose(*app, "cbLoudness", c.choice);
        // The choice stays as made even where the format cannot apply it.
        EXPECT_EQ(app->Session().encoder.loudness, c.choice);
        // The loudness combo itself stays enabled in every row; only the rows that depend on it
        // change.
        EXPECT_TRUE(Find<QComboBox>(*app, "cbLoudness")->isEnabled());
        EXPECT_EQ(Find<QComboBox>(*app, "cbLoudnessTarget")->isEnabled(), c.normalizeSettings);
        EXPECT_EQ(Find<QDoubleSpinBox>(*app, "sbTruePeak")->isEnabled(), c.normalizeSettings);
        EXPECT_EQ(Find<QCheckBox>(*app, "chAlbumGain")->isEnabled(), c.album);
        EXPECT_EQ(note->isVisible(), !c.note.isEmpty());
        if (c.note.isEmpty())
            continue;
        EXPECT_EQ(note->text(), c.note);
        // Where a note is shown, the album-gain box repeats it as its tooltip. The last row (MP3,
        // off) has no note, which is why the check after the loop expects the ordinary hint to be
        // back.
        EXPECT_EQ(Find<QCheckBox>(*app, "chAlbumGain")->toolTip(), c.note);
    }
    EXPECT_EQ(Find<QCheckBox>(*app, "chAlbumGain")->toolTip(), texts.AlbumGainHint);

    // A language switch re-texts the note that is shown. The Polish one wraps: its lines take their
    // height from the panel, not from the rows below.
    Choose(*app, "cbOutputFormat", kOutputFormatExtract);
    // Extract with Normalize is the row that shows the copy note, so the note is visible before
    // the language changes.
    Choose(*app, "cbLoudness", kLoudnessNormalize);
    app->SwitchLanguage(QStringLiteral("Polski"));
    const TMainModuleStrings& polish = app->Session().strings.Main;
    EXPECT_EQ(note->text(), polish.LoudnessNotWithCopy);
    // Makes sure the Polish text really differs, so the equality above shows the label was
    // re-texted and not just left as it was.
    EXPECT_NE(note->text(), texts.LoudnessNotWithCopy);
    EXPECT_EQ(Find<QComboBox>(*app, "cbLoudness")->currentText(), polish.LoudnessNormalize);
    // Stops the test if the Polish note fits on one line, since the wrap check below would then
    // prove nothing.
    ASSERT_GT(note->fontMetrics().horizontalAdvance(note->text()), note->width());
    const auto* track = Find<QWidget>(*app, "gbAudioTrackNo");
    // Layout settles through queued events, so this polls for up to 10000 ms. It waits until the
    // note is at least two lines tall while the track-number group still gets its minimum height,
    // and prints both heights on failure.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return note->height() >= 2 * note->fontMetrics().lineSpacing() &&
                   track->height() >= track->minimumSizeHint().height();
        },
        10000))
        << note->height() << " " << track->height();
}

TEST_F(LoudnessPanelTest, ValuesGoThroughTheControlsAndComeBackAfterARestart)
{
    WriteSettings({});
    {
        auto app = Start();
        app->Window().show();
        Choose(*app, "cbLoudness", kLoudnessNormalize);
        auto* target = Find<QComboBox>(*app, "cbLoudnessTarget");
        // With empty settings, picking Normalize shows the default target of -16.
        EXPECT_EQ(target->currentText(), "-16");
        target->setCurrentIndex(target->findText("-23"));
        EXPECT_EQ(app->Session().encoder.loudnessTarget, -23);
        // Typed with a decimal comma, as a German desktop writes it.
        target->lineEdit()->selectAll();
        // keyClicks sends one keystroke at a time through the line edit, so the session value
        // follows the text while it is typed. The comma must be read as the decimal separator to
        // give -18.5.
        QTest::keyClicks(target->lineEdit(), "-18,5");
        EXPECT_EQ(app->Session().encoder.loudnessTarget, -18.5);
        // Out of range: the stored target stays and comes back when the box is left.
        target->lineEdit()->selectAll();
        QTest::keyClicks(target->lineEdit(), "-4");
        EXPECT_EQ(app->Session().encoder.loudnessTarget, -18.5);
        // Return ends the edit. The box then shows the stored -18.5 again, written with a point,
        // in place of the rejected -4.
        QTest::keyClick(target->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(target->currentText(), "-18.5");
        Find<QDoubleSpinBox>(*app, "sbTruePeak")->setValue(-2.5);
        EXPECT_EQ(app->Session().encoder.truePeak, -2.5);
        Find<QCheckBox>(*app, "chAlbumGain")->setChecked(true);
        EXPECT_TRUE(app->Session().encoder.albumGain);
        // Closed inside the block, before the second Start below reads back what this run left.
        app->Window().close();
    }
    auto app = Start();
    const EncoderSettings& e = app->Session().encoder;
    EXPECT_EQ(e.loudness, kLoudnessNormalize);
    EXPECT_EQ(e.loudnessTarget, -18.5);
    EXPECT_EQ(e.truePeak, -2.5);
    EXPECT_TRUE(e.albumGain);
    app->Window().show();
    EXPECT_EQ(Find<QComboBox>(*app, "cbLoudness")->currentData().toInt(), kLoudnessNormalize);
    EXPECT_EQ(Find<QComboBox>(*app, "cbLoudnessTarget")->currentText(), "-18.5");
    EXPECT_EQ(Find<QDoubleSpinBox>(*app, "sbTruePeak")->value(), -2.5);
    EXPECT_TRUE(Find<QCheckBox>(*app, "chAlbumGain")->isChecked());

    // Values set from outside (a profile loaded) show without being reported back as changes.
    EncoderSettings other = e;
    other.loudness = kLoudnessReplayGain;
    other.loudnessTarget = -14;
    other.truePeak = -1;
    other.albumGain = false;
    app->Session().encoder = other;
    // SetValues refills every control from the session. Comparing the whole struct afterwards
    // catches a change handler that, while the controls are refilled one by one, writes an old
    // value back, such as the earlier target of -18.5.
    app->Window().SetValues();
    EXPECT_EQ(Find<QComboBox>(*app, "cbLoudness")->currentData().toInt(), kLoudnessReplayGain);
    EXPECT_EQ(Find<QComboBox>(*app, "cbLoudnessTarget")->currentText(), "-14");
    EXPECT_EQ(Find<QDoubleSpinBox>(*app, "sbTruePeak")->value(), -1);
    EXPECT_FALSE(Find<QCheckBox>(*app, "chAlbumGain")->isChecked());
    EXPECT_EQ(app->Session().encoder, other);
}

TEST_F(LoudnessPanelTest, TheOpenCommandLineViewFollowsTheLoudnessSettings)
{
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, Path("clip.flv")));
    WriteSettings({});
    auto app = Start();
    // The spy is attached before AddFiles so the background Idle signal cannot be missed.
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
    app->Adder().AddFiles({Path("clip.flv")});
    ASSERT_TRUE(idle.wait(kWaitMs));
    ASSERT_EQ(app->Model().RowCount(), 1);
    app->Window().show();
    // Selecting the row gives the command-line view a command to show.
    app->Window().FileList()->selectAll();
    CmdLineWindow* view = app->Window().CmdLine();
    QSignalSpy shown(view, &CmdLineWindow::TextShown);
    Action(*app, "actShowCmdLine")->trigger();
    ASSERT_TRUE(shown.wait(kWaitMs));
    // Default settings have loudness off, so no loudnorm filter appears until Normalize is chosen.
    EXPECT_FALSE(view->Text().contains("loudnorm")) << view->Text().toStdString();

    // Clears the spy, applies the change, and waits until the view has shown non-empty text again,
    // then returns that text.
    const auto shownAfter = [&](const std::function<void()>& change) {
        shown.clear();
        change();
        EXPECT_TRUE(WaitUntil([&] { return !shown.isEmpty() && !view->Text().isEmpty(); }));
        return view->Text();
    };
    QString text = shownAfter([&] { Choose(*app, "cbLoudness", kLoudnessNormalize); });
    // A lossy encoder keeps a margin under the -1.5 dBTP ceiling.
    EXPECT_TRUE(text.contains("loudnorm=I=-16.00:TP=-2.00")) << text.toStdString();
    // The row's own command: its file, and its rate kept after loudnorm.
    EXPECT_TRUE(text.contains(Path("clip.flv"))) << text.toStdString();
    EXPECT_TRUE(text.contains("aformat=sample_rates=44100")) << text.toStdString();
    text = shownAfter([&] {
        auto* target = Find<QComboBox>(*app, "cbLoudnessTarget");
        target->setCurrentIndex(target->findText("-23"));
    });
    EXPECT_TRUE(text.contains("loudnorm=I=-23.00:TP=-2.00")) << text.toStdString();
    // The loudness choice stays Normalize, but extract output leaves loudnorm out of the command.
    text = shownAfter([&] { Choose(*app, "cbOutputFormat", kOutputFormatExtract); });
    EXPECT_FALSE(text.contains("loudnorm")) << text.toStdString();
}

} // namespace
