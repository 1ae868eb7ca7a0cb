// The metadata panel as a value: what tags the output files get, the typed tag texts, the clipboard.
#include "job/TagSettings.h"

#include "analysis/Metadata.h"

#include <QFileInfo>

// No cover without a file. With a file, add mode always takes it, while the copy and no-tags modes
// take it only when toCover is among the overrides.
bool CoverApplies(const TagSettings& settings)
{
    if (settings.coverFile.isEmpty())
        return false;
    return settings.tagMode == kTagAddCustom || (settings.overrides & toCover) != 0;
}

namespace {

QString TitleWithFileName(const QString& title, const QString& srcFile)
{
    QString text = title;
    // Only the first placeholder is replaced, by the file name without its last suffix: title
    // "Live: <FILE_NAME>" with "d/Song.v2.mp3" gives "Live: Song.v2".
    const qsizetype at = text.indexOf(QLatin1String(kFileNamePlaceholder));
    if (at >= 0)
        text.replace(at, QString::fromLatin1(kFileNamePlaceholder).size(),
                     QFileInfo(srcFile).completeBaseName());
    return text;
}

} // namespace

TTagRec OverrideRec(const TagSettings& settings, const QString& srcFile)
{
    // Each flag is paired with one record field through a member pointer. toCover has no row
    // because the cover is not a text field.
    const struct
    {
        TTagOverride flag;
        QString TTagRec::*field;
        QString value;
    } fields[] = {{toTitle, &TTagRec::Title, TitleWithFileName(settings.title, srcFile)},
                  {toArtist, &TTagRec::Artist, settings.artist},
                  {toAlbum, &TTagRec::Album, settings.album},
                  {toYear, &TTagRec::Year, settings.year},
                  {toGenre, &TTagRec::Genre, settings.genre},
                  {toComment, &TTagRec::Comment, settings.comment},
                  {toTrackNo, &TTagRec::TrackNo, settings.trackNo},
                  {toTrackCount, &TTagRec::TrackCount, settings.trackCount}};
    TTagRec rec;
    const QString copy = QLatin1String(kTagCopyMarker);
    // Every field starts as the copy marker, including EncodedBy and EncoderSettings, which no
    // flag can set. For example, overrides toArtist|toYear leave every field except Artist and
    // Year copied.
    for (QString* field : {&rec.Artist, &rec.Album, &rec.Title, &rec.Genre, &rec.Year, &rec.Comment,
                           &rec.TrackNo, &rec.TrackCount, &rec.EncodedBy, &rec.EncoderSettings})
        *field = copy;
    for (const auto& f : fields)
        if (settings.overrides & f.flag)
            rec.*f.field = f.value;
    return rec;
}

// Covers the same eight fields as SetTagFields; neither touches EncodedBy or EncoderSettings.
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
    // Copy always replaces the stored texts. Paste fails only while nothing was ever copied; a
    // copy of empty texts still pastes.
    if (!m_filled)
        return false;
    SetTagFields(settings, m_rec);
    return true;
}
