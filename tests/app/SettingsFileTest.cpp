// The settings file: round trip, the reading rules of every key kind, and failures that lose nothing.
#include "app/SettingsFile.h"
#include "TestFiles.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "params/AppParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 1920 by 1080 screen at the origin that the reading rules clamp window bounds against. For
// example, Left=5000 lies past the width and reads back as 0.
const QRect kScreen(0, 0, 1920, 1080);

// Indexes the column array by the enum's integer value and returns a reference, so an assignment
// through it changes the settings in place.
TColumnInfo& Column(AppSettings& s, TFileColumn c)
{
    return s.fileList.columns[static_cast<int>(c)];
}

// Each test gets a fresh temporary folder, and the params are initialised against it, so default
// folders and relative paths resolve inside it and vanish with it.
class SettingsFile : public ::testing::Test
{
  protected:
    // gtest calls this before each test. The case loop below also calls it by hand to reset params
    // and encoder, but it never touches m_settings, which that loop resets itself.
    void SetUp() override
    {
        InitAppParams(m_params, m_dir.path());
        SetDefaultParams(m_encoder, "Auto");
        m_ini = m_dir.filePath("Vorcasta.ini");
    }

    // Prefixes the [MAIN] header so a case only gives key lines. It then runs the read and its
    // follow-up in that order, as start-up does.
    void Load(const QByteArray& text, const QRect& screen = kScreen)
    {
        // Replaces the whole file, so keys from an earlier Load in the same test do not linger.
        WriteText(m_ini, "[MAIN]\n" + text);
        const SettingsTarget target{m_params, m_strings, m_settings, m_encoder};
        ApplySettingsFollowUp(LoadSettingsFromIni(m_ini, target, screen), target);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Declared first so the folder exists before SetUp and the helpers use its path.
    QTemporaryDir m_dir;
    QString m_ini;
    TAppParams m_params;
    TAppStrings m_strings;
    AppSettings m_settings;
    EncoderSettings m_encoder;
};

} // namespace

TEST_F(SettingsFile, SaveThenLoadGivesTheSameValues)
{
    // Both folders must exist: a LastDir that does not exist is not taken (see the missing LastDir
    // case), and a missing StylesDir falls back. The non-ASCII names test the UTF-8 path through
    // save and load.
    QDir(m_dir.path()).mkpath("Ścieżka wyjścia/ünïcode");
    QDir(m_dir.path()).mkpath("styles2");
    AppSettings s;
    s.panels = {false, true, false, true, false};
    s.tags.tagMode = kTagNoMetadata;
    s.tags.addEncoderInfo = false;
    s.tags.autoNumbering = false;
    s.tags.mp3TagsToWrite = mttwID3v1;
    s.tags.aacTagsToWrite = attwID3;
    s.output = {kOutDirCustom, Path("Ścieżka wyjścia/ünïcode"), opSkip, true};
    s.keepFileDates = true;
    s.jobs = 3;
    // Left 12, Top 34, width 800 and height 600 all lie inside kScreen, so no clamping alters
    // them. Maximized is false, so the bounds are written.
    s.window = {12, 34, 800, 600, false, true};
    s.fileList.gridLines = false;
    s.fileList.rowIndicator = false;
    s.fileList.gridFooter = false;
    // 33 lies inside the RowHeight range of 12 to 50, and 15 inside the font size range of 6 to
    // 20, so both survive the read unchanged.
    s.fileList.rowHeight = 33;
    s.fileList.allowRowMoving = false;
    s.fileList.allowColumnMoving = false;
    s.fileList.fontName = "Noto Sans Łódź 日本";
    s.fileList.fontSize = 15;
    // Starts from the column's current entry and changes only position, width and visibility, so
    // its other fields keep their defaults and must still compare equal.
    Column(s, TFileColumn::colStatus) = [&] {
        TColumnInfo c = Column(s, TFileColumn::colStatus);
        c.Position = 2;
        c.Width = 140;
        c.Visible = false;
        return c;
    }();
    s.lastDir = Path("Ścieżka wyjścia");
    s.tags.coverFile = Path("Okładka.png");
    s.progress = ProgressWindowSettings{true, 5, 6, 700, 400};
    // Written as StyleName but read into the params' StyleName, not back here. That is why
    // back.styleManagerStyle is preset to the same value before comparing.
    s.styleManagerStyle = "Carbon";
    m_params.StylesDir = Path("styles2");
    m_params.LanguageIni = "";
    m_params.FileAnalysis = faQuick;
    m_params.OpenFileAfterIconClick = false;
    m_params.DragAcceptDirectories = false;
    m_params.SplitChapters = false;
    m_params.VerifyOutputs = true;
    m_encoder.afterConversion = acCloseWindows;
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, s, m_encoder));

    // A fresh params, encoder and settings, so a value can only match if it came through the file.
    TAppParams p;
    InitAppParams(p, m_dir.path());
    EncoderSettings e;
    AppSettings back;
    // The optional is engaged before the read, so the [PROGRESS] values have a struct to go into.
    back.progress = ProgressWindowSettings{};
    back.styleManagerStyle = "Carbon";
    const SettingsTarget target{p, m_strings, back, e};
    ApplySettingsFollowUp(LoadSettingsFromIni(m_ini, target, kScreen), target); // [PROGRESS] too
    // Written, never read.
    back.progress->left = 5;
    back.progress->top = 6;
    back.progress->height = 400;
    // A whole-struct comparison, so any field the round trip drops or moves into another field
    // fails here.
    EXPECT_EQ(back, s);
    // Compared with the integer 2, the index the cbAfterConversion case also reads as closing
    // windows.
    EXPECT_EQ(e.afterConversion, 2);
    EXPECT_EQ(p.StylesDir, Path("styles2"));
    EXPECT_EQ(p.FileAnalysis, faQuick);
    EXPECT_EQ(p.StyleName, "Carbon");
    EXPECT_FALSE(p.OpenFileAfterIconClick);
    EXPECT_FALSE(p.DragAcceptDirectories);
    EXPECT_FALSE(p.SplitChapters);
    EXPECT_TRUE(p.VerifyOutputs);
}

