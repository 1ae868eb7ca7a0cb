// Start-up and shut-down of the core on a temporary program folder, with real media on the command line.
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "app/AppLifecycle.h"
#include "common/IniFile.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "process/ConRun.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Language files come from the lang folder beside the test data folder named at build time; SetUp
// copies three of them into each test's temporary program folder.
const QString kShippedLang = QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang");
// Every start-up is handed this same screen rectangle, so the outcome does not depend on the
// screen of the machine running the tests.
const QRect kScreen(0, 0, 1920, 1080);

// Each test gets a fresh fixture and so its own empty temporary folder acting as the program
// folder. Settings, profiles and lists written by one test never reach another.
class Lifecycle : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Exactly three language files are copied, which lets tests count them and switch among
        // English, Polish and German.
        QDir().mkpath(Path("lang"));
        for (const char* name : {"English.ini", "Polish.ini", "German.ini"})
            QFile::copy(kShippedLang + "/" + name, Path(QString("lang/") + name));
    }

    // Builds the start-up environment for the temporary program folder from the given arguments
    // and locale; English is the default locale. Tests change fields such as appDir or configDir
    // on the returned copy before starting.
    StartUpEnv Env(const QStringList& args = {}, const QLocale& locale = QLocale(QLocale::English)) const
    {
        StartUpEnv env;
        env.appDir = m_dir.path();
        env.args = args;
        env.screen = kScreen;
        env.systemLocale = locale;
        return env;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Lifecycle, FirstStartTakesTheLocaleLanguageAndMakesTheProfilesFolder)
{
    AppSession s;
    // No settings file exists yet, so the Polish locale chooses Polish.ini and "Yes" reads "Tak".
    // The audio bitrate defaults to the translated "Auto" word and the last folder to the program
    // folder.
    StartUp(s, Env({}, QLocale(QLocale::Polish, QLocale::Poland)));
    EXPECT_TRUE(s.firstRunLanguage);
    EXPECT_EQ(s.params.LanguageIni, "Polish.ini");
    EXPECT_EQ(s.strings.Main.Yes, "Tak");
    EXPECT_EQ(s.languages.Count(), 3);
    EXPECT_TRUE(QFileInfo(Path("profiles")).isDir());
    EXPECT_EQ(s.encoder.audioBitrate, s.strings.Main.Auto);
    // Only the file name of the preview script is checked, not the folder it is placed in.
    EXPECT_EQ(s.params.BatPreview.section('/', -1), "vorcasta_preview.bat");
    EXPECT_EQ(s.settings.lastDir, m_dir.path());
}

