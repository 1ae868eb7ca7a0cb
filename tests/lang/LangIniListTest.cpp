// The language list, the language chosen at start and switching languages.
#include "lang/LangIniList.h"
#include "TestFiles.h"
#include "lang/LanguageChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A null name leaves its line out of the file, while an empty name writes the key with no value;
// the two cases are used apart in the fixture.
QString LangFile(const QString& english, const QString& native, const QString& yes = "Yes")
{
    QString text = "[INFO]\n";
    if (!english.isNull())
        text += "LangName_InEnglish=" + english + "\n";
    if (!native.isNull())
        text += "LangName_Native=" + native + "\n";
    return text + "[MAIN]\nYes=" + yes + "\n";
}

// SetUp writes one set of files into a fresh temporary folder. NoName.ini has no English name,
// EmptyName.ini an empty one, readme.txt the wrong extension and sub/Deep.ini sits in a subfolder.
// Partial.ini translates only MAIN/No. Polish2.ini's native name " polski " equals Polish.ini's
// once trimmed and upper-cased.
class LangFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WriteText(Path("Polish.ini"), LangFile("Polish", "Polski", "Tak"));
        WriteText(Path("Polish2.ini"), LangFile("Polish (copy)", " polski ", "Tak2"));
        WriteText(Path("German.ini"), LangFile("German", "Deutsch", "Ja"));
        WriteText(Path("NoName.ini"), LangFile(QString(), "Nameless"));
        WriteText(Path("EmptyName.ini"), LangFile("", "Empty"));
        WriteText(Path("Partial.ini"), "[INFO]\nLangName_InEnglish=Partial\nLangName_Native=Partial\n"
                                       "[MAIN]\nNo=Nein-partial\n");
        WriteText(Path("readme.txt"), LangFile("Text", "Text"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("sub"));
        WriteText(Path("sub/Deep.ini"), LangFile("Deep", "Deep"));
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// The display names are sorted so the test does not depend on the order in which the folder is
// read.
QStringList EnglishNames(const TLangIniList& list)
{
    QStringList names;
    for (const auto& item : list.Items())
        names << item.DisplayName;
    names.sort();
    return names;
}

} // namespace

// Only four files qualify: the ones without an English name, with another extension or in a
// subfolder are skipped. The short-name lookup ignores case and surrounding spaces and gives back
// the full path in FileName.
TEST_F(LangFolder, ListsQualifiedFilesOfTheFolderItselfOnly)
{
    TLangIniList list;
    list.AddIniFilesFromDir(m_dir.path(), ".ini");
    EXPECT_EQ(EnglishNames(list), QStringList({"German", "Partial", "Polish", "Polish (copy)"}));
    const TLangIniListItem* de = list.GetItemByShortFileName(" german.INI ");
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->FileName, Path("German.ini"));
    EXPECT_EQ(de->LangName_InEnglish, "German");
    EXPECT_EQ(de->LangName_Native, "Deutsch");
    EXPECT_EQ(list.GetItemByShortFileName("NoName.ini"), nullptr);
}

// The extension is given here without its dot; a folder that does not exist leaves the list empty.
TEST_F(LangFolder, MissingFolderAddsNothing)
{
    TLangIniList list;
    list.AddIniFilesFromDir(Path("absent"), "ini");
    EXPECT_EQ(list.Count(), 0);
}

// Both Polish files match POLSKI after trimming and upper-casing, so the expected item is found by
// walking the list in order, and the lookup must return that very item, compared by pointer.
TEST_F(LangFolder, SameNativeNameFindsTheFirstInListOrder)
{
    const TLangIniList list = BuildLangIniList(m_dir.path());
    const TLangIniListItem* first = nullptr;
    for (const auto& item : list.Items())
        if (item.LangName_Native.trimmed().toUpper() == "POLSKI") {
            first = &item;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.GetItemByNativeName("POLSKI"), first);
    EXPECT_EQ(list.GetItemByNativeName("Klingon"), nullptr);
}

// After German, switching to Partial shows "Yes" again, so each switch starts from the English
// texts instead of laying one file over the last. The native name matches without regard to case,
// and a name that is not found returns false and leaves both languageIni and the texts as they
// were.
TEST_F(LangFolder, SwitchingToPartialTranslationShowsEnglishForMissingKeys)
{
    const TLangIniList list = BuildLangIniList(m_dir.path());
    TAppStrings s;
    QString languageIni;
    ASSERT_TRUE(SwitchLanguage(s, list, "Deutsch", languageIni));
    EXPECT_EQ(languageIni, "German.ini");
    EXPECT_EQ(s.Main.Yes, "Ja");
    ASSERT_TRUE(SwitchLanguage(s, list, "partial", languageIni));
    EXPECT_EQ(languageIni, "Partial.ini");
    EXPECT_EQ(s.Main.Yes, "Yes");
    EXPECT_EQ(s.Main.No, "Nein-partial");
    EXPECT_FALSE(SwitchLanguage(s, list, "Klingon", languageIni));
    EXPECT_EQ(languageIni, "Partial.ini");
    EXPECT_EQ(s.Main.No, "Nein-partial");
}