TEST_F(SettingsFile, WritesTheKeysInTheirOrderAndLeavesReadOnlyKeysOut)
{
    // Engaged so a [PROGRESS] section is written, in contrast with the reset further down.
    m_settings.progress = ProgressWindowSettings{};
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    const IniFile ini = IniFile::Load(m_ini);
    QStringList keys;
    // Pairs keeps the order of the file, which lets the key order itself be compared.
    for (const auto& pair : ini.Pairs("MAIN"))
        keys << pair.first;
    const QStringList head{"AcceptAllMediaFiles",
                           "StylesDir",
                           "fpOutputExpanded",
                           "fpProfileExpanded",
                           "fpAudioExpanded",
                           "fpAdditionalExpanded",
                           "fpTagExpanded",
                           "TagSettings",
                           "TagAddEncoderInfo",
                           "TagAutoNumbering",
                           "MP3TagsToWrite",
                           "AACTagsToWrite",
                           "TagCoverFile",
                           "LanguageIni",
                           "Left",
                           "Top",
                           "Width",
                           "Height",
                           "Maximized",
                           "RightPanelCollapsed",
                           "cbOutputExists",
                           "cbAfterConversion",
                           "OutDirMode",
                           "OutDir",
                           "KeepFolderTree",
                           "NamePattern",
                           "KeepFileDates",
                           "Jobs",
                           "GridLines",
                           "RowIndicator",
                           "GridFooter",
                           "RowHeight",
                           "AllowRowMoving",
                           "AllowColumnMoving",
                           "ListFontName",
                           "ListFontSize",
                           "FileAnalysis",
                           "OpenFileAfterIconClick",
                           "LastDir",
                           "DragAcceptDirectories",
                           "SplitChapters",
                           "VerifyOutputs",
                           "colNo"};
    // Only the leading keys are compared. The remaining column keys follow colNo, and their count
    // depends on the default column table.
    EXPECT_EQ(keys.mid(0, head.size()), head);
    // None of these names appears after saving these default settings.
    for (const char* readOnly : {"EscExit", "ffmpeg", "ffplay", "ffprobe", "MediaInfoDll", "ToolsDir",
                                 "StyleName", "colStatusInt", "colFileType"})
        EXPECT_FALSE(ini.HasKey("MAIN", readOnly)) << readOnly;
    // Choice fields are stored as words, not numbers. The defaults come out as Copy, ID3v1+ID3v2,
    // THESAME and Full, and RowHeight as 22.
    EXPECT_EQ(ini.ReadString("MAIN", "TagSettings"), "Copy");
    EXPECT_EQ(ini.ReadString("MAIN", "MP3TagsToWrite"), "ID3v1+ID3v2");
    EXPECT_EQ(ini.ReadString("MAIN", "OutDirMode"), "THESAME");
    EXPECT_EQ(ini.ReadString("MAIN", "FileAnalysis"), "Full");
    EXPECT_EQ(ini.ReadInteger("MAIN", "RowHeight", 0), 22);
    // Each column with Tag 0 is stored as position, width and visibility. The width must be
    // positive, because a stored 0 reads back as the default width.
    for (const TColumnInfo& c : m_settings.fileList.columns) {
        if (c.Tag != 0)
            continue;
        const QStringList parts = ini.ReadString("MAIN", c.Name).split(',');
        ASSERT_EQ(parts.size(), 3) << c.Name.toStdString();
        EXPECT_GT(parts[1].toInt(), 0) << c.Name.toStdString();
    }
    QStringList progress;
    for (const auto& pair : ini.Pairs("PROGRESS"))
        progress << pair.first;
    EXPECT_EQ(progress, QStringList({"CloseAfterConversion", "Left", "Top", "Width", "Height"}));

    // The file is removed first because a save keeps sections it does not own. Without this, the
    // [PROGRESS] from the first save would survive and the check below could not tell.
    m_settings.progress.reset();
    QFile::remove(m_ini);
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    EXPECT_FALSE(IniFile::Load(m_ini).HasSection("PROGRESS"));
}

