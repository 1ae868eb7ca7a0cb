// The language files of the language folder, as the options window lists them.
#include "lang/LangIniList.h"

#include "common/FileSearch.h"
#include "common/Files.h"
#include "common/IniFile.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// Shared by both lookups so that names and file names are compared the same way.
QString MatchKey(const QString& text)
{
    // Upper-cases with the default QLocale, so the comparison follows that locale's case rules.
    // Trimming lets " polish.ini " match "Polish.ini".
    return QLocale().toUpper(text.trimmed());
}

} // namespace

void TLangIniList::AddIniFilesFromDir(const QString& dir, const QString& ext)
{
    if (!DirExists(dir))
        return;
    // Drops one leading dot, so "ini" and ".ini" both give the pattern "*.ini".
    QString e = ext;
    if (e.startsWith(QChar('.')))
        e.remove(0, 1);
    QStringList files;
    // The last argument 0 is passed as given to SearchFiles.
    SearchFiles(QStringLiteral("*.") + e, dir, files, 0);
    for (const QString& path : files) {
        const IniFile ini = IniFile::Load(path);
        const QString display = ini.ReadString(SectionWithDisplayName, DisplayNameID);
        // A file without the display-name value is skipped, so neither lookup can return it and it
        // never appears in the list.
        if (display.isEmpty())
            continue;
        TLangIniListItem item;
        item.FileName = path;
        item.DisplayName = display;
        // May differ from DisplayName only when DisplayNameID names another key.
        item.LangName_InEnglish =
            ini.ReadString(QStringLiteral("INFO"), QStringLiteral("LangName_InEnglish"));
        item.LangName_Native = ini.ReadString(QStringLiteral("INFO"), QStringLiteral("LangName_Native"));
        m_items.append(item);
    }
}

const TLangIniListItem* TLangIniList::GetItemByNativeName(const QString& nativeName) const
{
    const QString wanted = MatchKey(nativeName);
    for (const TLangIniListItem& item : m_items)
        if (MatchKey(item.LangName_Native) == wanted)
            return &item;
    return nullptr;
}

const TLangIniListItem* TLangIniList::GetItemByShortFileName(const QString& shortFileName) const
{
    const QString wanted = MatchKey(shortFileName);
    for (const TLangIniListItem& item : m_items)
        if (MatchKey(QFileInfo(item.FileName).fileName()) == wanted)
            return &item;
    return nullptr;
}
