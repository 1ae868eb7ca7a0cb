// The profile list of the Profile panel: the profiles folder read, sorted and shown with colours.
#pragma once

#include "common/Colors.h"
#include "job/EncoderSettings.h"
#include "lang/AppStrings.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One profile of the list.
struct TProfileInfo
{
    QString ShortFileName; ///< file name without folder
    QString DisplayName;   ///< as stored; "\n" and "\t" still escaped
    double SortIndex = -1;
    QString ProfileType;
    TColor BgColor = 0xFFFFFF;
    TColor FontColor = 0xFFFFFF;
};

/// Entries 0 and 1 of the list come before the profiles.
inline constexpr int kProfileEntryLastSession = 0;
inline constexpr int kProfileEntryDefaults = 1;
inline constexpr int kFirstProfileEntry = 2;

/// Reads [MAIN] of one file and appends its entry when AppName is "Vorcasta" and AppVer "1.3"
/// (letter case ignored). False for a missing or foreign file.
bool AP_AddProfile(const QString& fName, QList<TProfileInfo>& profiles);

/// The "*.ini" files directly in the folder (not lastProfileFile itself), read with AP_AddProfile
/// in path order and sorted by SortIndex.
QList<TProfileInfo> GetProfiles(const QString& profilesDir, const QString& lastProfileFile);

/// Sorts by SortIndex ascending with the list's own quicksort (entries with equal keys may change
/// their order).
void SortProfiles(QList<TProfileInfo>& profiles);

/// The text an entry shows: "\n" becomes a line break and "\t" a tab.
QString ProfileDisplayText(const QString& displayName);

/// The list's texts: the last-session and default entries, then each profile's display text.
QStringList ProfileListItems(const QList<TProfileInfo>& profiles, const TMainModuleStrings& texts);

/// After a language switch: entries 0 and 1 take the new texts and, in entry 2, the English
/// "Try extract original audio stream" becomes the language's ExtractAudioStream text.
void ApplyLangToProfileItems(QStringList& items, const TMainModuleStrings& texts);

/// Colours an entry is drawn with.
struct ProfileEntryColors
{
    TColor bg = 0;
    TColor font = 0;
};

/// The profile's colours replace the style's unless both are white; equal background and text
/// give light grey text on dark grey.
ProfileEntryColors GetProfileEntryColors(const TProfileInfo& profile, TColor styleBg, TColor styleFont);

/// What choosing a list entry does.
struct ProfileEntryAction
{
    enum Kind { Nothing, LoadFile, DefaultSettings };
    Kind kind = Nothing;
    QString file; ///< for LoadFile
};

/// Entry 0 loads lastProfileFile, entry 1 asks for the default settings, entry k >= 2 loads profile
/// k - 2 of the folder (the first profile when k - 2 is beyond the list; nothing without profiles).
ProfileEntryAction ProfileEntryFor(int entry, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                                   const QString& lastProfileFile);

/// Carries out an entry on the settings (the default settings take autoText). True when the
/// settings were replaced or loaded.
bool ApplyProfileEntry(int entry, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                       const QString& lastProfileFile, const QString& autoText, EncoderSettings& settings);

/// True when the file lies directly in the profiles folder (folder names compared ignoring case).
bool IsInProfilesDir(const QString& file, const QString& profilesDir);

/// The entry to select after saving into the profiles folder: the profile whose file name equals
/// the saved one (ignoring case), else entry 0.
int EntryForSavedProfile(const QString& savedFile, const QList<TProfileInfo>& profiles);
