// The texts the program shows: built-in English, overlaid by a language file chosen by the user.
#include "lang/AppStrings.h"

#include <vector>

namespace {

// One field of the object, tied to its place in a language file and its built-in text.
struct Binding
{
    // section and key locate the string in a language file. field is the member name, which Text
    // also accepts as a key, and english is the built-in text that SetEN copies in.
    const char* section;
    const char* field;
    const char* key;
    const char* english;
    // False for strings that LoadFromFile never reads and AllEntries never lists; Text still
    // returns them.
    bool fromFile;
    QString* value;
};

// X binds a field under its own name, XK binds it under a different key in the file, and XF binds
// a field the file cannot set. The section lists call them with the rec, out and section of the
// function that BIND_SECTION defines.
#define VORCASTA_BIND_X(field, text) out.push_back({section, #field, #field, text, true, &rec.field});
#define VORCASTA_BIND_XK(field, key, text) out.push_back({section, #field, #key, text, true, &rec.field});
#define VORCASTA_BIND_XF(field, text) out.push_back({section, #field, #field, text, false, &rec.field});
#define VORCASTA_BIND_SECTION(function, type, name, list)                                                    \
    void function(type& rec, std::vector<Binding>& out)                                                      \
    {                                                                                                        \
        const char* section = name;                                                                          \
        list(VORCASTA_BIND_X, VORCASTA_BIND_XK, VORCASTA_BIND_XF)                                            \
    }

VORCASTA_BIND_SECTION(BindMain, TMainModuleStrings, "MAIN", VORCASTA_APPSTRINGS_MAIN)
VORCASTA_BIND_SECTION(BindErrors, TErrorsModuleStrings, "Errors", VORCASTA_APPSTRINGS_ERRORS)
VORCASTA_BIND_SECTION(BindFileInfo, TFileInfoModuleStrings, "FileInfo", VORCASTA_APPSTRINGS_FILEINFO)
VORCASTA_BIND_SECTION(BindOptions, TOptionsModuleStrings, "Options", VORCASTA_APPSTRINGS_OPTIONS)
VORCASTA_BIND_SECTION(BindProgress, TProgressModuleStrings, "Progress", VORCASTA_APPSTRINGS_PROGRESS)
VORCASTA_BIND_SECTION(BindAbout, TAboutModuleStrings, "About", VORCASTA_APPSTRINGS_ABOUT)
VORCASTA_BIND_SECTION(BindToolsInfo, TToolsInfoModuleStrings, "ToolsInfo", VORCASTA_APPSTRINGS_TOOLSINFO)
VORCASTA_BIND_SECTION(BindDirectoryList, TDirectoryListModuleStrings, "DirectoryList",
                      VORCASTA_APPSTRINGS_DIRECTORYLIST)
VORCASTA_BIND_SECTION(BindCheckUpdate, TCheckUpdateModuleStrings, "CheckUpdate",
                      VORCASTA_APPSTRINGS_CHECKUPDATE)

#undef VORCASTA_BIND_SECTION
#undef VORCASTA_BIND_XF
#undef VORCASTA_BIND_XK
#undef VORCASTA_BIND_X

// Every field in record order. The pointers only write when the object itself is not const.
std::vector<Binding> Bind(TAppStrings& s)
{
    std::vector<Binding> out;
    // Only a capacity hint; the vector grows past it if the lists hold more.
    out.reserve(340);
    BindMain(s.Main, out);
    BindErrors(s.Errors, out);
    BindFileInfo(s.FileInfo, out);
    BindOptions(s.Options, out);
    BindProgress(s.Progress, out);
    BindAbout(s.About, out);
    BindToolsInfo(s.ToolsInfo, out);
    BindDirectoryList(s.DirectoryList, out);
    BindCheckUpdate(s.CheckUpdate, out);
    return out;
}

std::vector<Binding> Bind(const TAppStrings& s)
{
    return Bind(const_cast<TAppStrings&>(s));
}

bool SameName(const QString& a, const char* b)
{
    // Case-insensitive, so a language file or a caller may write "main" for "MAIN".
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TAppStrings::TAppStrings()
{
    SetEN();
}

void TAppStrings::SetEN()
{
    // Covers every binding, including those the file cannot set, so the object is complete before
    // any language file overlays it.
    for (const Binding& b : Bind(*this))
        *b.value = QString::fromUtf8(b.english);
    LanguageName = QStringLiteral("English");
}

bool TAppStrings::LoadFromFile(const QString& path)
{
    // An empty path, or a file that fails to load, returns false and leaves every string as it
    // was.
    if (path.isEmpty())
        return false;
    bool ok = false;
    const IniFile ini = IniFile::Load(path, &ok);
    if (!ok)
        return false;
    LanguageName = ini.ReadString(kInfoSection, kLangNameInEnglishKey);
    // Only keys present in the file replace a string, so a partial translation keeps the current
    // text, such as the constructor's English, for the rest.
    for (const Binding& b : Bind(*this)) {
        const QString section = QLatin1StringView(b.section);
        const QString key = QLatin1StringView(b.key);
        if (b.fromFile && ini.HasKey(section, key))
            *b.value = ini.ReadString(section, key);
    }
    // The tools and update windows share the error log's close caption; translators set it once.
    ToolsInfo.actClose = Errors.actClose;
    CheckUpdate.actClose = Errors.actClose;
    return true;
}

QString TAppStrings::Text(const QString& section, const QString& key) const
{
    // The language name is not a binding, so it is matched on its own. Otherwise the first binding
    // in record order whose section matches and whose key or field name matches wins; an unknown
    // pair gives an empty text.
    if (SameName(section, kInfoSection) && SameName(key, kLangNameInEnglishKey))
        return LanguageName;
    for (const Binding& b : Bind(*this)) {
        if (SameName(section, b.section) && (SameName(key, b.key) || SameName(key, b.field)))
            return *b.value;
    }
    return {};
}

QList<TAppStringEntry> TAppStrings::AllEntries() const
{
    QList<TAppStringEntry> entries;
    // The language name comes first, then each file-settable binding in record order; XF fields
    // are left out.
    entries.append({QLatin1StringView(kInfoSection), QLatin1StringView(kLangNameInEnglishKey), LanguageName});
    for (const Binding& b : Bind(*this)) {
        if (b.fromFile)
            entries.append({QLatin1StringView(b.section), QLatin1StringView(b.key), *b.value});
    }
    return entries;
}

IniFile TAppStrings::ToIni(const QString& nativeName) const
{
    IniFile ini;
    ini.WriteString(kInfoSection, kLangNameInEnglishKey, LanguageName);
    // The native name is not held in the object, so the caller supplies it.
    ini.WriteString(kInfoSection, kLangNameNativeKey, nativeName);
    for (const TAppStringEntry& e : AllEntries())
        ini.WriteString(e.section, e.key, e.text);
    return ini;
}
