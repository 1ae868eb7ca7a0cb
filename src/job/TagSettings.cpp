// The metadata panel as a value: what tags the output files get, the typed tag texts, the clipboard.
#include "job/TagSettings.h"

void ClearTagFields(TagSettings& settings)
{
    settings.artist.clear();
    settings.album.clear();
    settings.title.clear();
    settings.genre.clear();
    settings.year.clear();
    settings.comment.clear();
    settings.trackNo.clear();
    settings.trackCount.clear();
}

void TagClipboard::Copy(const TagSettings& settings)
{
    ClearTagRec(m_rec);
    m_rec.Artist = settings.artist;
    m_rec.Album = settings.album;
    m_rec.Title = settings.title;
    m_rec.Genre = settings.genre;
    m_rec.Year = settings.year;
    m_rec.Comment = settings.comment;
    m_rec.TrackNo = settings.trackNo;
    m_rec.TrackCount = settings.trackCount;
    m_filled = true;
}

bool TagClipboard::Paste(TagSettings& settings) const
{
    if (!m_filled)
        return false;
    settings.artist = m_rec.Artist;
    settings.album = m_rec.Album;
    settings.title = m_rec.Title;
    settings.genre = m_rec.Genre;
    settings.year = m_rec.Year;
    settings.comment = m_rec.Comment;
    settings.trackNo = m_rec.TrackNo;
    settings.trackCount = m_rec.TrackCount;
    return true;
}
