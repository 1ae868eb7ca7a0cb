// The metadata panel as a value: what tags the output files get, the typed tag texts, the clipboard.
#include "job/TagSettings.h"

TTagRec TagFieldsToRec(const TagSettings& settings)
{
    TTagRec rec;
    rec.Artist = settings.artist;
    rec.Album = settings.album;
    rec.Title = settings.title;
    rec.Genre = settings.genre;
    rec.Year = settings.year;
    rec.Comment = settings.comment;
    rec.TrackNo = settings.trackNo;
    rec.TrackCount = settings.trackCount;
    return rec;
}

void SetTagFields(TagSettings& settings, const TTagRec& rec)
{
    settings.artist = rec.Artist;
    settings.album = rec.Album;
    settings.title = rec.Title;
    settings.genre = rec.Genre;
    settings.year = rec.Year;
    settings.comment = rec.Comment;
    settings.trackNo = rec.TrackNo;
    settings.trackCount = rec.TrackCount;
}

void ClearTagFields(TagSettings& settings)
{
    SetTagFields(settings, TTagRec{});
}

void TagClipboard::Copy(const TagSettings& settings)
{
    m_rec = TagFieldsToRec(settings);
    m_filled = true;
}

bool TagClipboard::Paste(TagSettings& settings) const
{
    if (!m_filled)
        return false;
    SetTagFields(settings, m_rec);
    return true;
}
