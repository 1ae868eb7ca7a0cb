// Encoder profile files: the encoder settings stored as [AUDIO] and [ADDITIONAL] of an INI file.
#pragma once

#include "common/IniFile.h"
#include "job/EncoderSettings.h"

#include <QString>

inline constexpr const char* kProfileAppName = "Vorcasta";
inline constexpr const char* kProfileAppVer = "1.3";

/// Writes the settings into the profile file ([MAIN] AppName and AppVer, [AUDIO], [ADDITIONAL]);
/// other sections and keys of an existing file are kept. The file is replaced only when the whole
/// text was written. False when it could not be written.
/// With `since` (ProfileKeys of the settings as this copy read them), only the keys changed since
/// are written: what another copy stored meanwhile under the other keys stays.
bool SaveProfile(const QString& presetFile, const EncoderSettings& settings, const IniFile* since = nullptr);

/// The keys SaveProfile writes for the settings, in an INI of their own.
IniFile ProfileKeys(const EncoderSettings& settings);

/// Reads a profile file into the settings. A missing key keeps the current value; values that do
/// not fit the lists fall back (bitrate and sampling to Auto, bitrate mode to 2, preset to 3) and
/// the volume and time values are clamped to their controls' ranges. A missing file changes
/// nothing and gives false. AppName and AppVer are not checked here.
bool LoadProfile(const QString& presetFile, EncoderSettings& settings);

/// True when the file can be read and holds encoder settings ([AUDIO] or [ADDITIONAL]); a file of
/// any other kind would only reset the output format when loaded.
bool ProfileHasSettings(const QString& presetFile);

/// Index of the channels text in the channels list (0 = Auto), -1 when it is not an item.
int AudioChannelsIndex(const EncoderSettings& settings);