// A whole file as the program writes it, with the keys that are only read and a section of the
// user's own: read and written back unchanged, it is the same bytes, whether every key is written or
// only the keys changed since the read (as a second copy of the program does).
TEST_F(SettingsFile, AWholeFileReadAndWrittenBackIsTheSameBytes)
{
    // StylesDir and LastDir are only taken when they exist, so both folders are created for the
    // values in the file to be kept.
    QDir(m_dir.path()).mkpath("Style");
    QDir(m_dir.path()).mkpath("Ostatni");
    const QString dir = m_dir.path();
    // Left=-120 is only partly off screen, so it is kept as written, like the -300 case below.
    QStringList lines{"[MAIN]",
                      "EscExit=1",
                      "UpdateCheckUrl=http://127.0.0.1:9/ver.ini",
                      "AcceptAllMediaFiles=1",
                      "ffmpeg=/opt/ff/ffmpeg",
                      "ToolsDir=/opt/ff",
                      "StylesDir=" + dir + "/Style",
                      "fpOutputExpanded=0",
                      "fpProfileExpanded=1",
                      "fpAudioExpanded=0",
                      "fpAdditionalExpanded=1",
                      "fpTagExpanded=0",
                      "TagSettings=Add",
                      "TagAddEncoderInfo=0",
                      "TagAutoNumbering=1",
                      "MP3TagsToWrite=ID3v2",
                      "AACTagsToWrite=APE+ID3",
                      "TagCoverFile=" + dir + "/Okładka.png",
                      "LanguageIni=Polski.ini",
                      "Left=-120",
                      "Top=40",
                      "Width=900",
                      "Height=640",
                      "Maximized=0",
                      "RightPanelCollapsed=1",
                      "cbOutputExists=2",
                      "cbAfterConversion=1",
                      "OutDirMode=CUSTOM",
                      "OutDir=" + dir + "/Wyjście 日本",
                      "KeepFolderTree=1",
                      "NamePattern=%albumartist%/%album%/%track% %title%",
                      "KeepFileDates=1",
                      "Jobs=4",
                      "GridLines=0",
                      "RowIndicator=1",
                      "GridFooter=0",
                      "RowHeight=30",
                      "AllowRowMoving=0",
                      "AllowColumnMoving=1",
                      "ListFontName=DejaVu Sans",
                      "ListFontSize=11",
                      "FileAnalysis=Quick",
                      "OpenFileAfterIconClick=0",
                      "LastDir=" + dir + "/Ostatni",
                      "DragAcceptDirectories=1",
                      "StyleName=Carbon Mod",
                      "SplitChapters=1",
                      "VerifyOutputs=0"};
    // Gives each stored column distinct values. n counts only Tag 0 columns, so the first gets
    // 29,41,0 and the second 28,42,1.
    int n = 0;
    for (const TColumnInfo& c : FileListLayout::DefaultColumns()) {
        if (c.Tag != 0)
            continue;
        lines << QStringLiteral("%1=%2,%3,%4").arg(c.Name).arg(29 - n).arg(41 + n).arg(n % 2);
        ++n;
    }
    lines << ""
          << "[PROGRESS]"
          << "CloseAfterConversion=1"
          << "Left=15"
          << "Top=25"
          << "Width=800"
          << "Height=300"
          << ""
          << "[Mine]"
          << "x=y";
    // CRLF line ends with one after the last line, so the byte comparison also checks that line
    // layout.
    const QByteArray bytes = (lines.join("\r\n") + "\r\n").toUtf8();
    WriteText(m_ini, bytes);

    // Engaged so the read fills it from [PROGRESS].
    m_settings.progress = ProgressWindowSettings{};
    const SettingsTarget target{m_params, m_strings, m_settings, m_encoder};
    ApplySettingsFollowUp(LoadSettingsFromIni(m_ini, target, kScreen), target);
    // What the progress window and the style manager hold at exit: the file's own, not read back.
    m_settings.progress->left = 15;
    m_settings.progress->top = 25;
    m_settings.progress->height = 300;
    m_settings.styleManagerStyle = m_params.StyleName;
    // Snapshots the keys as they stand after the read, used as the baseline for the second save.
    const IniFile asRead = SettingsKeys(m_params, m_settings, m_encoder);

    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    EXPECT_EQ(ReadAll(m_ini), bytes);
    // Nothing differs from the baseline, so this save writes no key and must leave the bytes as
    // the previous save left them.
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder, &asRead));
    EXPECT_EQ(ReadAll(m_ini), bytes);
}

