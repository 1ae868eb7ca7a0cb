// Initial application parameters, tool resolution in a temporary program folder, first-run flag.
#include "params/AppParams.h"
#include "params/ToolLocator.h"

#include "TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A version file: a [MAIN] section with tool, bits and ver keys, each line ending in CRLF.
QByteArray VerText(const char* tool, const char* bits, const char* ver)
{
    return QByteArray("[MAIN]\r\ntool=") + tool + "\r\nbits=" + bits + "\r\nver=" + ver + "\r\n";
}

/// A root folder holding the program folder "prog" (with an empty tools folder) and room beside it
/// for the shared "_common" folder.
class ToolsFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The tools folder must exist before InitAppParams points the parameters into this program
        // folder.
        ASSERT_TRUE(QDir().mkpath(Prog() + "/tools"));
        InitAppParams(params, Prog());
    }
    QString Root() const { return root.path(); }
    QString Prog() const { return root.path() + "/prog"; }
    // Writes ffmpeg.ver in Root()/folder with a version spelled in other letter case than the
    // constant the search asks for; withTool false leaves the version file without its tool.
    void AddVer(const QString& folder, const char* bits = "64", bool withTool = true)
    {
        WriteText(Root() + '/' + folder + "/ffmpeg.ver", VerText("FFmpeg", bits, "n-90709-GA56580B117"));
        if (withTool)
            Touch(Root() + '/' + folder + "/ffmpeg");
    }
    // Searches from the program folder for a 64-bit ffmpeg of kFFmpegToolsVersion; empty text when
    // nothing matches.
    QString Find() const { return FindToolByVerFiles(Prog(), "ffmpeg", "64", kFFmpegToolsVersion); }

    QTemporaryDir root;
    TAppParams params;
};

/// Hides every program on PATH for the life of the object.
class EmptyPath
{
  public:
    // Saves PATH, points it at the given folder, and the destructor puts the saved value back.
    explicit EmptyPath(const QString& dir) : m_saved(qgetenv("PATH")) { qputenv("PATH", dir.toLocal8Bit()); }
    ~EmptyPath() { qputenv("PATH", m_saved); }

  private:
    QByteArray m_saved;
};

} // namespace

// InitAppParams replaces earlier values: the language file is cleared, the output folder list
// emptied, and every path is derived from the program folder given.
TEST(AppParams, InitialValues)
{
    TAppParams p;
    p.LanguageIni = "old.ini";
    p.ArrListOutputDirectories.append({true, "/x"});
    InitAppParams(p, "/opt/vc");
    EXPECT_EQ(p.ToolsDir, "/opt/vc/tools");
    EXPECT_EQ(p.LangDir, "/opt/vc/lang");
    EXPECT_EQ(p.StylesDir, "/opt/vc/styles");
    EXPECT_EQ(p.ffmpeg, "/opt/vc/tools/FFmpeg64/ffmpeg");
    EXPECT_EQ(p.ffprobe, "/opt/vc/tools/FFmpeg64/ffprobe");
    EXPECT_EQ(p.MediaInfoDll, "/opt/vc/tools/MediaInfo64/libmediainfo.so.0");
    EXPECT_EQ(p.IniName, "/opt/vc/Vorcasta.ini");
    EXPECT_EQ(p.AudioBitratesFile, "/opt/vc/data/audio_bitrates.txt");
    EXPECT_EQ(p.ListFile_Directories, "/opt/vc/data/directories.ini");
    EXPECT_EQ(p.DirListFile, "/opt/vc/directories.txt");
    EXPECT_EQ(p.LastProfileFile, "/opt/vc/profiles/__Last.ini");
    EXPECT_TRUE(p.LanguageIni.isEmpty());
    EXPECT_TRUE(p.ArrListOutputDirectories.isEmpty());
    EXPECT_EQ(p.ColorProgressDark, MakeColor(45, 63, 104));
    EXPECT_EQ(p.ColorOK, MakeColor(31, 108, 224));
    EXPECT_EQ(p.ColorError, MakeColor(226, 53, 29));
    EXPECT_TRUE(p.DragAcceptDirectories && p.OpenFileAfterIconClick && p.SplitChapters);
    EXPECT_TRUE(p.AcceptAllMediaFiles);
    EXPECT_FALSE(p.DeleteIncomplete);
    EXPECT_EQ(p.FileAnalysis, faFull);
    EXPECT_EQ(p.RunParams.Overwrite, opRename);
    EXPECT_TRUE(p.RunParams.bSaveHtml);
    EXPECT_FALSE(p.RunParams.bAutoConvert);
    EXPECT_EQ(p.StyleName, "Windows");
    EXPECT_TRUE(p.BatPreview.isEmpty());
    EXPECT_EQ(p.MonospaceFont.Size, 0);
}