TEST_F(Lifecycle, WhatShutDownWritesTheNextStartReads)
{
    {
        AppSession s;
        StartUp(s, Env());
        // One value of each kind is changed before shut-down: language, window bounds, output
        // settings, a font name with non-Latin letters, encoder values and the folder list. The
        // second start-up then proves that each one comes back.
        s.params.LanguageIni = "German.ini";
        s.settings.window = {40, 50, 900, 700, false, true};
        s.settings.output = {kOutDirCustom, Path("out ü"), opOverwrite};
        s.settings.fileList.fontName = "DejaVu Sans Łódź";
        s.encoder.volume = 180;
        s.encoder.audioBitrate = "192";
        s.encoder.afterConversion = acCloseApplication;
        s.params.ArrListOutputDirectories = {
            {true, "/music/"}, {false, " /pod casts "}, {true, "/music"}, {true, "/MUSIC"}};
        // The preview script is created here so the test can show that shut-down deletes it.
        WriteText(s.params.BatPreview, "preview");
        const ShutDownResult r = ShutDown(s);
        EXPECT_TRUE(r.settingsSaved && r.folderListSaved && r.lastProfileSaved);
        EXPECT_FALSE(QFileInfo::exists(s.params.BatPreview));
    }
    // The folder list written at shut-down begins with the encoding mark, the comment header with
    // CRLF line ends and the first item section.
    EXPECT_TRUE(
        ReadAll(Path("data/directories.ini"))
            .startsWith("\xEF\xBB\xBF;Encoding: UTF-8\r\n;\r\n;List of directories\r\n;\r\n[Item_01]\r\n"));
    // The encoder state is kept in profiles/__Last.ini and is read straight from that file here.
    EXPECT_EQ(IniFile::Load(Path("profiles/__Last.ini")).ReadString("AUDIO", "AudioBitrate"), "192");

    AppSession s;
    // The locale is Polish this time, but the stored German.ini must win because this is no longer
    // a first run.
    StartUp(s, Env({}, QLocale(QLocale::Polish)));
    EXPECT_EQ(s.params.LanguageIni, "German.ini");
    EXPECT_EQ(s.strings.Main.Yes, "Ja");
    EXPECT_EQ(s.settings.window, (MainWindowBounds{40, 50, 900, 700, false, true}));
    EXPECT_EQ(s.settings.output, (OutputSettings{kOutDirCustom, Path("out ü"), opOverwrite}));
    EXPECT_EQ(s.settings.fileList.fontName, "DejaVu Sans Łódź");
    EXPECT_EQ(s.encoder.volume, 180);
    EXPECT_EQ(s.encoder.audioBitrate, "192");
    // The after-conversion choice set to acCloseApplication is read back as the number 1.
    EXPECT_EQ(s.encoder.afterConversion, 1);
    // The same folder with and without its trailing separator is one entry; another letter case is
    // another folder.
    ASSERT_EQ(s.params.ArrListOutputDirectories.size(), 3);
    // From the input /music/, " /pod casts ", /music, /MUSIC only the later /music spelling
    // survives, and in its own place. The blanks around " /pod casts " are kept.
    EXPECT_EQ(s.params.ArrListOutputDirectories[0].ItemValue, " /pod casts ");
    EXPECT_EQ(s.params.ArrListOutputDirectories[1].ItemValue, "/music");
    EXPECT_EQ(s.params.ArrListOutputDirectories[2].ItemValue, "/MUSIC");
    EXPECT_TRUE(s.params.ArrListOutputDirectories[2].Active);
}

TEST_F(Lifecycle, UnattendedCloseLeavesSettingsAndLastProfileAsTheyWere)
{
    // The settings and last-profile files are given as exact bytes, so they can be compared byte
    // for byte after the unattended run.
    const QByteArray settings = "[MAIN]\nLeft=10\nLanguageIni=Polish.ini\nOutDir=/kept\n";
    const QByteArray last = "[AUDIO]\nVolume=200\n";
    WriteText(Path("Vorcasta.ini"), settings);
    WriteText(Path("profiles/__Last.ini"), last);
    AppSession s;
    // "-AUTOCLOSE" in capitals still sets bAutoClose, so flags are matched without regard to
    // letter case.
    StartUp(s, Env({"-autoconvert", "-AUTOCLOSE"}));
    EXPECT_TRUE(s.params.RunParams.bAutoClose);
    // A normal session would write these changed values; with automatic closing, neither file may
    // change.
    s.encoder.volume = 5;
    s.settings.output.outDir = "/changed";
    const ShutDownResult r = ShutDown(s);
    EXPECT_FALSE(r.settingsSaved);
    EXPECT_FALSE(r.lastProfileSaved);
    // The folder list is still written in this mode.
    EXPECT_TRUE(r.folderListSaved);
    EXPECT_EQ(ReadAll(Path("Vorcasta.ini")), settings);
    EXPECT_EQ(ReadAll(Path("profiles/__Last.ini")), last);
}

// Two copies of the program on one folder: each writes only what it changed, so the one that closes
// last does not undo the other's changes.
TEST_F(Lifecycle, TwoCopiesOnOneFolderKeepEachOthersChanges)
{
    {
        AppSession first;
        StartUp(first, Env());
        ShutDown(first); // a complete settings file, as after any earlier session
    }
    // Both copies start before either one closes, so each reads the same settings file. Copy a
    // changes keepFileDates, volume and the folder list; copy b changes the window's left edge and
    // the bitrate.
    AppSession a;
    AppSession b;
    StartUp(a, Env());
    StartUp(b, Env());
    a.settings.keepFileDates = true;
    a.encoder.volume = 150;
    a.params.ArrListOutputDirectories = {{true, "/from/a"}};
    b.settings.window.left = 321;
    b.encoder.audioBitrate = "192";
    ShutDown(a);
    // b closes last; the third session below must still see a's changes next to b's.
    ShutDown(b);

    AppSession c;
    StartUp(c, Env());
    EXPECT_TRUE(c.settings.keepFileDates);
    EXPECT_EQ(c.settings.window.left, 321);
    EXPECT_EQ(c.encoder.volume, 150);
    EXPECT_EQ(c.encoder.audioBitrate, "192");
    ASSERT_EQ(c.params.ArrListOutputDirectories.size(), 1);
    EXPECT_EQ(c.params.ArrListOutputDirectories[0].ItemValue, "/from/a");
}

