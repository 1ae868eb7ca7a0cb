// Item texts of the audio-track box: Auto, then one line per audio stream of the selected file.
#pragma once

#include <QString>
#include <QStringList>

struct TMainModuleStrings;
struct TVideoFileInfo;

/// "Auto (first audio track)", then "1: AAC - 96 kbit/s - Channels: 2 - Language: eng" for every
/// audio stream (a bitrate of 0 is left out, an empty language reads "(undefined)").
QStringList AudioTrackListItems(const TVideoFileInfo& info, const TMainModuleStrings& strings);
/// The remembered selection after the list was refilled: kept when still in the list, else 0.
int RestoredAudioTrackIndex(int previousIndex, int itemCount);
