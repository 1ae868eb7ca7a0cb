// The profile list of the Profile panel: the profiles folder read, sorted and shown with colours.
#include "profiles/ProfileList.h"

#include "common/Conversion.h"
#include "common/FileSearch.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "profiles/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

const QString kMain = QStringLiteral("MAIN");
const QString kWhiteText = QStringLiteral("#FFFFFF");
// White in both colours marks a profile without colours of its own (see GetProfileEntryColors),
// and an unreadable colour is also turned into white.
constexpr TColor kWhite = 0xFFFFFF;

TColor ReadColor(const IniFile& ini, const QString& key)
{
    TColor c = kWhite;
    if (!TryStrToColor(ini.ReadString(kMain, key, kWhiteText), c))
        c = kWhite;
    return c;
}

double ReadSortIndex(const IniFile& ini)
{
    // A profile without SortIndex gets -1 and sorts before every non-negative index.
    QString text = ini.ReadString(kMain, QStringLiteral("SortIndex"), QStringLiteral("-1"));
    // Stored with a dot. The dot is swapped for the locale's separator before parsing, so "2.5"
    // parses under a locale that uses commas.
    text.replace(QChar('.'), LocaleDecimalSeparator());
    double v = -1;
    // NaN and infinities are refused. A NaN compares false both ways and would break the
    // quicksort's scans.
    if (!TryStrToFloat(text, v) || !std::isfinite(v))
        return -1;
    return v;
}