// A folder given with -outdir= is the output folder of the conversions the user starts too, for
// this session: the settings file keeps the user's own choice.
TEST_F(Lifecycle, OutdirParameterIsTheWindowsOutputFolderForTheSession)
{
    // The stored choice is THESAME mode with /kept; after a session run with -outdir, the file
    // must still hold both values.
    WriteText(Path("Vorcasta.ini"), "[MAIN]\nLeft=10\nOutDirMode=THESAME\nOutDir=/kept\n");
    AppSession s;
    StartUp(s, Env({"-outdir=" + Path("out")}));
    // For the session itself, -outdir switches the mode to custom and uses the parameter's folder.
    EXPECT_EQ(s.settings.output.outDirMode, kOutDirCustom);
    EXPECT_EQ(s.settings.output.outDir, Path("out"));
    ShutDown(s);
    const IniFile ini = IniFile::Load(Path("Vorcasta.ini"));
    EXPECT_EQ(ini.ReadString("MAIN", "OutDirMode"), "THESAME");
    EXPECT_EQ(ini.ReadString("MAIN", "OutDir"), "/kept");
}

TEST_F(Lifecycle, CommandLineOverridesStoredSettingsAndAddsCheckedRows)
{
    const MediaFixtures& media = MediaFixtures::Get();
    // The test needs the generated media; an empty name stops it here.
    ASSERT_FALSE(media.flvMp3.isEmpty());
    // The stored overwrite setting 0 must lose to -overwrite=skip, while the stored quick analysis
    // is kept.
    WriteText(Path("Vorcasta.ini"), "[MAIN]\ncbOutputExists=0\nFileAnalysis=Quick\n");
    WriteText(Path("profiles/__Last.ini"), "[AUDIO]\nVolume=200\n");
    // The profile is named on the command line in lower case and in quotes, and it must still find
    // "Quiet one.ini". Its volume of 50 replaces the last profile's 200, and its output format is
    // WAV.
    WriteText(Path("profiles/Quiet one.ini"), "[AUDIO]\nVolume=50\nOutputFormat=WAV\n");
    WriteText(Path("two.lst"), EncodeFileList({media.flvAac, media.blanksName}));

    AppSession s;
    FileListModel model;
    ConRun runner;
    std::atomic_bool stop = false;
    // The arguments are one media file, a list file naming two more, a missing file, and an
    // -outdir with a trailing separator that comes back without it.
    StartUpEnv env = Env({"-overwrite=skip", "-profile=\"quiet one\"", media.flvMp3, Path("two.lst"),
                          Path("missing.flv"), "-outdir=" + Path("out/")});
    // Called on the same env before StartUp; the rows checked below are added while StartUp reads
    // the arguments.
    AddRunParamsFilesTo(env, s, model, runner, stop);
    StartUp(s, env);

    EXPECT_TRUE(s.params.RunParams.bOverwriteParams);
    EXPECT_EQ(s.params.RunParams.Overwrite, opSkip);
    EXPECT_EQ(s.params.RunParams.OutDir, Path("out"));
    EXPECT_EQ(s.encoder.volume, 50);
    EXPECT_EQ(s.encoder.outputFormat, kOutputFormatWav);
    EXPECT_EQ(s.params.FileAnalysis, faQuick);
    // There are three rows: the media file, then the two list entries in their order. missing.flv
    // adds none.
    ASSERT_EQ(model.RowCount(), 3);
    EXPECT_EQ(model.GetNgFullFileName(0), media.flvMp3);
    EXPECT_EQ(model.GetNgFullFileName(1), media.flvAac);
    EXPECT_EQ(model.GetNgFullFileName(2), media.blanksName);
    // Every row is active and numbered from 1 in order. Each has a duration above 3000, so each
    // file was read and not only listed.
    for (int i = 0; i < model.RowCount(); ++i) {
        EXPECT_TRUE(model.Row(i).colActive);
        EXPECT_EQ(model.Row(i).colNo, i + 1);
        EXPECT_GT(model.Row(i).colDuration, 3000);
    }
}

