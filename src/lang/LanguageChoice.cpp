// Which language the program starts in, and switching to another one while it runs.
#include "lang/LanguageChoice.h"

#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QString LangFilePath(const QString& langDir, const QString& name)
{
    return QDir(langDir).filePath(name);
}

void LoadLangFile(TAppStrings& strings, const QString& langDir, const QString& name)
{
    // An empty name would point at the folder itself; there is nothing to load then.
    if (!name.isEmpty())
        strings.LoadFromFile(LangFilePath(langDir, name));
}

} // namespace

QString LanguageFileForLanguage(QLocale::Language language)
{
    // Keyed by language only, so the country does not matter. Portuguese from Portugal or Brazil
    // both give Portuguese_BR.ini, and both Norwegian written forms give Norwegian.ini.
    static const QHash<QLocale::Language, QString> kFiles{
        {QLocale::Arabic, "Arabic.ini"},
        {QLocale::Bulgarian, "Bulgarian.ini"},
        {QLocale::Chinese, "Chinese.ini"},
        {QLocale::Czech, "Czech.ini"},
        {QLocale::Danish, "Danish.ini"},
        {QLocale::German, "German.ini"},
        {QLocale::Greek, "Greek.ini"},
        {QLocale::Spanish, "Spanish.ini"},
        {QLocale::Finnish, "Finnish.ini"},
        {QLocale::French, "French.ini"},
        {QLocale::Hebrew, "Hebrew.ini"},
        {QLocale::Hungarian, "Hungarian.ini"},
        {QLocale::Icelandic, "Icelandic.ini"},
        {QLocale::Italian, "Italian.ini"},
        {QLocale::Japanese, "Japanese.ini"},
        {QLocale::Korean, "Korean.ini"},
        {QLocale::Dutch, "Dutch.ini"},
        {QLocale::NorwegianBokmal, "Norwegian.ini"},
        {QLocale::NorwegianNynorsk, "Norwegian.ini"},
        {QLocale::Polish, "Polish.ini"},
        {QLocale::Portuguese, "Portuguese_BR.ini"},
        {QLocale::Romanian, "Romanian.ini"},
        {QLocale::Russian, "Russian.ini"},
        // Windows gives Serbian and Bosnian the same primary language number as Croatian.
        {QLocale::Croatian, "Croatian.ini"},
        {QLocale::Serbian, "Croatian.ini"},
        {QLocale::Bosnian, "Croatian.ini"},
        {QLocale::Slovak, "Slovak.ini"},
        {QLocale::Albanian, "Albanian.ini"},
        {QLocale::Swedish, "Swedish.ini"},
        {QLocale::Thai, "Thai.ini"},
        {QLocale::Turkish, "Turkish.ini"},
        {QLocale::Ukrainian, "Ukrainian.ini"},
        {QLocale::Belarusian, "Belarusian.ini"},
        {QLocale::Slovenian, "Slovenian.ini"},
        {QLocale::Estonian, "Estonian.ini"},
        {QLocale::Latvian, "Latvian.ini"},
        {QLocale::Lithuanian, "Lithuanian.ini"},
        {QLocale::Vietnamese, "Vietnamese.ini"},
    };
    // Any language without an entry falls back to English.ini. That includes English itself, so an
    // English system asks for that file too.
    return kFiles.value(language, QStringLiteral("English.ini"));
}

TLangIniList BuildLangIniList(const QString& langDir)
{
    TLangIniList list;
    // Ties the list to the key that LoadFromFile reads into LanguageName, so every listed file has
    // that name.
    list.SectionWithDisplayName = QStringLiteral("INFO");
    list.DisplayNameID = QStringLiteral("LangName_InEnglish");
    // Passes "ini" without a dot; AddIniFilesFromDir accepts either form.
    list.AddIniFilesFromDir(langDir, QStringLiteral("ini"));
    return list;
}

void InitLang(TAppStrings& strings, const QString& langDir, const QString& iniName, bool firstRun,
              const QLocale& systemLocale, QString& languageIni)
{
    if (!firstRun) {
        // A settings file without the key gives an empty name. LoadLangFile then loads nothing,
        // and the texts stay English.
        languageIni =
            IniFile::Load(iniName).ReadString(QStringLiteral("MAIN"), QStringLiteral("LanguageIni"));
        LoadLangFile(strings, langDir, languageIni);
        return;
    }
    const QString name = LanguageFileForLanguage(systemLocale.language());
    // languageIni is set only when the file exists. For a locale whose file is missing it keeps
    // whatever value the caller passed in, and the load below changes nothing.
    if (QFileInfo(LangFilePath(langDir, name)).isFile())
        languageIni = name;
    LoadLangFile(strings, langDir, name);
}

bool SwitchLanguage(TAppStrings& strings, const TLangIniList& list, const QString& nativeName,
                    QString& languageIni)
{
    const TLangIniListItem* item = list.GetItemByNativeName(nativeName);
    // No match returns before languageIni or the texts are touched, so a failed switch leaves the
    // current language fully in place.
    if (!item)
        return false;
    // Only the bare file name is stored, and ReloadLanguage joins it to langDir again. The list is
    // therefore assumed to come from that same folder.
    languageIni = QFileInfo(item->FileName).fileName();
    // Resetting to English first keeps a key that the new file lacks from showing the previous
    // language's text.
    strings.SetEN();
    strings.LoadFromFile(item->FileName);
    return true;
}

void ReloadLanguage(TAppStrings& strings, const QString& langDir, const QString& languageIni)
{
    // Same reset as in SwitchLanguage, so reloading a file that has lost keys shows English for
    // them rather than stale text.
    strings.SetEN();
    // An empty languageIni loads nothing, leaving the English texts.
    LoadLangFile(strings, langDir, languageIni);
}
