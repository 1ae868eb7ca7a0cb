// The settings file "Vorcasta.ini": read once at start-up, written once at shut-down.
#pragma once

#include "app/Settings.h"
#include "common/IniFile.h"
#include "job/EncoderSettings.h"
#include "lang/AppStrings.h"
#include "params/Types.h"

#include <QRect>
#include <QString>
#include <optional>

/// What the settings file reads into and writes from.
struct SettingsTarget
{
    TAppParams& params;       // tools, folders, language, options
    TAppStrings& strings;     // reloaded for LanguageIni (by the follow-up)
    AppSettings& settings;    // window, panels, output, tags, file list
    EncoderSettings& encoder; // only its after-conversion action
};

/// What the read leaves for start-up to apply once it is done.
struct SettingsFollowUp
{
    bool read = false;               // the file was there and read
    std::optional<QString> toolsDir; // an existing ToolsDir from the file
};

/// Reads [MAIN] of the file when it exists, and does nothing else: every key of the key table
/// (SettingsKeyTable.h) that is read, in the table's order, the keys being independent of each
/// other: tool paths made absolute, StylesDir and LastDir only an existing folder, window bounds
/// (Left/Top outside the screen become 0, Width/Height at most the screen's, a size of 0 or less
/// keeps the current one), OutDir made absolute against the file's folder (an empty one the
/// desktop), FileAnalysis not trimmed, file list look (row height 12-50, font size 6-20); in the
/// same pass [PROGRESS] into the target's progress window settings when it has them. A missing or
/// malformed value keeps what the target holds, except where the file's own default applies. A
/// missing file changes nothing.
SettingsFollowUp LoadSettingsFromIni(const QString& iniName, SettingsTarget target, const QRect& screen);

/// What start-up applies after the read, in the read's own order: the tools resolved (after a read,
/// only those whose path names no file; with the tools folder of before), then the file's ToolsDir
/// (only an existing folder), then the language (texts reset to English, then the file).
void ApplySettingsFollowUp(const SettingsFollowUp& next, SettingsTarget target);

/// Writes [MAIN] (keys that are only read are not written; Left, Top, Width and Height only while
/// not maximised) and, when the program has a progress window, [PROGRESS]. Every other key of an
/// existing file stays. The file is replaced only when the whole text was written, so a failure
/// (unwritable folder, full disk) leaves the old file as it was; it is reported only by the result.
/// With `since` (SettingsKeys of the values as this copy read them), only the keys changed since
/// are written, so two copies of the program on one folder keep each other's changes.
bool SaveSettingsToIni(const QString& iniName, const TAppParams& params, const AppSettings& settings,
                       const EncoderSettings& encoder, const IniFile* since = nullptr);

/// The keys SaveSettingsToIni writes for these values, in an INI of their own.
IniFile SettingsKeys(const TAppParams& params, const AppSettings& settings, const EncoderSettings& encoder);

/// The progress window's part of [PROGRESS]: CloseAfterConversion and Width, at most the screen's
/// width when a screen is given (the position and the height are written but never read).
void LoadProgressSettings(const QString& iniName, ProgressWindowSettings& progress, const QRect& screen = {});