TEST_F(Lifecycle, UnwritableSettingsFileDoesNotStopTheRestOfShutDown)
{
    // A folder named Vorcasta.ini and a file named data stand where the settings file and the data
    // folder belong, so those two writes cannot succeed.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("Vorcasta.ini/inside")); // a folder where the file belongs
    WriteText(Path("data"), "a file where the data folder belongs");
    AppSession s;
    StartUp(s, Env());
    s.encoder.volume = 123;
    const ShutDownResult r = ShutDown(s);
    EXPECT_FALSE(r.settingsSaved);
    EXPECT_FALSE(r.folderListSaved);
    // A failure in one write does not stop the others: the last profile is still saved, holding
    // volume 123.
    EXPECT_TRUE(r.lastProfileSaved);
    // The entries that blocked the writes are left exactly as they were.
    EXPECT_TRUE(QFileInfo(Path("Vorcasta.ini/inside")).isDir());
    EXPECT_EQ(ReadAll(Path("data")), "a file where the data folder belongs");
    EXPECT_EQ(IniFile::Load(Path("profiles/__Last.ini")).ReadInteger("AUDIO", "Volume", 0), 123);
}

TEST_F(Lifecycle, SettingsOfTheFrontEndWinOverTheProfileAndActWhileFilesAreAdded)
{
    const MediaFixtures& media = MediaFixtures::Get();
    WriteText(Path("profiles/Loud.ini"), "[AUDIO]\nVolume=250\n");
    AppSession s;
    FileListModel model;
    ConRun runner;
    std::atomic_bool stop = false;
    StartUpEnv env = Env({media.mkvChapters, "-profile=Loud"});
    // The front end's callback sets volume 77 over Loud's 250 and changes two file-adding options.
    // Only the volume is checked afterwards.
    env.overrideSettings = [](AppSession& session) {
        session.encoder.volume = 77;
        session.params.AcceptAllMediaFiles = true;
        session.params.SplitChapters = false;
    };
    AddRunParamsFilesTo(env, s, model, runner, stop);
    StartUp(s, env);
    // The one profile named with -profile is loaded.
    EXPECT_EQ(s.runParams.loadedProfiles.size(), 1);
    EXPECT_EQ(s.encoder.volume, 77);
    EXPECT_EQ(model.RowCount(), 1) << "the file was added (or split) before the override";
}

// bin/ beside share/vorcasta, as `cmake --install` lays it out: installed even where root can write.
TEST_F(Lifecycle, InstalledProgramKeepsItsSettingsInTheConfigFolder)
{
    // This builds an installed layout: bin and share/vorcasta under one prefix, with lang moved
    // into share and a separate config folder. appDir points at bin.
    const QString bin = Path("prefix/bin");
    const QString share = Path("prefix/share/vorcasta");
    const QString config = Path("home/.config/Vorcasta");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(share));
    ASSERT_TRUE(QDir().rename(Path("lang"), share + "/lang"));
    StartUpEnv env = Env({}, QLocale(QLocale::German));
    env.appDir = bin;
    env.configDir = config;
    {
        AppSession s;
        StartUp(s, env);
        EXPECT_EQ(s.params.FolderMode, fmInstalled);
        // The German locale picks German.ini from share/vorcasta/lang.
        EXPECT_EQ(s.strings.Main.Yes, "Ja") << "languages come from share/vorcasta";
        EXPECT_EQ(s.languages.Count(), 3);
        EXPECT_TRUE(QFileInfo(config + "/profiles").isDir());
        s.encoder.volume = 140;
        s.params.ArrListOutputDirectories = {{true, "/music"}};
        const ShutDownResult r = ShutDown(s);
        EXPECT_TRUE(r.settingsSaved && r.folderListSaved && r.lastProfileSaved);
    }
    EXPECT_TRUE(QFileInfo(config + "/Vorcasta.ini").isFile());
    EXPECT_TRUE(QFileInfo(config + "/directories.ini").isFile());
    // Nothing is written beside the program, and share still holds only lang.
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(share).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"lang"});

    AppSession again;
    StartUp(again, env);
    EXPECT_EQ(again.encoder.volume, 140);
    // The language chosen at first start was stored in the config folder and is read again.
    EXPECT_EQ(again.params.LanguageIni, "German.ini");
}