// Hoare-style partition around the middle element's key. The two scans stop at elements equal to
// the pivot, so they never leave [lo, hi]. Example: keys [3, 1, 2] with pivot 1 swap positions 0
// and 1 to give [1, 3, 2], and then only [3, 2] is sorted again.
void QuickSort(QList<TProfileInfo>& a, qsizetype lo, qsizetype hi)
{
    qsizetype i = lo;
    qsizetype j = hi;
    const double pivot = a[(lo + hi) / 2].SortIndex;
    do {
        while (pivot > a[i].SortIndex)
            ++i;
        while (pivot < a[j].SortIndex)
            --j;
        if (i <= j) {
            a.swapItemsAt(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        QuickSort(a, lo, j);
    if (i < hi)
        QuickSort(a, i, hi);
}

QString CleanDir(const QString& dir)
{
    // Made absolute, cleaned and normalized, so relative paths and paths with ".." compare equal
    // to their plain form.
    return NormalizeDir(QDir::cleanPath(QFileInfo(dir).absoluteFilePath()));
}

} // namespace

bool AP_AddProfile(const QString& fName, QList<TProfileInfo>& profiles)
{
    const QFileInfo fi(fName);
    if (!fi.isFile())
        return false;
    bool ok = false;
    const IniFile ini = IniFile::Load(fName, &ok);
    if (!ok)
        return false;
    // Both checks ignore letter case. A file of another program, or of another profile version, is
    // skipped and gives false.
    if (ini.ReadString(kMain, QStringLiteral("AppVer")).toUpper() != QString(kProfileAppVer).toUpper() ||
        ini.ReadString(kMain, QStringLiteral("AppName")).toUpper() != QString(kProfileAppName).toUpper())
        return false;
    TProfileInfo info;
    info.ShortFileName = fi.fileName();
    info.DisplayName = ini.ReadString(kMain, QStringLiteral("DisplayName"));
    if (info.DisplayName.isEmpty())
        info.DisplayName = fi.completeBaseName();
    info.SortIndex = ReadSortIndex(ini);
    info.BgColor = ReadColor(ini, QStringLiteral("BgColor"));
    info.FontColor = ReadColor(ini, QStringLiteral("FontColor"));
    profiles.append(info);
    return true;
}

void SortProfiles(QList<TProfileInfo>& profiles)
{
    // With no entries, hi would be -1; with one, there is nothing to sort.
    if (profiles.size() > 1)
        QuickSort(profiles, 0, profiles.size() - 1);
}

QList<TProfileInfo> GetProfiles(const QString& profilesDir, const QString& lastProfileFile)
{
    QStringList files;
    SearchFiles(QStringLiteral("*.ini"), profilesDir, files, 0);
    // Reads the files in a fixed, case-insensitive name order. Because the quicksort is not
    // stable, entries with equal SortIndex may still leave this order.
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString last = QDir::cleanPath(lastProfileFile);
    QList<TProfileInfo> profiles;
    for (const QString& file : files)
        if (QDir::cleanPath(file) != last)
            AP_AddProfile(file, profiles);
    SortProfiles(profiles);
    return profiles;
}

QString ProfileDisplayText(const QString& displayName)
{
    QString text = displayName;
    // Replaces the two characters backslash and n, not a line break already in the text.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return text;
}

QStringList ProfileListItems(const QList<TProfileInfo>& profiles, const TMainModuleStrings& texts)
{
    // Built in the order of kProfileEntryLastSession and kProfileEntryDefaults, so entry numbers
    // line up with the profile indexes plus kFirstProfileEntry.
    QStringList items{texts.cbProfile_TheLastSessionSettings, texts.cbProfile_DefaultSettings};
    for (const TProfileInfo& p : profiles)
        items << ProfileDisplayText(p.DisplayName);
    return items;
}

void ApplyLangToProfileItems(QStringList& items, const TMainModuleStrings& texts)
{
    // Each index is checked first, so a shorter list is changed only as far as it reaches.
    if (items.size() > kProfileEntryLastSession)
        items[kProfileEntryLastSession] = texts.cbProfile_TheLastSessionSettings;
    if (items.size() > kProfileEntryDefaults)
        items[kProfileEntryDefaults] = texts.cbProfile_DefaultSettings;
    if (items.size() > kFirstProfileEntry)
        items[kFirstProfileEntry].replace(QStringLiteral("Try extract original audio stream"),
                                          texts.ExtractAudioStream);
}

ProfileEntryColors GetProfileEntryColors(const TProfileInfo& profile, TColor styleBg, TColor styleFont)
{
    ProfileEntryColors c{styleBg, styleFont};
    // One non-white colour is enough: then both of the profile's colours are used, even if the
    // other one is white.
    if (profile.BgColor != kWhite || profile.FontColor != kWhite)
        c = {profile.BgColor, profile.FontColor};
    // For example, white style colours under a profile that is white/white would make the text
    // invisible; grey 230 on grey 51 is used instead.
    if (c.bg == c.font)
        c = {GrayColor(51), GrayColor(230)};
    return c;
}

ProfileEntryAction ProfileEntryFor(int entry, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                                   const QString& lastProfileFile)
{
    if (entry == kProfileEntryLastSession)
        return {ProfileEntryAction::LoadFile, lastProfileFile};
    if (entry == kProfileEntryDefaults)
        return {ProfileEntryAction::DefaultSettings, {}};
    // Negative entries, or any profile entry while the list is empty, give Nothing.
    if (entry < kFirstProfileEntry || profiles.isEmpty())
        return {};
    // An entry past the end falls back to the first profile: entry 7 with 3 profiles loads profile
    // 0.
    const int index = entry - kFirstProfileEntry < profiles.size() ? entry - kFirstProfileEntry : 0;
    return {ProfileEntryAction::LoadFile, QDir(profilesDir).filePath(profiles[index].ShortFileName)};
}

bool ApplyProfileEntry(int entry, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                       const QString& lastProfileFile, const QString& autoText, EncoderSettings& settings)
{
    const ProfileEntryAction action = ProfileEntryFor(entry, profiles, profilesDir, lastProfileFile);
    switch (action.kind) {
    case ProfileEntryAction::LoadFile:
        // Passes LoadProfile's result through, so a profile file that has vanished gives false and
        // leaves the settings as they were.
        return LoadProfile(action.file, settings);
    case ProfileEntryAction::DefaultSettings:
        SetDefaultParams(settings, autoText);
        return true;
    case ProfileEntryAction::Nothing:
        break;
    }
    return false;
}

bool IsInProfilesDir(const QString& file, const QString& profilesDir)
{
    // Only the file's folder is compared, so a file in a subfolder of profilesDir gives false.
    const QString folder = CleanDir(QFileInfo(file).absolutePath());
    return folder.compare(CleanDir(profilesDir), Qt::CaseInsensitive) == 0;
}

int EntryForSavedProfile(const QString& savedFile, const QList<TProfileInfo>& profiles)
{
    const QString name = QFileInfo(savedFile).fileName();
    for (int i = 0; i < profiles.size(); ++i)
        if (profiles[i].ShortFileName.compare(name, Qt::CaseInsensitive) == 0)
            return kFirstProfileEntry + i;
    return kProfileEntryLastSession;
}
