// The playlists of a mirror: one relative .m3u8 per output folder, kept equal to what is there.
#pragma once

#include "mirror/MirrorRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>

/// The first lines of every playlist the mirror writes; a playlist without them is the user's and
/// is never overwritten or removed.
inline constexpr const char* kMirrorPlaylistHead =
    "#EXTM3U\n# Kept by the Vorcasta mirror: rewritten on every run\n";

struct TMirrorPlaylists
{
    int written = 0; ///< playlists made or changed
    int removed = 0; ///< playlists of folders that hold no output any more
    QStringList problems;
};

/// For every folder of target holding outputs of done records: "<folder's name>.m3u8" (the target
/// folder's own: named after it too) listing those outputs by name, in name order, as UTF-8. A
/// playlist whose text would not change is left untouched; one of ours in a folder without outputs
/// is removed; a file of the same name that is not ours is left alone and named in problems.
TMirrorPlaylists WriteMirrorPlaylists(const QString& target, const QHash<QString, TMirrorRecord>& records);