// A settings file no program of ours wrote is set aside beside itself (the newest one kept), the
// program starts on defaults and writes a new file at exit.
TEST_F(Lifecycle, SpoiledSettingsFilesAreSetAsideAndKept)
{
    QByteArray huge = "[MAIN]\r\nLeft=10\r\n";
    // Small sections are appended until the file just passes 1024 * 1024 bytes.
    for (int i = 0; huge.size() <= 1024 * 1024; ++i)
        huge += "[S" + QByteArray::number(i) + "]\r\nk=v\r\n";
    QByteArray random(4096, 0);
    // A fixed seed gives the same random bytes on every run.
    QRandomGenerator gen(24);
    for (char& c : random)
        c = char(gen.bounded(256));
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"past the size bound", huge},
                          {"random bytes", random},
                          {"text without a section", "Left=10\nthis is a note, not settings\n"}};
    // For each spoiled file, start-up moves it to Vorcasta.ini.bad and names that path in its
    // message, and Left=10 is not applied. Shut-down then writes a fresh file holding MAIN Width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This overwrites the file written by the previous case's shut-down. The .bad check below
        // then shows that the newest spoiled file replaced the older one.
        WriteText(Path("Vorcasta.ini"), c.bytes);
        AppSession s;
        StartUp(s, Env());
        EXPECT_TRUE(s.settingsFile.message.contains(Path("Vorcasta.ini.bad")))
            << s.settingsFile.message.toStdString();
        EXPECT_NE(s.settings.window.left, 10);
        EXPECT_TRUE(ShutDown(s).settingsSaved);
        EXPECT_EQ(ReadAll(Path("Vorcasta.ini.bad")), c.bytes);
        EXPECT_TRUE(IniFile::Load(Path("Vorcasta.ini")).HasKey("MAIN", "Width"));

        AppSession again; // the file written at exit is the program's own: nothing to say
        StartUp(again, Env());
        EXPECT_TRUE(again.settingsFile.message.isEmpty()) << again.settingsFile.message.toStdString();
    }
}

// A settings file the user locked, or something that is not a file at all, is never replaced or
// written; start-up says so once.
TEST_F(Lifecycle, LockedOrSpecialSettingsFilesAreNeverWritten)
{
    const QByteArray locked = "[MAIN]\nLeft=10\n";
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // The three kinds of entry are a read-only regular file, a FIFO, and a symbolic link to
    // /dev/null.
    const Case cases[] = {
        {"read-only file",
         [&](const QString& ini) {
             WriteText(ini, locked);
             QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         }},
        {"FIFO", [](const QString& ini) { ASSERT_EQ(mkfifo(QFile::encodeName(ini).constData(), 0644), 0); }},
        {"link to a device", [](const QString& ini) { ASSERT_TRUE(QFile::link("/dev/null", ini)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ini = Path("Vorcasta.ini");
        c.make(ini);
        struct stat before
        {
        };
        // lstat describes the entry itself and not a link's target, so the link case compares the
        // link.
        ASSERT_EQ(lstat(QFile::encodeName(ini).constData(), &before), 0);
        AppSession s;
        StartUp(s, Env());
        EXPECT_TRUE(s.settingsFile.message.contains("not be saved")) << s.settingsFile.message.toStdString();
        // Only the regular file has contents to read and compare; the FIFO and link cases skip
        // these checks.
        if (S_ISREG(before.st_mode))
            EXPECT_EQ(s.settings.window.left, 10); // a locked file is still read
        s.settings.window.left = 77;
        EXPECT_FALSE(ShutDown(s).settingsSaved);
        struct stat after
        {
        };
        ASSERT_EQ(lstat(QFile::encodeName(ini).constData(), &after), 0);
        // The same inode and mode after shut-down show the entry was neither replaced nor had its
        // permissions changed.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISREG(before.st_mode))
            EXPECT_EQ(ReadAll(ini), locked);
        EXPECT_FALSE(QFileInfo::exists(ini + ".bad"));
        // Permissions are restored and the entry removed so that the next case can create its own
        // at the same path.
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(ini);
    }
}