TEST(AppParams, ToolFileNames)
{
    // Tool names match in any letter case; an unknown tool such as "lame" has no file name, and
    // the search for it returns empty text.
    EXPECT_EQ(ToolFileName("FFmpeg"), "ffmpeg");
    EXPECT_EQ(ToolFileName("ffprobe"), "ffprobe");
    EXPECT_EQ(ToolFileName("mediainfo"), "libmediainfo.so.0");
    EXPECT_EQ(ToolFileName("lame"), "");
    EXPECT_EQ(ToolVerFileName("MEDIAINFO"), "MediaInfo.ver");
    EXPECT_EQ(FindToolByVerFiles("/tmp/x", "lame", "64", "1"), "");
}

TEST_F(ToolsFolder, DefaultPathsUnderToolsDirNeedNoSearch)
{
    for (const char* tool : {"ffmpeg", "ffplay", "ffprobe"})
        Touch(Prog() + "/tools/FFmpeg64/" + tool);
    AddVer("_common/x"); // would also match; the default path wins
    // The configured path does not exist and ffplay has none, so both fall back to the default
    // path under the tools folder.
    params.ffmpeg = "/nonexistent/ffmpeg";
    params.ffplay.clear();
    const ToolLocator tools(params);
    EXPECT_EQ(tools.GetFFmpegExe(), Prog() + "/tools/FFmpeg64/ffmpeg");
    EXPECT_EQ(params.ffmpeg, "/nonexistent/ffmpeg"); // a lookup writes nothing
    EXPECT_EQ(tools.GetFFplayExe(), Prog() + "/tools/FFmpeg64/ffplay");
    EXPECT_EQ(tools.GetFFprobeExe(), Prog() + "/tools/FFmpeg64/ffprobe");
}

// A relative configured path is resolved against the current folder, not the program folder, even
// though the same file exists under both; "bin/../bin" is cleaned away in the result.
TEST_F(ToolsFolder, RelativeConfiguredPathFollowsTheCurrentDirectory)
{
    QTemporaryDir cwd;
    Touch(cwd.path() + "/bin/my ffmpeg");
    Touch(Prog() + "/bin/my ffmpeg");
    Touch(Prog() + "/tools/FFmpeg64/ffmpeg");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    params.ffmpeg = "bin/../bin/my ffmpeg";
    const QString resolved = ToolLocator(params).GetFFmpegExe();
    // The current folder is restored at once, before the temporary folder behind it is deleted and
    // before later tests run.
    QDir::setCurrent(saved);
    EXPECT_EQ(resolved, cwd.path() + "/bin/my ffmpeg");
}

TEST_F(ToolsFolder, VersionFileInSharedFolderIgnoresCase)
{
    // A folder name with a space and capitals, one level inside "_common" beside the program
    // folder.
    AddVer("_common/FFmpeg N-90709");
    params.ffmpeg.clear();
    EXPECT_EQ(ToolLocator(params).GetFFmpegExe(), Root() + "/_common/FFmpeg N-90709/ffmpeg");
}

TEST_F(ToolsFolder, VersionFilesThatDoNotMatchAreSkipped)
{
    // Rejected for three reasons in turn: "a" is 32-bit, "b" lacks the [MAIN] section, "c" has
    // another version; only "d" matches.
    AddVer("_common/a", "32");
    WriteText(Root() + "/_common/b/ffmpeg.ver",
              "tool=ffmpeg\nbits=64\nver=N-90709-ga56580b117\n"); // no [MAIN]
    Touch(Root() + "/_common/b/ffmpeg");
    WriteText(Root() + "/_common/c/ffmpeg.ver", VerText("ffmpeg", "64", "N-1"));
    Touch(Root() + "/_common/c/ffmpeg");
    EXPECT_EQ(Find(), "");
    AddVer("_common/d");
    EXPECT_EQ(Find(), Root() + "/_common/d/ffmpeg");
}

