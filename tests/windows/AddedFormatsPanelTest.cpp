// The added output formats in the Audio panel: the quality row follows the format, edits that
// format's own setting, the choice converts into that format and comes back after a restart.
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "TestRows.h"
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>

namespace {

// Fixture over ProgramFolder with helpers that reach the Audio panel's widgets through their
// object names.
class AddedFormatsPanelTest : public ProgramFolder
{
  protected:
    // Selects the item whose data is the format's int; the checks after each call confirm that the
    // session and the panel followed the change.
    static void Choose(DesktopApp& app, TOutputFormat format)
    {
        auto* box = app.Window().findChild<QComboBox*>(QStringLiteral("cbOutputFormat"));
        box->setCurrentIndex(box->findData(int(format)));
    }
    static QSpinBox* Quality(DesktopApp& app)
    {
        return app.Window().findChild<QSpinBox*>(QStringLiteral("sbFormatQuality"));
    }
};

TEST_F(AddedFormatsPanelTest, TheQualityRowEditsTheChosenFormatsOwnSetting)
{
    WriteSettings({});
    auto app = Start();
    // Shown so that isVisible can be true, because Qt reports a widget in a hidden window as not
    // visible.
    app->Window().show();
    const struct
    {
        TOutputFormat format;
        int value;
        // field points at the EncoderSettings member that the quality row must write for that
        // format; low and high are the expected range of the spin box, e.g. 6 to 510 for Opus.
        int EncoderSettings::*field;
        int low, high;
    } cases[] = {
        {kOutputFormatOpus, 64, &EncoderSettings::opusBitrate, 6, 510},
        {kOutputFormatAac, 256, &EncoderSettings::aacBitrate, 16, 512},
        {kOutputFormatFlac, 8, &EncoderSettings::flacLevel, 0, 8},
        {kOutputFormatVorbis, -1, &EncoderSettings::vorbisQuality, -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        Choose(*app, c.format);
        EXPECT_EQ(app->Session().encoder.outputFormat, c.format);
        ASSERT_TRUE(Quality(*app)->isVisible());
        EXPECT_EQ(Quality(*app)->minimum(), c.low);
        EXPECT_EQ(Quality(*app)->maximum(), c.high);
        // Vorbis sets -1, its own minimum, so the bottom edge of the range is exercised too.
        Quality(*app)->setValue(c.value);
        EXPECT_EQ(app->Session().encoder.*c.field, c.value);
    }
    // Each format kept its own value while the others changed.
    Choose(*app, kOutputFormatOpus);
    // Opus was set to 64 before AAC, FLAC and Vorbis took 256, 8 and -1; reading 64 again shows
    // the spin box reloads from opusBitrate when the format changes.
    EXPECT_EQ(Quality(*app)->value(), 64);
    // ALAC and AIFF have nothing to set, only their note; MP3 has its own rows.
    const auto* note = app->Window().findChild<QLabel*>(QStringLiteral("lblFormatNote"));
    Choose(*app, kOutputFormatAlac);
    EXPECT_FALSE(Quality(*app)->isVisible());
    EXPECT_TRUE(note->isVisible());
    Choose(*app, kOutputFormatAiff);
    EXPECT_EQ(app->Session().encoder.outputFormat, kOutputFormatAiff);
    EXPECT_FALSE(Quality(*app)->isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "16 bit, 24 bit from a 24-bit source");
    Choose(*app, kOutputFormatMp3);
    EXPECT_FALSE(Quality(*app)->isVisible());
    EXPECT_FALSE(app->Window().findChild<QLabel*>(QStringLiteral("lblFormatNote"))->isVisible());
}

TEST_F(AddedFormatsPanelTest, ChosenFormatConvertsAndComesBackAfterARestart)
{
    WriteSettings("Jobs=1\r\n");
    QDir().mkpath(Path("out"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, Path("tone.wav")));
    {
        auto app = Start();
        app->Session().settings.output.outDirMode = 4;
        app->Session().settings.output.outDir = Path("out");
        app->Window().SetValues();
        app->Window().show();
        Choose(*app, kOutputFormatFlac);
        Quality(*app)->setValue(8);
        app->Model().AppendRows({RowFor(Path("tone.wav"))});
        // UpdateActions after adding the row lets actConvert become enabled, which the assert
        // below requires.
        app->Window().UpdateActions();
        // The spy is made before the trigger so that a Finished emitted during the conversion is
        // counted.
        QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
        MessageCloser closer;
        ASSERT_TRUE(Action(*app, "actConvert")->isEnabled());
        Action(*app, "actConvert")->trigger();
        ASSERT_TRUE(finished.wait(kWaitMs)) << closer.text.toStdString();
        // closer.text is printed if the wait times out, and it must still be empty after the
        // conversion has finished.
        EXPECT_EQ(closer.text, QString());
        app->Window().close();
    }
    QProcess probe;
    // csv=p=0 prints only each stream's codec name, one per line, so a file with a single FLAC
    // stream reads exactly flac.
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                            Path("out/tone.flac")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "flac");

    // A fresh app must bring back the format, its FLAC level 8 and the value in the spin box from
    // what the first run stored.
    auto app = Start();
    EXPECT_EQ(app->Session().encoder.outputFormat, kOutputFormatFlac);
    EXPECT_EQ(app->Session().encoder.flacLevel, 8);
    app->Window().show();
    EXPECT_EQ(Quality(*app)->value(), 8);
}

} // namespace
