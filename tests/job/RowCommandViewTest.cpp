// One row's command-line view: analysed afresh, named as the conversion would, folders left alone.
#include "job/RowCommandView.h"

#include "MediaFixtures.h"
#include "analysis/FileRow.h"
#include "job/EncoderSettings.h"
#include "job/OutputSettings.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestRows.h"

namespace {

// Shared setup: English strings, auto convert on and a custom output folder. View builds one row
// for the file with default encoder settings, runs it through ConRun and uses POSIX double
// quoting.
struct ViewRig
{
    ViewRig()
    {
        InitAppParams(params);
        strings.SetEN();
        run.bAutoConvert = true;
        output.outDirMode = kOutDirCustom;
    }
    TRowCommandView View(const QString& file)
    {
        return BuildRowCommandView(RowFor(file), EncoderSettings{}, output, run, strings.Main,
                                   ToolLocator(params), runner, TQuoting::PosixDouble);
    }

    TAppParams params;
    TAppStrings strings;
    TRunParams run;
    OutputSettings output;
    ConRun runner;
};

} // namespace

TEST(RowCommandView, NamesTheOutputInAFolderItDoesNotMake)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir tmp;
    ViewRig rig;
    // The folder with a space in its name does not exist before the view is built.
    rig.run.OutDir = tmp.path() + "/not yet";
    const TRowCommandView view = rig.View(m.flvMp3);
    EXPECT_TRUE(view.analysisError.isEmpty());
    EXPECT_EQ(view.info.NumberOfAudioStreams, 1);
    // A file that needs converting gets a command plan.
    ASSERT_EQ(view.plan, TRowPlan::Command);
    // Default encoder settings give MP3, so the output is the input's complete base name plus
    // ".mp3" inside the custom folder.
    const QString expected = tmp.path() + "/not yet/" + QFileInfo(m.flvMp3).completeBaseName() + ".mp3";
    EXPECT_EQ(view.output, expected);
    EXPECT_TRUE(view.text.contains("\"" + m.flvMp3 + "\"")) << view.text.toStdString();
    EXPECT_TRUE(view.text.endsWith("\"" + expected + "\"")) << view.text.toStdString();
    // Naming the output inside the folder does not create the folder.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/not yet"));
}

TEST(RowCommandView, AnExistingOutputThatIsSkippedGetsNoCommand)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir tmp;
    ViewRig rig;
    rig.run.OutDir = tmp.path();
    rig.run.Overwrite = opSkip;
    rig.run.bOverwriteParams = true;
    // An empty file is written at exactly the name the view would choose, so the skip rule has
    // something to find.
    const QString taken = tmp.path() + '/' + QFileInfo(m.wav).completeBaseName() + ".mp3";
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const TRowCommandView view = rig.View(m.wav);
    // With overwrite set to skip, the plan stops at the existing output. The output name is still
    // filled in, the status is the Skipped string and there is no command text.
    EXPECT_EQ(view.plan, TRowPlan::OutputExists);
    EXPECT_EQ(view.output, taken);
    EXPECT_EQ(view.status, rig.strings.Main.Skipped);
    EXPECT_TRUE(view.text.isEmpty());
}
