// The profile list: which files qualify, their order, display texts, colours and entry actions.
#include "profiles/ProfileList.h"
#include "TestFiles.h"
#include "profiles/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds profile text whose [MAIN] section carries the name, the version and any extra keys,
// followed by an [AUDIO] section, so the file is a loadable profile.
QString Main(const QString& extra, const QString& name = "Vorcasta", const QString& ver = "1.3")
{
    return "[MAIN]\nAppName=" + name + "\nAppVer=" + ver + "\n" + extra + "[AUDIO]\nOutputFormat=WAV\n";
}

QStringList Names(const QList<TProfileInfo>& profiles)
{
    QStringList names;
    for (const auto& p : profiles)
        names << p.ShortFileName;
    return names;
}

// Each test gets a fresh temporary folder; Last() is the last-session file, which sits inside the
// same folder.
class ProfilesFolder : public ::testing::Test
{
  protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Last() const { return Path("__Last.ini"); }
    QTemporaryDir m_dir;
};

} // namespace

// Only .ini files directly in the folder qualify, and only with the matching name in any case
// ("vORCASTA" is accepted) and version 1.3. The other name, version 1.2, the .txt file, the
// last-session file and sub/deep.ini are all left out, leaving five.
TEST_F(ProfilesFolder, ListsMatchingProfilesSortedBySortIndex)
{
    WriteText(Path("one.ini"), Main("SortIndex=1\n"));
    WriteText(Path("half.ini"), Main("SortIndex=0.5\n"));
    WriteText(Path("none.ini"), Main(""));
    WriteText(Path("bad.ini"), Main("SortIndex=abc\n"));
    WriteText(Path("foreign.ini"), Main("SortIndex=0\n", "OtherApp"));
    WriteText(Path("oldver.ini"), Main("SortIndex=0\n", "Vorcasta", "1.2"));
    WriteText(Path("lower.ini"), Main("SortIndex=2\n", "vORCASTA"));
    WriteText(Path("notes.txt"), Main(""));
    WriteText(Last(), Main("SortIndex=0\n"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    WriteText(Path("sub/deep.ini"), Main(""));

    const QList<TProfileInfo> profiles = GetProfiles(m_dir.path(), Last());
    ASSERT_EQ(profiles.size(), 5);
    // The two without a valid SortIndex (-1) come first, in either order.
    EXPECT_EQ(QSet<QString>({profiles[0].ShortFileName, profiles[1].ShortFileName}),
              QSet<QString>({"bad.ini", "none.ini"}));
    // Sorting is ascending, so after the two -1 entries come 0.5, 1 and 2.
    EXPECT_EQ(Names(profiles).mid(2), QStringList({"half.ini", "one.ini", "lower.ini"}));
    EXPECT_DOUBLE_EQ(profiles[2].SortIndex, 0.5);
}

TEST_F(ProfilesFolder, ForeignProfileStaysOutOfTheListButLoads)
{
    WriteText(Path("foreign.ini"), Main("", "OtherApp"));
    QList<TProfileInfo> profiles;
    // AP_AddProfile returns false and adds nothing for another program's profile or a missing
    // file, yet LoadProfile still applies the foreign file's settings.
    EXPECT_FALSE(AP_AddProfile(Path("foreign.ini"), profiles));
    EXPECT_FALSE(AP_AddProfile(Path("missing.ini"), profiles));
    EXPECT_TRUE(profiles.isEmpty());
    EncoderSettings s;
    ASSERT_TRUE(LoadProfile(Path("foreign.ini"), s));
    EXPECT_EQ(s.outputFormat, kOutputFormatWav);
}

TEST_F(ProfilesFolder, DisplayNameDefaultsToTheFileNameAndExpandsEscapes)
{
    WriteText(Path("My.Podcast.ini"), Main(""));
    WriteText(Path("two.ini"), Main("DisplayName=Podcast\\nMono\\tfast\n"));
    WriteText(Path("empty.ini"), Main("DisplayName=\n"));
    QList<TProfileInfo> profiles;
    ASSERT_TRUE(AP_AddProfile(Path("My.Podcast.ini"), profiles));
    ASSERT_TRUE(AP_AddProfile(Path("two.ini"), profiles));
    ASSERT_TRUE(AP_AddProfile(Path("empty.ini"), profiles));
    // A missing or empty DisplayName falls back to the file name without its .ini, so
    // "My.Podcast.ini" gives "My.Podcast".
    EXPECT_EQ(profiles[0].DisplayName, "My.Podcast");
    EXPECT_EQ(profiles[2].DisplayName, "empty");

    TMainModuleStrings texts = TAppStrings().Main;
    // The list starts with the two fixed entries from the language texts, then each profile's
    // display name, with \n and \t expanded into real characters.
    const QStringList items = ProfileListItems(profiles, texts);
    EXPECT_EQ(items, QStringList({"The last session settings", "Default encoder settings", "My.Podcast",
                                  "Podcast\nMono\tfast", "empty"}));
}

TEST(ProfileListSort, QuicksortOrdersByKey)
{
    QList<TProfileInfo> profiles;
    for (double key : {3.0, -1.0, 2.5, 0.0, 10.0, -1.0, 1.0})
        profiles.append({QString::number(key), {}, key, {}, 0xFFFFFF, 0xFFFFFF});
    // Only a non-decreasing SortIndex order is checked, with the duplicate -1 keys included.
    SortProfiles(profiles);
    for (int i = 1; i < profiles.size(); ++i)
        EXPECT_LE(profiles[i - 1].SortIndex, profiles[i].SortIndex);
}

// When both profile colours are white, the style's colours are used; otherwise the profile's own
// colours are kept. When the chosen background and text are equal, grey 51 and grey 230 are used
// instead.
TEST(ProfileListColors, ProfileColoursReplaceTheStyleUnlessBothAreWhite)
{
    const TColor white = 0xFFFFFF;
    const TColor styleBg = 0x202020;
    const TColor styleFont = 0xEEEEEE;
    struct Case
    {
        TColor bg, font, wantBg, wantFont;
    };
    const std::vector<Case> cases{
        {white, white, styleBg, styleFont},                  // no colours of its own
        {0x0000FF, white, 0x0000FF, white},                  // red background
        {white, 0x000000, white, 0x000000},                  // white background, black text
        {0x00FF00, 0x00FF00, GrayColor(51), GrayColor(230)}, // equal colours
    };
    for (const Case& c : cases) {
        TProfileInfo p;
        p.BgColor = c.bg;
        p.FontColor = c.font;
        const ProfileEntryColors got = GetProfileEntryColors(p, styleBg, styleFont);
        EXPECT_EQ(got.bg, c.wantBg);
        EXPECT_EQ(got.font, c.wantFont);
    }
    // The style's own colours equal: grey as well.
    const ProfileEntryColors same = GetProfileEntryColors(TProfileInfo{}, 0x123456, 0x123456);
    EXPECT_EQ(same.bg, GrayColor(51));
}

// "#F00" reads as the short hex form with red 255, and "10, 20, 30" reads as three components.
// Text that cannot be read, or a missing key, gives white.
TEST_F(ProfilesFolder, ColoursAreReadWithWhiteForMissingOrInvalidText)
{
    WriteText(Path("c.ini"), Main("BgColor=#F00\nFontColor=nonsense\n"));
    WriteText(Path("d.ini"), Main("BgColor=10, 20, 30\n"));
    QList<TProfileInfo> profiles;
    ASSERT_TRUE(AP_AddProfile(Path("c.ini"), profiles));
    ASSERT_TRUE(AP_AddProfile(Path("d.ini"), profiles));
    EXPECT_EQ(profiles[0].BgColor, MakeColor(255, 0, 0));
    EXPECT_EQ(profiles[0].FontColor, 0xFFFFFFu);
    EXPECT_EQ(profiles[1].BgColor, MakeColor(10, 20, 30));
    EXPECT_EQ(profiles[1].FontColor, 0xFFFFFFu);
}

// Entry 0 is the last-session file and entry 1 the default settings. Entry 2 and beyond map to the
// sorted profiles, so 3 is b.ini. An index past the end falls back to the first profile, and with
// no profiles entry 2 does nothing.
TEST_F(ProfilesFolder, EntriesLoadTheirProfile)
{
    WriteText(Path("a.ini"), Main("SortIndex=1\n"));
    WriteText(Path("b.ini"), "[MAIN]\nAppName=Vorcasta\nAppVer=1.3\nSortIndex=2\n[AUDIO]\nVolume=5\n");
    WriteText(Last(), "[AUDIO]\nVolume=200\n");
    const QList<TProfileInfo> profiles = GetProfiles(m_dir.path(), Last());
    ASSERT_EQ(Names(profiles), QStringList({"a.ini", "b.ini"}));

    EXPECT_EQ(ProfileEntryFor(0, profiles, m_dir.path(), Last()).file, Last());
    EXPECT_EQ(ProfileEntryFor(1, profiles, m_dir.path(), Last()).kind, ProfileEntryAction::DefaultSettings);
    EXPECT_EQ(ProfileEntryFor(3, profiles, m_dir.path(), Last()).file, Path("b.ini"));
    EXPECT_EQ(ProfileEntryFor(9, profiles, m_dir.path(), Last()).file, Path("a.ini")); // beyond: first
    EXPECT_EQ(ProfileEntryFor(2, {}, m_dir.path(), Last()).kind, ProfileEntryAction::Nothing);

    EncoderSettings s;
    // The last session sets volume 200 and b.ini sets 5. The default entry resets the volume to
    // 100 and takes the given auto text as the bitrate.
    ASSERT_TRUE(ApplyProfileEntry(0, profiles, m_dir.path(), Last(), "Auto", s));
    EXPECT_EQ(s.volume, 200);
    ASSERT_TRUE(ApplyProfileEntry(3, profiles, m_dir.path(), Last(), "Auto", s));
    EXPECT_EQ(s.volume, 5);
    ASSERT_TRUE(ApplyProfileEntry(1, profiles, m_dir.path(), Last(), "Automatycznie", s));
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.audioBitrate, "Automatycznie");
}

TEST_F(ProfilesFolder, SavingIntoTheFolderSelectsTheNewProfile)
{
    WriteText(Path("a.ini"), Main("SortIndex=-5\n"));
    // The saved file carries the name and version, so it qualifies. With no SortIndex it sorts as
    // -1 after a.ini's -5, giving entry 2 for a.ini and entry 3 for New.ini.
    ASSERT_TRUE(SaveProfile(Path("New.ini"), EncoderSettings{}));
    // The folder comparison ignores case and a trailing slash, and rejects files in subfolders.
    EXPECT_TRUE(IsInProfilesDir(Path("New.ini"), m_dir.path() + "/"));
    EXPECT_TRUE(IsInProfilesDir(Path("New.ini"), m_dir.path().toUpper()));
    EXPECT_FALSE(IsInProfilesDir(Path("sub/New.ini"), m_dir.path()));
    const QList<TProfileInfo> profiles = GetProfiles(m_dir.path(), Last());
    // The saved file is found without regard to case; a file not in the list gives entry 0.
    EXPECT_EQ(EntryForSavedProfile(Path("new.INI"), profiles), 3);
    EXPECT_EQ(EntryForSavedProfile(Path("gone.ini"), profiles), 0);
}

TEST(ProfileListLang, SwitchingLanguageRenamesTheFixedEntriesAndTheExtractProfile)
{
    QStringList items{"x", "y", "Try extract original audio stream (copy)",
                      "Try extract original audio stream"};
    TMainModuleStrings texts = TAppStrings().Main;
    texts.cbProfile_TheLastSessionSettings = "Ostatnia";
    texts.cbProfile_DefaultSettings = "Domyślne";
    texts.ExtractAudioStream = "Wyodrębnij";
    // The first two items take the language's fixed texts. An item that is exactly the extract
    // text followed by " (copy)" gets the translated text with the suffix kept, and the plain
    // extract item is left unchanged.
    ApplyLangToProfileItems(items, texts);
    EXPECT_EQ(items, QStringList(
                         {"Ostatnia", "Domyślne", "Wyodrębnij (copy)", "Try extract original audio stream"}));
}