TEST_F(SettingsFile, HandEditedKeysSurviveASaveAndMaximisedKeepsTheNormalBounds)
{
    // EscExit and ffmpeg are keys the program never writes, and [Mine] is a section it does not
    // know. The save must keep all three.
    WriteText(m_ini,
              "[MAIN]\nEscExit=1\nffmpeg=/opt/ff\nLeft=11\nTop=22\nWidth=333\nHeight=444\n[Mine]\nx=y\n");
    // Maximised, so the bounds are not written. The file keeps the 11 and 333 written before,
    // while Maximized becomes true.
    m_settings.window = {500, 500, 1920, 1080, true, false};
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    const IniFile ini = IniFile::Load(m_ini);
    EXPECT_EQ(ini.ReadString("MAIN", "EscExit"), "1");
    EXPECT_EQ(ini.ReadString("MAIN", "ffmpeg"), "/opt/ff");
    EXPECT_EQ(ini.ReadString("Mine", "x"), "y");
    EXPECT_EQ(ini.ReadInteger("MAIN", "Left", 0), 11);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Width", 0), 333);
    EXPECT_TRUE(ini.ReadBool("MAIN", "Maximized", false));
}

// One read case: the key lines that follow [MAIN], a predicate over the three targets after the
// load, and a label printed on failure.
struct ReadCase
{
    const char* lines;
    std::function<bool(const AppSettings&, const TAppParams&, const EncoderSettings&)> check;
    const char* what;
};

