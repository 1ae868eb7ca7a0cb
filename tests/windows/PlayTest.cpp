// Play from the window with a stand-in player that records its arguments and, like ffplay, ends
// on "q" at its input: the row's range and volume reach it, and closing the window stops it first.
#include "ProgramFolder.h"

#include "MediaFixtures.h"
#include "gui/FileAddController.h"
#include "gui/PreviewController.h"
#include "windows/FileListView.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace {

class PlayTest : public ProgramFolder
{
  protected:
    /// The stand-in player: its arguments one a line into args.txt, "q" noted in quit.txt.
    QString WritePlayer()
    {
        return WriteScript(QStringLiteral("player.sh"), "#!/bin/bash\n"
                                                        "printf '%s\\n' \"$@\" > '" +
                                                            Path("args.tmp").toUtf8() +
                                                            "'\n"
                                                            "mv '" +
                                                            Path("args.tmp").toUtf8() + "' '" +
                                                            Path("args.txt").toUtf8() +
                                                            "'\n"
                                                            "while IFS= read -r -n 1 key; do\n"
                                                            "  if [[ $key == q ]]; then echo quit > '" +
                                                            Path("quit.txt").toUtf8() +
                                                            "'; exit 0; fi\n"
                                                            "done\n"
                                                            "exit 3\n");
    }

    QStringList PlayerArguments() const
    {
        QFile f(Path("args.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PlayTest, PlaysTheRowWithItsRangeAndVolumeAndClosingStopsThePlayerFirst)
{
    const QString clip = Path("talk.flv");
    ASSERT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, clip));
    WriteSettings("ffplay=" + WritePlayer().toUtf8() + "\r\n");
    auto app = Start();
    MainWindow& w = app->Window();
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
    app->Adder().AddFiles({clip});
    ASSERT_TRUE(idle.wait(kWaitMs));
    w.show();

    EncoderSettings& encoder = app->Session().encoder;
    encoder.volume = 150;
    encoder.timeStart = {true, 0, 0, 1, 0};
    encoder.timeEnd = {true, 0, 0, 3, 500};
    QSignalSpy active(&app->Preview(), &PreviewController::ActiveChanged);
    // No row is selected: Play takes the first one.
    Action(*app, "actPlay")->trigger();
    EXPECT_EQ(w.FileList()->SelectedRows(), std::vector<int>{0});
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(Path("args.txt")); }));
    const QStringList args = PlayerArguments();
    const QStringList expected{"-i",
                               clip,
                               "-ss",
                               "0001.000",
                               "-t",
                               "0002.500",
                               "-af",
                               "volume=1.50",
                               "-sn",
                               "-window_title",
                               "Vorcasta - talk.flv - Press Q to exit!"};
    EXPECT_EQ(args, expected);

    // The close is refused while the player runs; the player gets "q", then the window closes.
    QSignalSpy closing(&w, &MainWindow::Closing);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(closing.isEmpty());
    ASSERT_TRUE(closing.wait(kWaitMs));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFileInfo::exists(Path("quit.txt")));
    ASSERT_FALSE(active.isEmpty());
    EXPECT_FALSE(active.last().first().toBool());
    EXPECT_FALSE(app->Preview().IsActive());
}

} // namespace
