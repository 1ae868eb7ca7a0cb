// The names MusicBrainz and ReplayGain keys go by in each tag kind, as the common taggers write them.
#include "analysis/TagKeyNames.h"

#include <iterator>

namespace {

// One table for both directions: what is read under any of a row's names is written under the
// name of the kind written.
constexpr TagKeyName kNames[] = {
    {"MUSICBRAINZ_TRACKID", "UFID:http://musicbrainz.org", "MusicBrainz Track Id"},
    {"MUSICBRAINZ_RELEASETRACKID", "TXXX:MusicBrainz Release Track Id", "MusicBrainz Release Track Id"},
    {"MUSICBRAINZ_ALBUMID", "TXXX:MusicBrainz Album Id", "MusicBrainz Album Id"},
    {"MUSICBRAINZ_ARTISTID", "TXXX:MusicBrainz Artist Id", "MusicBrainz Artist Id"},
    {"MUSICBRAINZ_ALBUMARTISTID", "TXXX:MusicBrainz Album Artist Id", "MusicBrainz Album Artist Id"},
    {"MUSICBRAINZ_RELEASEGROUPID", "TXXX:MusicBrainz Release Group Id", "MusicBrainz Release Group Id"},
    {"MUSICBRAINZ_WORKID", "TXXX:MusicBrainz Work Id", "MusicBrainz Work Id"},
    {"MUSICBRAINZ_DISCID", "TXXX:MusicBrainz Disc Id", "MusicBrainz Disc Id"},
    {"RELEASESTATUS", "TXXX:MusicBrainz Album Status", "MusicBrainz Album Status"},
    {"RELEASETYPE", "TXXX:MusicBrainz Album Type", "MusicBrainz Album Type"},
    {"RELEASECOUNTRY", "TXXX:MusicBrainz Album Release Country", "MusicBrainz Album Release Country"},
    {"REPLAYGAIN_TRACK_GAIN", "TXXX:REPLAYGAIN_TRACK_GAIN", "replaygain_track_gain"},
    {"REPLAYGAIN_TRACK_PEAK", "TXXX:REPLAYGAIN_TRACK_PEAK", "replaygain_track_peak"},
    {"REPLAYGAIN_ALBUM_GAIN", "TXXX:REPLAYGAIN_ALBUM_GAIN", "replaygain_album_gain"},
    {"REPLAYGAIN_ALBUM_PEAK", "TXXX:REPLAYGAIN_ALBUM_PEAK", "replaygain_album_peak"},
    {"REPLAYGAIN_REFERENCE_LOUDNESS", "TXXX:REPLAYGAIN_REFERENCE_LOUDNESS", "replaygain_reference_loudness"},
};

// Other programs spell the names with blanks for underscores or the other way round.
TagLib::String Folded(const TagLib::String& name)
{
    std::string text = name.upper().to8Bit(true);
    for (char& c : text)
        if (c == ' ')
            c = '_';
    return TagLib::String(text, TagLib::String::UTF8);
}

TagLib::String AfterColon(const char* name)
{
    const TagLib::String text(name);
    return text.substr(text.find(":") + 1);
}

} // namespace

const TagKeyName* TagKeyByName(const TagLib::String& key)
{
    const TagLib::String upper = key.upper();
    for (const TagKeyName& row : kNames)
        if (upper == row.key)
            return &row;
    return nullptr;
}

const TagKeyName* TagKeyByAnyName(const TagLib::String& name)
{
    const TagLib::String folded = Folded(name);
    for (const TagKeyName& row : kNames)
        if (folded == Folded(row.key) || folded == Folded(AfterColon(row.id3)) || folded == Folded(row.mp4))
            return &row;
    return nullptr;
}

const TagKeyName* TagKeyNamesBegin()
{
    return std::begin(kNames);
}

const TagKeyName* TagKeyNamesEnd()
{
    return std::end(kNames);
}