TEST_F(SettingsFile, ReadingRulesOfEveryKeyKind)
{
    // Clamps keep a window with part on screen: Left -300 stays but -1921 or 5000 become 0, and
    // Top 1080 stays but 1081 becomes 0. Choice words are trimmed and case-blind, except
    // FileAnalysis, which is only case-blind. Unknown words give the first choice (0 or faFull)
    // rather than keeping the old value. EscExit=1 serves as a line that sets none of the checked
    // keys.
    const std::vector<ReadCase> cases{
        {"Left=5000", [](auto& s, auto&, auto&) { return s.window.left == 0; }, "Left beyond the screen"},
        {"Left=-1921", [](auto& s, auto&, auto&) { return s.window.left == 0; }, "Left far to the left"},
        {"Left=-300", [](auto& s, auto&, auto&) { return s.window.left == -300; }, "Left partly off screen"},
        {"Top=-1", [](auto& s, auto&, auto&) { return s.window.top == 0; }, "Top above the screen"},
        {"Top=1081", [](auto& s, auto&, auto&) { return s.window.top == 0; }, "Top below the screen"},
        {"Top=1080", [](auto& s, auto&, auto&) { return s.window.top == 1080; }, "Top on the edge"},
        {"RowHeight=80", [](auto& s, auto&, auto&) { return s.fileList.rowHeight == 50; }, "RowHeight 80"},
        {"RowHeight=3", [](auto& s, auto&, auto&) { return s.fileList.rowHeight == 12; }, "RowHeight 3"},
        {"ListFontSize=3", [](auto& s, auto&, auto&) { return s.fileList.fontSize == 6; }, "font size 3"},
        {"ListFontSize=99", [](auto& s, auto&, auto&) { return s.fileList.fontSize == 20; }, "font size 99"},
        {"TagSettings=  add  ", [](auto& s, auto&, auto&) { return s.tags.tagMode == kTagAddCustom; }, "add"},
        {"TagSettings=none", [](auto& s, auto&, auto&) { return s.tags.tagMode == kTagNoMetadata; }, "none"},
        {"TagSettings=copy please", [](auto& s, auto&, auto&) { return s.tags.tagMode == 0; },
         "unknown tag mode"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return s.tags.tagMode == 0; }, "TagSettings missing: Copy"},
        {"MP3TagsToWrite=id3v2", [](auto& s, auto&, auto&) { return s.tags.mp3TagsToWrite == mttwID3v2; },
         "id3v2"},
        {"AACTagsToWrite=ape+id3", [](auto& s, auto&, auto&) { return s.tags.aacTagsToWrite == atteBoth; },
         "ape+id3"},
        {"OutDirMode= custom", [](auto& s, auto&, auto&) { return s.output.outDirMode == kOutDirCustom; },
         "custom"},
        {"OutDirMode=Desktop2", [](auto& s, auto&, auto&) { return s.output.outDirMode == 0; },
         "unknown dir mode"},
        {"FileAnalysis=quick", [](auto&, auto& p, auto&) { return p.FileAnalysis == faQuick; }, "quick"},
        {"FileAnalysis=none", [](auto&, auto& p, auto&) { return p.FileAnalysis == faNone; }, "none"},
        {"FileAnalysis=fast", [](auto&, auto& p, auto&) { return p.FileAnalysis == faFull; },
         "unknown analysis"},
        {"FileAnalysis= quick", [](auto&, auto& p, auto&) { return p.FileAnalysis == faFull; },
         "analysis with a leading blank"},
        {"FileAnalysis=None\t", [](auto&, auto& p, auto&) { return p.FileAnalysis == faFull; },
         "analysis with a trailing tab"},
        {"  fileanalysis=Quick", [](auto&, auto& p, auto&) { return p.FileAnalysis == faQuick; },
         "indented key in another letter case"},
        {"cbOutputExists=2", [](auto& s, auto&, auto&) { return s.output.outputExists == opSkip; }, "skip"},
        {"cbOutputExists=7", [](auto& s, auto&, auto&) { return s.output.outputExists == opOverwrite; },
         "index out of range keeps"},
        {"cbAfterConversion=2", [](auto&, auto&, auto& e) { return e.afterConversion == 2; },
         "close windows"},
        {"KeepFileDates=yes", [](auto& s, auto&, auto&) { return s.keepFileDates; },
         "malformed Boolean keeps"},
        {"KeepFileDates=0", [](auto& s, auto&, auto&) { return !s.keepFileDates; }, "Boolean 0"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return !s.output.keepFolderTree; },
         "an older file keeps the flat output folder"},
        {"KeepFolderTree=1", [](auto& s, auto&, auto&) { return s.output.keepFolderTree; }, "tree kept"},
        {"Jobs=2", [](auto& s, auto&, auto&) { return s.jobs == 2; }, "two jobs"},
        {"Jobs=-3", [](auto& s, auto&, auto&) { return s.jobs == 0; }, "negative jobs mean one per core"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return s.jobs == 0; }, "Jobs default one per core"},
        {"GridFooter=-7", [](auto& s, auto&, auto&) { return s.fileList.gridFooter; }, "non-zero is true"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return !s.window.rightPanelCollapsed; },
         "RightPanelCollapsed default 0"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return s.fileList.gridLines; }, "GridLines default 1"},
        {"EscExit=1", [](auto& s, auto&, auto&) { return s.escExit; }, "EscExit"},
        {"AcceptAllMediaFiles=1", [](auto&, auto& p, auto&) { return p.AcceptAllMediaFiles; }, "accept all"},
        {"AcceptAllMediaFiles=0", [](auto&, auto& p, auto&) { return !p.AcceptAllMediaFiles; }, "Flash only"},
        {"EscExit=1", [](auto&, auto& p, auto&) { return p.AcceptAllMediaFiles; },
         "every media file by default"},
        {"LastDir=/nonexistent/folder", [](auto& s, auto&, auto&) { return s.lastDir == "/kept"; },
         "missing LastDir"},
        {"colNo=3, 50 ,0",
         [](auto& s, auto&, auto&) {
             // The value has blanks around 50, and still gives position 3, width 50 and hidden.
             const TColumnInfo& c = s.fileList.columns[0];
             return c.Position == 3 && c.Width == 50 && !c.Visible;
         },
         "column layout"},
        {"colNo=3,50", [](auto& s, auto&, auto&) { return s.fileList.columns[0].Position == 0; },
         "malformed column layout"},
        {"colAudioCodec=21,0,1",
         [](auto& s, auto&, auto&) {
             // A stored width of 0 is replaced by kDefaultColumnWidth instead of hiding the column
             // at zero width.
             return s.fileList.columns[int(TFileColumn::colAudioCodec)].Width == kDefaultColumnWidth;
         },
         "stored width 0 is the default width"},
    };
    // Before each case the settings are set away from their defaults, so the cases that keep a
    // value can be told apart from a fallback. For example, cbOutputExists=7 must leave
    // opOverwrite, and KeepFileDates=yes must leave true.
    for (const ReadCase& c : cases) {
        SetUp();
        m_settings = AppSettings{};
        m_settings.tags.tagMode = kTagAddCustom;
        m_settings.output.outputExists = opOverwrite;
        m_settings.keepFileDates = true;
        m_settings.window.rightPanelCollapsed = true;
        // Preset false, yet the case without the key expects true. A missing key sets its default
        // rather than keeping the old value, and the same holds for rightPanelCollapsed.
        m_settings.fileList.gridLines = false;
        m_settings.lastDir = "/kept";
        Load(c.lines);
        EXPECT_TRUE(c.check(m_settings, m_params, m_encoder)) << c.what;
    }
}

