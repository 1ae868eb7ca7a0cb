// The names MusicBrainz and ReplayGain keys go by in each tag kind, as the common taggers write them.
#pragma once

#include <taglib/tstring.h>

/// One key under its three names: the set's (Vorbis comment) name, the ID3v2 frame it lives in
/// ("TXXX:description", or "UFID:owner" for the recording id) and its MP4 free-form atom's name.
struct TagKeyName
{
    const char* key;
    const char* id3;
    const char* mp4;
};

/// The row whose set name is `key` (any case); null for a key without special names.
const TagKeyName* TagKeyByName(const TagLib::String& key);
/// The row whose ID3v2 TXXX description, MP4 free-form name or set name is `name` (any case, also
/// the spellings other programs use: "MUSICBRAINZ ALBUM ID"); null for none.
const TagKeyName* TagKeyByAnyName(const TagLib::String& name);
/// Every row, in table order.
const TagKeyName* TagKeyNamesBegin();
const TagKeyName* TagKeyNamesEnd();
