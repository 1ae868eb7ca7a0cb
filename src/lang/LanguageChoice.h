// Which language the program starts in, and switching to another one while it runs.
#pragma once

#include "lang/AppStrings.h"
#include "lang/LangIniList.h"

#include <QLocale>
#include <QString>

/// Language file name for a language ("Polish.ini", "Portuguese_BR.ini"; "English.ini" when the
/// program ships no mapping for it).
QString LanguageFileForLanguage(QLocale::Language language);

/// The language list of a folder, built afresh with the program's settings.
TLangIniList BuildLangIniList(const QString& langDir);

/// The language choice at start, right after the texts were set to English. On an ordinary start
/// the settings file's [MAIN] LanguageIni (empty when missing) becomes languageIni and that file of
/// langDir is loaded; on a first start the file named for the locale's language is loaded and,
/// when it exists, its name becomes languageIni. A missing file leaves the texts as they are.
void InitLang(TAppStrings& strings, const QString& langDir, const QString& iniName, bool firstRun,
              const QLocale& systemLocale, QString& languageIni);

/// Switches to the listed language with this native name: languageIni becomes its file name and
/// the texts are English overlaid by that file, so keys it lacks show English. False (nothing
/// changed) when no item has that name.
bool SwitchLanguage(TAppStrings& strings, const TLangIniList& list, const QString& nativeName,
                    QString& languageIni);

/// Texts set to English, then overlaid by the file languageIni of langDir when it is not empty.
void ReloadLanguage(TAppStrings& strings, const QString& langDir, const QString& languageIni);
