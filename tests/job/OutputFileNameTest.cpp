// Output naming: folder modes, command-line targets, chapter names and the existing-file rule.
#include "job/OutputFileName.h"
#include "analysis/FileRow.h"
#include "common/Files.h"
#include "lang/AppStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// Each test gets a fresh temporary folder, so "existing file" cases depend only on what the test
// touches.
class OutputFileNameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = m_tmp.path();
    }

    // Writes one byte so that the file exists. A failed open is recorded without stopping the
    // test.
    QString Touch(const QString& name) const
    {
        const QString path = m_dir + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }

    TFileRow Row(const QString& name, const QString& dir = {}) const
    {
        TFileRow row;
        row.colDirectory = dir.isEmpty() ? m_dir : dir;
        row.colFileName = name;
        return row;
    }

    // The eight leading blanks and chapter type 1 mark the row as a chapter through
    // `IsChapterRow`. The blanks do not reach the output name.
    TFileRow Chapter(const QString& name, int no, const QString& title) const
    {
        TFileRow row = Row("        " + name);
        row.colFileType = 1;
        row.colChapterNo = no;
        row.colChapterTitle = title;
        return row;
    }

    // Records the status text, outcome and error for the assertions that follow. `close` becomes
    // true only for a folder error.
    QString Name(const TFileRow& row, const QString& ext, OutputSettings out = {}, TRunParams run = {},
                 bool* close = nullptr)
    {
        const TOutputName name = GetOutputFileName(row, ext, IsChapterRow(row), out, run, m_strings.Main);
        m_status = NameStatusText(name.outcome, m_strings.Main);
        m_outcome = name.outcome;
        m_err = name.error;
        if (close)
            *close = name.outcome == TNameOutcome::FolderError;
        return name.path;
    }

    QTemporaryDir m_tmp;
    QString m_dir;
    TAppStrings m_strings;
    QString m_status;
    QString m_err;
    TNameOutcome m_outcome = TNameOutcome::New;
};

} // namespace

TEST_F(OutputFileNameTest, SameFolderAndRenameNumbering)
{
    Touch("talk.flv");
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3"), m_dir + "/talk.mp3");
    EXPECT_EQ(m_status, "");
    EXPECT_EQ(m_err, "");

    // Once `talk.mp3` exists the name is numbered from `_001`. Status turns to `OK - Renamed`, and
    // `_002` is chosen once `_001` is taken too.
    Touch("talk.mp3");
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3"), m_dir + "/talk_001.mp3");
    EXPECT_EQ(m_status, "OK - Renamed");
    Touch("talk_001.mp3");
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3"), m_dir + "/talk_002.mp3");
}

TEST_F(OutputFileNameTest, NumberingGrowsPastThreeDigits)
{
    const QString target = Touch("song.mp3");
    // With `_001` to `_999` taken, the number widens to four digits instead of wrapping or
    // failing.
    for (int n = 1; n <= 999; ++n)
        Touch(QString("song_%1.mp3").arg(n, 3, 10, QChar('0')));
    EXPECT_EQ(GetFreeNumberedName(target), m_dir + "/song_1000.mp3");
}

TEST_F(OutputFileNameTest, OverwriteNeverTargetsTheInput)
{
    Touch("song.mp3");
    OutputSettings out;
    out.outputExists = opOverwrite;
    // Overwriting would replace the input itself, so a numbered name is chosen while the status
    // still reads overwritten.
    EXPECT_EQ(Name(Row("song.mp3"), ".mp3", out), m_dir + "/song_001.mp3");
    EXPECT_EQ(m_status, "OK - Overwritten");

    Touch("talk.flv");
    Touch("talk.mp3");
    // A different existing output file is overwritten in place.
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", out), m_dir + "/talk.mp3");
    EXPECT_EQ(m_status, "OK - Overwritten");
}

TEST_F(OutputFileNameTest, SkipAndCommandLineRule)
{
    Touch("talk.flv");
    Touch("talk.mp3");
    OutputSettings out;
    out.outputExists = opSkip;
    // Skip returns the existing path and leaves the decision to the outcome.
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", out), m_dir + "/talk.mp3");
    EXPECT_EQ(m_outcome, TNameOutcome::Skip);
    EXPECT_EQ(m_status, "Skipped");

    TRunParams run;
    // Command-line overwrite rules replace the settings' skip, so renaming yields `_001` with no
    // error.
    run.bOverwriteParams = true;
    run.Overwrite = opRename;
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", out, run), m_dir + "/talk_001.mp3");
    EXPECT_EQ(m_err, "");
}