TEST_F(ToolsFolder, FirstMatchingVersionFileDecides)
{
    // "a" is found before "B" although 'B' comes first by byte value, so the order ignores letter
    // case.
    AddVer("_common/a");
    AddVer("_common/B");
    EXPECT_EQ(Find(), Root() + "/_common/a/ffmpeg");

    // With the tool file of "a" removed the whole search gives empty text: its version file still
    // matches and decides, and "B" is not tried.
    QFile::remove(Root() + "/_common/a/ffmpeg");
    EXPECT_EQ(Find(), ""); // a still decides, in the shared folder and in its parent
    AddVer("0shared");     // sorts before "_common" in the parent's search
    EXPECT_EQ(Find(), Root() + "/0shared/ffmpeg");
}

TEST_F(ToolsFolder, SystemToolsAreTheLastResort)
{
    // The test needs ffmpeg on PATH and fails without it.
    const QString systemFfmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(systemFfmpeg.isEmpty()) << "ffmpeg is not installed";
    params.ffmpeg.clear();
    EXPECT_EQ(ToolLocator(params).GetFFmpegExe(), systemFfmpeg);
    EXPECT_EQ(params.ffmpeg, "");

    // A shared-folder tool comes before the system one (the next start lists the folders again).
    AddVer("_common/x");
    // A fresh start of the parameters, so the version file added after the first lookup is listed.
    InitAppParams(params, Prog());
    EXPECT_EQ(ToolLocator(params).GetFFmpegExe(), Root() + "/_common/x/ffmpeg");

    // With PATH pointing at an empty folder and no ffprobe under "_common/x", nothing is left to
    // find.
    QTemporaryDir emptyBin;
    EmptyPath noPath(emptyBin.path());
    EXPECT_EQ(ToolLocator(params).GetFFprobeExe(), "");
}

TEST_F(ToolsFolder, ToolsDirSetAfterASystemLookupStillWins)
{
    const QString systemFfmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(systemFfmpeg.isEmpty()) << "ffmpeg is not installed";
    // Stores the system path as the configured ffmpeg while the tools folder holds none.
    StoreOwnToolPath(params, TTool::FFmpeg); // start-up, before the settings name a tools folder
    ASSERT_EQ(ToolLocator(params).GetFFmpegExe(), systemFfmpeg);

    QTemporaryDir configured;
    Touch(configured.path() + "/FFmpeg64/ffmpeg");
    // A tools folder set later wins over the system path stored before.
    params.ToolsDir = configured.path();
    EXPECT_EQ(ToolLocator(params).GetFFmpegExe(), configured.path() + "/FFmpeg64/ffmpeg");
}

TEST_F(ToolsFolder, MediaInfoFromTheSystemLibraryFolders)
{
    const QString resolved = ToolLocator(params).GetMediaInfoDll();
    // Skipped rather than failed when the library is not installed anywhere.
    if (resolved.isEmpty())
        GTEST_SKIP() << "libmediainfo is not installed";
    EXPECT_TRUE(resolved.endsWith("/libmediainfo.so.0"));
    EXPECT_TRUE(resolved.startsWith("/usr/") || resolved.startsWith("/lib/"));
}

// Only a [MAIN] section with Left=0 means this is not the first run; no file, another number,
// non-numeric text or the wrong section all mean a first run.
TEST_F(ToolsFolder, FirstRunFlagFromTheSettingsFile)
{
    const struct
    {
        const char* ini;
        bool firstRun;
    } cases[] = {
        {nullptr, true},
        {"[MAIN]\nLeft=0\n", false},
        {"[MAIN]\nLeft=120\n", true},
        {"[MAIN]\nLeft=abc\n", true},
        {"[OTHER]\nLeft=0\n", true},
    };
    for (const auto& c : cases) {
        // Removed before each case, so a file from the previous case cannot decide this one.
        QFile::remove(params.IniName);
        if (c.ini)
            WriteText(params.IniName, c.ini);
        // Set to the opposite of the expected value, so the check below proves CheckIniFile writes
        // FirstRunLanguage.
        FirstRunLanguage = !c.firstRun;
        EXPECT_EQ(CheckIniFile(params), c.firstRun) << (c.ini ? c.ini : "no file");
        EXPECT_EQ(FirstRunLanguage, c.firstRun);
    }
}

TEST(AppParams, ToolMissingMessageFillsArchiveAndProgramNames)
{
    // Each "\\n" in the source (backslash, n) becomes CRLF, and the two %s are filled in order
    // with the archive name and the program name.
    EXPECT_EQ(ToolMissingMsgText("Could not find FFmpeg encoder!\\n\\nExtract (%s). Get %s from x."),
              "Could not find FFmpeg encoder!\r\n\r\nExtract (Vorcasta_PORTABLE.zip). Get Vorcasta from x.");
}
