// Portable or installed: the rule, and the folders an installed program folder gets.
#include "params/ProgramFolders.h"
#include "params/AppParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// A settings file beside the program always means portable; without one, the folder is installed
// when it sits beside a share folder or cannot be written.
TEST(ProgramFolders, TheRule)
{
    const struct
    {
        bool ini, besideShare, writable;
        TFolderMode mode;
    } cases[] = {
        {false, false, true, fmPortable},   // the build's folder, an unpacked archive
        {true, true, false, fmPortable},    // a settings file always keeps the folder portable
        {true, false, false, fmPortable},   // read-only, but holding its settings
        {false, false, false, fmInstalled}, // /usr/bin as a user sees it
        {false, true, true, fmInstalled},   // /usr/bin as root sees it
    };
    // The three flags are printed on failure to show which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFolderMode(c.ini, c.besideShare, c.writable), c.mode)
            << c.ini << c.besideShare << c.writable;
}

// An installed layout under a temporary root: a bin folder beside share/vorcasta/lang, and a
// config folder path that is never created.
class InstalledLayout : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Bin()) && QDir().mkpath(m_root.filePath("share/vorcasta/lang")));
    }
    QString Bin() const { return m_root.filePath("bin"); }
    QString Config() const { return m_root.filePath("home/.config/Vorcasta"); }

    QTemporaryDir m_root;
};

TEST_F(InstalledLayout, SettingsGoToTheConfigFolderAndDataComesFromShare)
{
    TAppParams p;
    // No settings file in bin and a share folder beside it, so the folder counts as installed.
    InitAppParams(p, FindProgramFolders(Bin(), Config()));
    const QString share = m_root.filePath("share/vorcasta");
    EXPECT_EQ(p.FolderMode, fmInstalled);
    EXPECT_EQ(p.IniName, Config() + "/Vorcasta.ini");
    EXPECT_EQ(p.LastProfileFile, Config() + "/profiles/__Last.ini");
    EXPECT_EQ(p.ListFile_Directories, Config() + "/directories.ini");
    EXPECT_EQ(p.LogDir, Config());
    EXPECT_EQ(p.LangDir, share + "/lang");
    EXPECT_EQ(p.StylesDir, share + "/styles");
    EXPECT_EQ(p.AudioBitratesFile, share + "/data/audio_bitrates.txt");
    EXPECT_EQ(p.AppDir, Bin());
    EXPECT_FALSE(QFileInfo::exists(Config())) << "deciding creates nothing";
}

TEST_F(InstalledLayout, ASettingsFileKeepsTheFolderPortable)
{
    // An empty settings file is enough to keep the folder portable.
    QFile ini(Bin() + "/Vorcasta.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    TAppParams p;
    InitAppParams(p, FindProgramFolders(Bin(), Config()));
    EXPECT_EQ(p.FolderMode, fmPortable);
    EXPECT_EQ(p.IniName, Bin() + "/Vorcasta.ini");
    EXPECT_EQ(p.LangDir, Bin() + "/lang");
    EXPECT_EQ(p.ListFile_Directories, Bin() + "/data/directories.ini");
}

TEST_F(InstalledLayout, ReadOnlyFolderWithoutShareIsInstalled)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString prog = m_root.filePath("prog");
    ASSERT_TRUE(QDir().mkpath(prog));
    // The folder is read-only only for the call and gets its write permission back right away,
    // before any check, so the temporary folder can still be deleted.
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::ExeOwner);
    const TProgramFolders folders = FindProgramFolders(prog, Config());
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No share folder lies beside "prog", so being unwritable alone makes it installed.
    EXPECT_EQ(folders.mode, fmInstalled);
    EXPECT_EQ(folders.configDir, Config());
}

// The manual beside a portable program, else in the installed documentation; none: empty.
TEST(ProgramFolders, ManualBesideTheProgramOrInstalled)
{
    // The installed manual path is derived from bin's parent, in share/doc, and a manual in
    // bin/doc takes precedence once both exist.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath("usr/bin");
    const QString installed = root.filePath("usr/share/doc/vorcasta/manual.html");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(QFileInfo(installed).path()));
    EXPECT_EQ(ManualFile(bin), QString());
    // Creating an empty file is enough for the lookup.
    const auto write = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    write(installed);
    EXPECT_EQ(ManualFile(bin), installed);
    ASSERT_TRUE(QDir().mkpath(bin + "/doc"));
    write(bin + "/doc/manual.html");
    EXPECT_EQ(ManualFile(bin), bin + "/doc/manual.html");
}