TEST_F(OutputFileNameTest, ChapterNames)
{
    // Titles are trimmed. A title starting with a number is used alone. An empty title becomes
    // `Chapter NN`. `/ : ? < > | * \` become `_` and double quotes become single. `..` stays,
    // being part of a longer name.
    const std::vector<std::tuple<int, const char*, const char*>> cases = {
        {3, "Intro", "03 - Intro"},     {3, "  Intro  ", "03 - Intro"},
        {3, "1. Intro", "1. Intro"},    {7, "", "07 - Chapter 07"},
        {5, "A/B: C?", "05 - A_B_ C_"}, {2, R"(say "hi" <now>|*\)", "02 - say 'hi' _now____"},
        {12, "..", "12 - .."},
    };
    for (auto [no, title, part] : cases)
        EXPECT_EQ(ChapterFileNamePart(title, no).toStdString(), part) << title;
    // Numbers as wide as the chapter count past 99, so that names sort; control characters as blanks.
    const std::vector<std::tuple<int, int, const char*, const char*>> counted = {
        {7, 99, "Intro", "07 - Intro"},
        {7, 200, "Intro", "007 - Intro"},
        {99, 200, "", "099 - Chapter 099"},
        {100, 200, "", "100 - Chapter 100"},
        {8, 1200, "x", "0008 - x"},
        {4, 12, "Line one\r\nline two", "04 - Line one  line two"},
        {4, 12,
         "\tTab\x01"
         "end\n",
         "04 - Tab end"},
    };
    for (auto [no, count, title, part] : counted)
        EXPECT_EQ(ChapterFileNamePart(QString::fromUtf8(title), no, count).toStdString(), part) << title;

    Touch("talk.flv");
    // A chapter file is named from the source base name, ` - `, then the chapter part.
    EXPECT_EQ(Name(Chapter("talk.flv", 3, "Intro"), ".mp3"), m_dir + "/talk - 03 - Intro.mp3");
    EXPECT_EQ(Name(Chapter("talk.flv", 5, "A/B: C?"), ".mp3"), m_dir + "/talk - 05 - A_B_ C_.mp3");
}

TEST_F(OutputFileNameTest, CustomAndSpecialFolders)
{
    Touch("talk.flv");
    OutputSettings out;
    out.outDirMode = kOutDirCustom;
    // A trailing slash, a trailing `/.` and surrounding blanks all reduce to the same folder.
    for (const QString& folder : {QString("/data/Out/"), QString("/data/Out/."), QString("  /data/Out  ")}) {
        out.outDir = folder;
        EXPECT_EQ(Name(Row("talk.flv"), ".wav", out), "/data/Out/talk.wav") << folder.toStdString();
    }
    out.outDirMode = kOutDirMusic;
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", out),
              NormalizeDir(GetSpecialFolderPath(TSpecialFolder::Music, {})) + "/talk.mp3");
}

TEST_F(OutputFileNameTest, UnattendedOutputFileAndFolder)
{
    Touch("talk.flv");
    TRunParams run;
    run.bAutoConvert = true;
    // A relative output file goes into the input's folder, or into `OutDir` when one is given. Its
    // own extension wins over `.mp3`. An absolute file, even directly in the root, is used as
    // given.
    run.OutFile = "x.wav";
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run), m_dir + "/x.wav");
    run.OutDir = m_dir + "/sub";
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run), m_dir + "/sub/x.wav");
    run.OutFile = "/elsewhere/y.mp3";
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run), "/elsewhere/y.mp3");
    run.OutFile = "/y.mp3"; // the root is a folder part too
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run), "/y.mp3");

    run.OutFile.clear();
    // A missing output folder is created with its parent folders.
    run.OutDir = m_dir + "/new/deeper";
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run), m_dir + "/new/deeper/talk.mp3");
    EXPECT_TRUE(QDir(m_dir + "/new/deeper").exists());
}

