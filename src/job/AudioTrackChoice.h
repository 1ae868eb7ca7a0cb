// The audio track a file is converted from when languages are preferred.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct EncoderSettings;
struct TAudioStreamInfo;
struct TVideoFileInfo;

/// The preferred languages as given (-tracklang=, a profile): ISO 639 codes separated by commas,
/// kept lower-case in their order; "none" or nothing gives an empty list. None when a code is unknown.
std::optional<QStringList> TrackLanguageList(const QString& text);
/// A stream is commentary or audio description: its disposition says so, or its title does.
bool IsCommentaryTrack(const TAudioStreamInfo& stream);
/// The track (from 1) the languages choose: the first track in the list's first language found, in
/// list order; else the track marked default; else the first that is not commentary or audio
/// description; else the first. 0 for an empty list or a file without audio streams.
int PreferredAudioTrack(const QStringList& languages, const TVideoFileInfo& info);
/// The settings one file is converted with: Auto's track replaced by the languages' choice.
EncoderSettings SettingsForFile(const EncoderSettings& settings, const TVideoFileInfo& info);