TEST_F(SettingsFile, UntrimmedAnalysisValueIsSavedAsWhatItSelected)
{
    // The [Other] section's value must not be read. Within MAIN the first of the two duplicates is
    // used: its leading blank makes it unknown and gives faFull, whereas the later None would have
    // given faNone.
    WriteText(m_ini,
              "[Other]\r\nFileAnalysis=None\r\n[MAIN]\r\nFileAnalysis= quick\r\nFileAnalysis=None\r\n");
    // Preset to faNone so faFull cannot come from the value being kept.
    m_params.FileAnalysis = faNone;
    LoadSettingsFromIni(m_ini, {m_params, m_strings, m_settings, m_encoder}, kScreen);
    EXPECT_EQ(m_params.FileAnalysis, faFull);
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    // The saved word is the one for what was selected, not the raw text that was read.
    EXPECT_EQ(IniFile::Load(m_ini).ReadString("MAIN", "FileAnalysis"), "Full");
}

TEST_F(SettingsFile, OutputFolderIsMadeAbsoluteOnceAndEmptyMeansTheDesktop)
{
    const QString elsewhere = Path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString oldCwd = QDir::currentPath();
    // The current folder is moved elsewhere, so the expected paths show relative values resolve
    // against the settings file's folder, not the current one.
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    struct Case
    {
        QByteArray lines;
        QString outDir;
    };
    // An empty or missing OutDir gives the desktop. Trailing slashes go away, and ../up/./x is
    // cleaned against the temporary folder.
    const Case cases[] = {
        {"OutDirMode=CUSTOM\nOutDir=\n", GetDesktopDir()},
        {"OutDirMode=CUSTOM\n", GetDesktopDir()},
        {"OutDirMode=CUSTOM\nOutDir=out ü/\n", Path("out ü")},
        {"OutDirMode=CUSTOM\nOutDir=../up/./x\n", QDir::cleanPath(m_dir.path() + "/../up/x")},
        {"OutDirMode=CUSTOM\nOutDir=/abs/dir/\n", "/abs/dir"},
    };
    for (const Case& c : cases) {
        m_settings.output.outDir.clear();
        Load(c.lines);
        EXPECT_EQ(m_settings.output.outDir, c.outDir) << c.lines.toStdString();
        EXPECT_TRUE(QFileInfo(m_settings.output.outDir).isAbsolute()) << c.lines.toStdString();
    }
    // Saved absolute, so the next start reads the same folder from any current folder.
    Load("OutDir=rel\n");
    ASSERT_TRUE(SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder));
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(IniFile::Load(m_ini).ReadString("MAIN", "OutDir"), Path("rel"));
}