// Some languages share a file: Serbian takes Croatian.ini, Nynorsk takes Norwegian.ini and
// Portuguese takes Portuguese_BR.ini. Welsh and the C locale fall back to English.ini.
TEST(LanguageChoice, FileNamesByLanguage)
{
    const std::vector<std::pair<QLocale::Language, QString>> cases{
        {QLocale::Polish, "Polish.ini"},
        {QLocale::German, "German.ini"},
        {QLocale::Portuguese, "Portuguese_BR.ini"},
        {QLocale::Serbian, "Croatian.ini"},
        {QLocale::NorwegianNynorsk, "Norwegian.ini"},
        {QLocale::Vietnamese, "Vietnamese.ini"},
        {QLocale::English, "English.ini"},
        {QLocale::Welsh, "English.ini"},
        {QLocale::C, "English.ini"},
    };
    for (const auto& [language, file] : cases)
        EXPECT_EQ(LanguageFileForLanguage(language), file)
            << QLocale::languageToString(language).toStdString();
}

// The arguments are the language folder, a settings file that does not exist, the first-start flag
// and the locale; on a first start the locale alone picks Polish.ini.
TEST_F(LangFolder, FirstStartPicksTheLocaleLanguage)
{
    TAppStrings s;
    QString languageIni;
    InitLang(s, m_dir.path(), Path("Vorcasta.ini"), true, QLocale(QLocale::Polish, QLocale::Poland),
             languageIni);
    EXPECT_EQ(languageIni, "Polish.ini");
    EXPECT_EQ(s.Main.Yes, "Tak");
}

// Neither the French file nor English.ini is in the fixture folder, so in both cases no file name
// is stored and the texts stay English.
TEST_F(LangFolder, FirstStartWithoutAFileForTheLanguageStaysEnglish)
{
    for (const QLocale& locale : {QLocale(QLocale::French), QLocale(QLocale::Welsh)}) {
        TAppStrings s;
        QString languageIni;
        InitLang(s, m_dir.path(), Path("Vorcasta.ini"), true, locale, languageIni);
        EXPECT_EQ(languageIni, "");
        EXPECT_EQ(s.Main.Yes, "Yes");
    }
}

// On an ordinary start the locale is ignored and MAIN/LanguageIni of the settings file decides.
// Once German.ini is deleted, the stored name is still reported but nothing is loaded, so the
// texts stay English.
TEST_F(LangFolder, OrdinaryStartTakesTheSettingsFileLanguageEvenWhenDeleted)
{
    WriteText(Path("Vorcasta.ini"), "[MAIN]\nLeft=10\nLanguageIni=German.ini\n");
    TAppStrings s;
    QString languageIni;
    InitLang(s, m_dir.path(), Path("Vorcasta.ini"), false, QLocale(QLocale::Polish), languageIni);
    EXPECT_EQ(languageIni, "German.ini");
    EXPECT_EQ(s.Main.Yes, "Ja");

    ASSERT_TRUE(QFile::remove(Path("German.ini")));
    TAppStrings fresh;
    InitLang(fresh, m_dir.path(), Path("Vorcasta.ini"), false, QLocale(QLocale::Polish), languageIni);
    EXPECT_EQ(languageIni, "German.ini");
    EXPECT_EQ(fresh.Main.Yes, "Yes");
}

// The names a system gives its locale (LANG=fr_FR.UTF-8 ...) lead a first start to the shipped file
// of that language; a language the program does not ship stays English with no name stored.
TEST(LanguageChoice, FirstStartFindsTheShippedFileOfTheSystemLanguage)
{
    // The shipped folder is used with no settings file. Only the language counts, not the country:
    // fr_CA, pt_PT, es_MX and de_AT reach the same files as their other variants, and sk_SK,
    // having no file, stores no name.
    const QString shipped = QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang");
    struct Case
    {
        const char* locale;
        QString file;
        QString languageName;
    };
    const std::vector<Case> cases{
        {"fr_FR", "French.ini", "French"},
        {"fr_CA", "French.ini", "French"},
        {"cs_CZ", "Czech.ini", "Czech"},
        {"pt_BR", "Portuguese_BR.ini", "Portuguese (Brazil)"},
        {"pt_PT", "Portuguese_BR.ini", "Portuguese (Brazil)"},
        {"es_ES", "Spanish.ini", "Spanish"},
        {"es_MX", "Spanish.ini", "Spanish"},
        {"it_IT", "Italian.ini", "Italian"},
        {"de_AT", "German.ini", "German"},
        {"pl_PL", "Polish.ini", "Polish"},
        {"en_GB", "English.ini", "English"},
        {"C", "English.ini", "English"},
        {"sk_SK", "", "English"},
    };
    // A fresh object for each case keeps one locale's texts from carrying over into the next.
    for (const Case& c : cases) {
        TAppStrings s;
        QString languageIni;
        InitLang(s, shipped, QString(), true, QLocale(QString::fromLatin1(c.locale)), languageIni);
        EXPECT_EQ(languageIni, c.file) << c.locale;
        EXPECT_EQ(s.LanguageName, c.languageName) << c.locale;
    }
}