TEST_F(OutputFileNameTest, UnattendedFolderThatCannotBeMade)
{
    Touch("talk.flv");
    // `blocker` is a file, so no folder can be made below it.
    Touch("blocker");
    TRunParams run;
    run.bAutoConvert = true;
    run.OutDir = m_dir + "/blocker/out";
    bool close = false;
    // The failure gives no path, the error message, and a folder error outcome.
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run, &close), "");
    EXPECT_EQ(m_err, QString("Couldn't create directory \"%1\" !").arg(run.OutDir));
    EXPECT_TRUE(close);

    // With errors silenced the name is still built, and neither an error nor a folder error is
    // reported.
    run.Silent = slNoErrors;
    close = false;
    EXPECT_EQ(Name(Row("talk.flv"), ".mp3", {}, run, &close), m_dir + "/blocker/out/talk.mp3");
    EXPECT_EQ(m_err, "");
    EXPECT_FALSE(close);
}

TEST_F(OutputFileNameTest, KeptFolderTreeStaysInsideTheOutputFolder)
{
    struct Case
    {
        const char* addedFrom; // relative to m_dir; nullptr: the row came from no added folder
        const char* directory; // relative to m_dir
        const char* expected;  // below the output folder
    };
    // The part of the row's folder below the added folder is recreated under the output. `.` and
    // `//` are normalized. Rows with no added folder, or whose folder resolves outside it, get no
    // subfolder. `..x` is an ordinary name.
    const Case cases[] = {
        {"music", "music/Live/CD 1", "Live/CD 1/talk.mp3"},
        {"music", "music", "talk.mp3"},
        {"music/", "music/./Live//CD 1/", "Live/CD 1/talk.mp3"},
        {nullptr, "music/Live", "talk.mp3"},
        // Folders that are not below the added one, however they are written, never climb out.
        {"music", "other/Live", "talk.mp3"},
        {"music", "music/../../etc", "talk.mp3"},
        {"music/Live", "music/Live/../..", "talk.mp3"},
        {"music", "music/Live/../../music2", "talk.mp3"},
        {"music", "music/..x/y", "..x/y/talk.mp3"},
    };
    const QString out = m_dir + "/out";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.addedFrom ? c.addedFrom : "(none)") + " | " + c.directory);
        TFileRow row = Row("talk.flv", m_dir + "/" + c.directory);
        if (c.addedFrom)
            row.addedFrom = m_dir + "/" + c.addedFrom;
        OutputSettings custom;
        custom.outDirMode = kOutDirCustom;
        custom.outDir = out;
        custom.keepFolderTree = true;
        // Each case is checked once through the settings and once through an unattended output
        // folder.
        EXPECT_EQ(Name(row, ".mp3", custom), out + "/" + c.expected);
        TRunParams run;
        run.bAutoConvert = true;
        run.OutDir = out;
        EXPECT_EQ(Name(row, ".mp3", custom, run), out + "/" + c.expected);
    }
}

TEST_F(OutputFileNameTest, FolderTreeKeptOnlyWhenAskedAndNotBesideTheSource)
{
    TFileRow row = Row("talk.flv", m_dir + "/music/Live");
    row.addedFrom = m_dir + "/music";
    OutputSettings out;
    out.outDirMode = kOutDirCustom;
    out.outDir = m_dir + "/out";
    // Without `keepFolderTree` the output stays flat. With it, `Live` is kept for plain and
    // chapter rows alike.
    EXPECT_EQ(Name(row, ".mp3", out), m_dir + "/out/talk.mp3");
    out.keepFolderTree = true;
    EXPECT_EQ(Name(row, ".mp3", out), m_dir + "/out/Live/talk.mp3");
    TFileRow chapter = Chapter("talk.flv", 2, "Intro");
    chapter.colDirectory = row.colDirectory;
    chapter.addedFrom = row.addedFrom;
    EXPECT_EQ(Name(chapter, ".mp3", out), m_dir + "/out/Live/talk - 02 - Intro.mp3");
    // Writing beside the input ignores the tree, since the source folder already holds it.
    out.outDirMode = kOutDirSameAsInput;
    EXPECT_EQ(Name(row, ".mp3", out), m_dir + "/music/Live/talk.mp3");
}