TEST(SettingsChoiceWords, FileAnalysisIsUpperCasedButNotTrimmed)
{
    // Upper-casing makes QuIcK match, but the leading blank makes the second word unknown and
    // gives faFull. TagModeFromIni trims tabs and blanks.
    EXPECT_EQ(FileAnalysisFromIni("QuIcK"), faQuick);
    EXPECT_EQ(FileAnalysisFromIni(" quick"), faFull);
    EXPECT_EQ(TagModeFromIni("\t add "), kTagAddCustom);
    // Pins the step in header height between font sizes 13 and 14.
    EXPECT_EQ(HeaderHeightForFontSize(13), 22);
    EXPECT_EQ(HeaderHeightForFontSize(14), 34);
}

TEST_F(SettingsFile, ToolKeysResolveAgainstTheCurrentFolderAndFallBack)
{
    // Creates the files that the existence checks below look for.
    WriteText(Path("work/bin/myffmpeg"), "x");
    WriteText(Path("tools/FFmpeg64/ffplay"), "x");
    QDir(m_dir.path()).mkpath("newtools/");
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("work")));
    // With the current folder at work, bin/myffmpeg resolves to work/bin/myffmpeg and ../newtools/
    // to the newtools folder without its trailing slash. The ffplay path does not exist and falls
    // back to a file under the old tools folder.
    Load("ffmpeg=bin/myffmpeg\nffplay=/nonexistent/ffplay\nToolsDir=../newtools/\nffprobe=" +
         Path("work/bin/myffmpeg").toUtf8() + "\n");
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(m_params.ffmpeg, Path("work/bin/myffmpeg"));
    EXPECT_EQ(m_params.ffplay, Path("tools/FFmpeg64/ffplay")); // resolved before ToolsDir changed
    EXPECT_EQ(m_params.ffprobe, Path("work/bin/myffmpeg"));
    EXPECT_EQ(m_params.ToolsDir, Path("newtools"));

    // A ToolsDir that does not exist keeps newtools from the previous load. StylesDir stays at the
    // styles folder.
    Load("ToolsDir=/nonexistent/tools\nStylesDir=/nonexistent/styles\n");
    EXPECT_EQ(m_params.ToolsDir, Path("newtools"));
    EXPECT_EQ(m_params.StylesDir, Path("styles"));
}

// Reading only reads: the tool lookups and the language file come after it, from start-up.
TEST_F(SettingsFile, TheReadResolvesNoToolAndLoadsNoLanguage)
{
    WriteText(Path("lang/Partial.ini"), "[INFO]\nLangName_InEnglish=Partial\n[MAIN]\nNo=Nie\n");
    WriteText(m_ini, "[MAIN]\nffplay=/nonexistent/ffplay\nLanguageIni=Partial.ini\n");
    const SettingsTarget target{m_params, m_strings, m_settings, m_encoder};
    // The read alone only stores the raw ffplay and LanguageIni values and leaves the texts
    // English. The follow-up then resolves the tool and loads the language.
    const SettingsFollowUp next = LoadSettingsFromIni(m_ini, target, kScreen);
    EXPECT_EQ(m_params.ffplay, "/nonexistent/ffplay");
    EXPECT_EQ(m_params.LanguageIni, "Partial.ini");
    EXPECT_EQ(m_strings.Main.No, "No");
    ApplySettingsFollowUp(next, target);
    // Only checks that the raw value was replaced, whatever path the lookup found.
    EXPECT_NE(m_params.ffplay, "/nonexistent/ffplay");
    EXPECT_EQ(m_strings.Main.No, "Nie");
}

