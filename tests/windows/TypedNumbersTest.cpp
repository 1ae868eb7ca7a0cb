// A bitrate or sampling rate typed into the Audio panel that is not a number: Convert says which box
// holds what and converts nothing.
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "TestRows.h"
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

namespace {

class TypedNumbersTest : public ProgramFolder
{
};

TEST_F(TypedNumbersTest, ConvertNamesTheBoxAndConvertsNothing)
{
    WriteSettings("Jobs=1\r\n");
    QDir().mkpath(Path("out"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, Path("tone.wav")));
    struct Case
    {
        const char* box;
        const char* typed;
        const char* said;
    };
    // Both typed values hold characters other than digits, and the expected message quotes each
    // one exactly as typed.
    const Case cases[] = {{"cbAudioBitrate", "12o", "Bitrate \"12o\" is not a number."},
                          {"cbAudioSampling", "44,1 kHz", "Sampling freq. \"44,1 kHz\" is not a number."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A fresh program for each case, so nothing typed in the previous case is still in its
        // box.
        auto app = Start();
        app->Session().settings.output.outDirMode = 4;
        app->Session().settings.output.outDir = Path("out");
        app->Session().encoder.bitrateMode = bmCbr;
        app->Window().SetValues();
        app->Window().show();
        app->Model().AppendRows({RowFor(Path("tone.wav"))});
        // On an editable box this puts the text in the edit field without choosing a list item.
        app->Window()
            .findChild<QComboBox*>(QString::fromLatin1(c.box))
            ->setCurrentText(QString::fromLatin1(c.typed));
        QString message;
        QTimer poll;
        // The message box is modal and would block the run until answered, so a 20 ms poll accepts
        // it and keeps its text.
        QObject::connect(&poll, &QTimer::timeout, [&message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        poll.start(20);
        QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
        Action(*app, "actConvert")->trigger();
        // Finished still comes when the check stops the run before any file is converted.
        ASSERT_TRUE(finished.wait(kWaitMs));
        EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.said))) << message.toStdString();
        // Nothing written, the row's status left blank and Convert enabled again show that no
        // conversion started.
        EXPECT_TRUE(QDir(Path("out")).isEmpty());
        EXPECT_EQ(app->Model().Row(0).colStatus, QString());
        EXPECT_TRUE(Action(*app, "actConvert")->isEnabled());
    }
}

} // namespace