TEST_F(SettingsFile, LanguageKeyReloadsTheTextsFromEnglish)
{
    WriteText(Path("lang/Partial.ini"), "[INFO]\nLangName_InEnglish=Partial\n[MAIN]\nNo=Nie\n");
    // Partial.ini has no Yes, so after loading it Yes can only be English if the texts were reset
    // before the language was applied.
    m_strings.Main.Yes = "Ja"; // left over from another language
    Load("LanguageIni=Partial.ini\n");
    EXPECT_EQ(m_params.LanguageIni, "Partial.ini");
    EXPECT_EQ(m_strings.Main.No, "Nie");
    EXPECT_EQ(m_strings.Main.Yes, "Yes");

    // The name is still recorded when the file is absent, and the texts return to English.
    Load("LanguageIni=Deleted.ini\n");
    EXPECT_EQ(m_params.LanguageIni, "Deleted.ini");
    EXPECT_EQ(m_strings.Main.No, "No");
}

TEST_F(SettingsFile, MissingFileChangesNothing)
{
    const AppSettings before = m_settings;
    const TAppParams paramsBefore = m_params;
    // The follow-up is not applied here, so only the read itself is tested.
    LoadSettingsFromIni(Path("absent.ini"), {m_params, m_strings, m_settings, m_encoder}, kScreen);
    EXPECT_EQ(m_settings, before);
    EXPECT_EQ(m_params.ffmpeg, paramsBefore.ffmpeg);
    EXPECT_EQ(m_params.LanguageIni, paramsBefore.LanguageIni);
}

TEST_F(SettingsFile, UnwritablePlacesFailQuietlyAndKeepWhatWasThere)
{
    WriteText(Path("afile"), "x");
    // The parent path is a file, so the save fails and the file keeps its content.
    EXPECT_FALSE(SaveSettingsToIni(Path("afile/Vorcasta.ini"), m_params, m_settings, m_encoder));
    EXPECT_EQ(ReadAll(Path("afile")), "x");

    WriteText(Path("dir.ini/inside"), "keep");
    // The target is a folder. The save fails and the folder's content stays.
    EXPECT_FALSE(SaveSettingsToIni(Path("dir.ini"), m_params, m_settings, m_encoder));
    EXPECT_EQ(ReadAll(Path("dir.ini/inside")), "keep");
}

#ifdef Q_OS_LINUX
TEST_F(SettingsFile, FullDiskLeavesTheOldFileIntact)
{
    const QByteArray old = "[MAIN]\nLeft=1\n";
    WriteText(m_ini, old);
    // WithFullDisk runs the save under a simulated full disk, so the write fails partway.
    const bool ok =
        WithFullDisk(64, [&] { return SaveSettingsToIni(m_ini, m_params, m_settings, m_encoder); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadAll(m_ini), old);
    // Only the settings file is left: the failed save leaves no partial or extra file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"Vorcasta.ini"}));
}
#endif

// Sizes no screen has are cut to the screen when read, for the main and the progress window.
TEST_F(SettingsFile, AbsurdWindowBoundsAreClampedToTheScreen)
{
    const MainWindowBounds defaults = m_settings.window;
    // Left and Top far off screen become 0, and the huge width is cut to the screen width. The
    // negative height is not clamped but leaves the default.
    Load("Left=-99999999\nTop=-99999999\nWidth=1000000000\nHeight=-5\n");
    EXPECT_EQ(m_settings.window.left, 0);
    EXPECT_EQ(m_settings.window.top, 0);
    EXPECT_EQ(m_settings.window.width, kScreen.width());
    EXPECT_EQ(m_settings.window.height, defaults.height);

    WriteText(m_ini, "[PROGRESS]\nWidth=1000000000\n");
    ProgressWindowSettings progress;
    // Reads only [PROGRESS] into the struct, with the same width cut as the main window.
    LoadProgressSettings(m_ini, progress, kScreen);
    EXPECT_EQ(progress.width, kScreen.width());
    WriteText(m_ini, "[PROGRESS]\nWidth=-5\n");
    // A fresh struct, so the negative width can be seen to leave the default width.
    ProgressWindowSettings untouched;
    LoadProgressSettings(m_ini, untouched, kScreen);
    EXPECT_EQ(untouched.width, ProgressWindowSettings().width);
}
