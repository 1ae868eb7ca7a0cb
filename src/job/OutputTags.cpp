// Tags of the finished output files: the typed record of a row, the kinds per extension, the tag step.
#include "job/OutputTags.h"

#include "analysis/FileRow.h"
#include "analysis/Metadata.h"
#include "analysis/TagFile.h"
#include "common/Files.h"
#include "common/Strings.h"
#include "job/Loudness.h"
#include "job/OutputFileName.h"
#include "job/OutputFileOps.h"
#include "job/OutputFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>

namespace {

constexpr const char* kProgramTitle = "Vorcasta 1.3  [64-bit]";
#ifndef VORCASTA_HOME_PAGE
#define VORCASTA_HOME_PAGE ""
#endif

QString UpperExt(const QString& path)
{
    // Only the file name is searched, so a dot in a folder name is never taken for the extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    // The extension keeps its dot and goes through UpperTrim, the form AddTag compares with
    // ".MP3"; a name without a dot gives an empty string.
    return dot < 0 ? QString() : UpperTrim(name.mid(dot));
}

} // namespace

QString EncodedByText()
{
    // A build without a home page names only the program, never an address nobody owns.
    const QString page = QString::fromUtf8(VORCASTA_HOME_PAGE);
    const QString title = QString::fromLatin1(kProgramTitle);
    // Title and page are joined with " - ".
    return page.isEmpty() ? title : title + QStringLiteral(" - ") + page;
}

TTagRec BuildTagRec(const TagSettings& settings, const QString& srcFile, const TagRowPlace& place,
                    const QString& paramsAudio)
{
    TTagRec rec = TagFieldsToRec(settings);
    // Only the title goes through the override lookup: a settings value holding just the title and
    // the toTitle flag, so OverrideRec's other fields never reach rec.
    TagSettings titleOnly;
    titleOnly.title = settings.title;
    titleOnly.overrides = toTitle;
    rec.Title = OverrideRec(titleOnly, srcFile).Title;
    const bool chapter = place.row && IsChapterRow(*place.row);
    // A chapter row left without a title takes the chapter's own.
    if (chapter && rec.Title.isEmpty())
        rec.Title = place.row->colChapterTitle;
    if (settings.autoNumbering) {
        // Automatic numbering clears both numbers first, so a row that is neither a chapter nor
        // placed in a list gets none.
        rec.TrackNo.clear();
        rec.TrackCount.clear();
        if (chapter) {
            // A chapter takes its chapter number and leaves the count empty; other rows count from
            // one, e.g. index 2 of 5 gives track 3 of 5.
            rec.TrackNo = QString::number(place.row->colChapterNo);
        } else if (place.row && place.rowIndex >= 0) {
            rec.TrackNo = QString::number(place.rowIndex + 1);
            rec.TrackCount = QString::number(place.rowCount);
        }
    }
    // Encoder info replaces whatever the typed fields held for these two.
    if (settings.addEncoderInfo) {
        rec.EncodedBy = EncodedByText();
        rec.EncoderSettings = paramsAudio;
    }
    return rec;
}

TTagRec ChapterTrackRec(const TagRowPlace& place)
{
    // Every field starts as the copy marker, which keeps what the copied source tags hold; only
    // the fields set below replace it.
    TTagRec rec;
    const QString copy = QLatin1String(kTagCopyMarker);
    for (QString* field : {&rec.Artist, &rec.Album, &rec.Title, &rec.Genre, &rec.Year, &rec.Comment,
                           &rec.TrackNo, &rec.TrackCount, &rec.EncodedBy, &rec.EncoderSettings})
        *field = copy;
    // A row that is not a chapter keeps every field as the marker.
    if (!place.row || !IsChapterRow(*place.row))
        return rec;
    const TFileRow& row = *place.row;
    const QString number = ChapterNumberText(row.colChapterNo, place.chapterCount);
    // A blank chapter title gives "Chapter " and the number as ChapterNumberText forms it from the
    // chapter count.
    rec.Title = row.colChapterTitle.trimmed().isEmpty() ? QStringLiteral("Chapter ") + number
                                                        : row.colChapterTitle.trimmed();
    rec.TrackNo = QString::number(row.colChapterNo);
    // With no known count (0 or less) the count is empty rather than the marker, so the source's
    // count is not kept.
    rec.TrackCount = place.chapterCount > 0 ? QString::number(place.chapterCount) : QString();
    // A sheet's track takes the sheet's texts where it has them, the source's tags elsewhere.
    const TCueRowFacts& cue = row.cue;
    // A row with no sheet start (a negative frame) keeps the source's artist, album, year and
    // genre.
    if (cue.startFrame < 0)
        return rec;
    // Only sheet texts that are not empty replace the marker.
    for (const auto& [field, value] :
         {std::pair{&rec.Artist, cue.performer}, std::pair{&rec.Album, cue.album},
          std::pair{&rec.Year, cue.date}, std::pair{&rec.Genre, cue.genre}})
        if (!value.isEmpty())
            *field = value;
    return rec;
}

TTagValues CueTrackValues(const TFileRow& row)
{
    const TCueRowFacts& cue = row.cue;
    if (cue.startFrame < 0)
        return {};
    // The whole file's sheet does not describe one track of it.
    TTagValues values{{QStringLiteral("CUESHEET"), QString()}};
    if (!cue.songwriter.isEmpty())
        values.append({QStringLiteral("COMPOSER"), cue.songwriter});
    // The disc is given as "2/3" when the disc count is known, else as "2"; a disc of 0 or less
    // adds nothing.
    if (cue.disc > 0)
        values.append({QStringLiteral("DISCNUMBER"),
                       cue.discs > 0 ? QStringLiteral("%1/%2").arg(cue.disc).arg(cue.discs)
                                     : QString::number(cue.disc)});
    return values;
}

QList<TTagType> TagKindsForExt(const QString& ext, TMP3TagsToWrite mp3Kinds, TAACTagsToWrite aacKinds)
{
    // The extension goes through UpperTrim before the table lookup and the ".AAC" comparison.
    const QString e = UpperTrim(ext);
    const OutputFormatRow* format = FormatRowForExt(e);
    // A raw AAC stream (copied as it is) takes the kinds chosen for AAC files too.
    const FormatTags tags = e == QStringLiteral(".AAC") ? FormatTags::AacKinds
                            : format                    ? format->tags
                                                        : FormatTags::Container;
    if (tags == FormatTags::Mp3Kinds) {
        // Both gives two kinds, ID3v1 first; otherwise ID3v2 only when chosen, and any other value
        // gives ID3v1.
        if (mp3Kinds == mttwBoth)
            return {ttID3v1, ttID3v2};
        return {mp3Kinds == mttwID3v2 ? ttID3v2 : ttID3v1};
    }
    if (tags == FormatTags::AacKinds) {
        // APE alone, APE and ID3v2 for both, and ID3v2 for every other choice.
        if (aacKinds == attwAPE)
            return {ttAPEv2};
        if (aacKinds == atteBoth)
            return {ttAPEv2, ttID3v2};
        return {ttID3v2};
    }
    // Every other case, WAV's None included, lets the file's own format decide the kind.
    return {ttAutomatic};
}

bool AddTag(const QString& SrcFile, const QString& Mp3File, const TagRowPlace& place,
            const TagSettings& settings, const QString& paramsAudio, QString* writeError)
{
    const TTagRec rec = BuildTagRec(settings, SrcFile, place, paramsAudio);
    const QString ext = UpperExt(Mp3File);
    // For MP3 the first failing kind stops the loop; other formats try every kind and still report
    // false if any one failed.
    const bool stopAtFailure = ext == QStringLiteral(".MP3");
    bool ok = true;
    for (TTagType kind : TagKindsForExt(ext, settings.mp3TagsToWrite, settings.aacTagsToWrite)) {
        if (!WriteFileTags(Mp3File, rec, kind, writeError)) {
            ok = false;
            if (stopAtFailure)
                break;
        }
    }
    return ok;
}

bool TagStepApplies(TOutputFormat outputFormat, bool batchOnly)
{
    // Batch-only runs, and formats with no tags (WAV), skip the tag step.
    return !batchOnly && FormatRow(outputFormat).tags != FormatTags::None;
}

namespace {

// Copies `file` to a new hidden file beside it (same extension, so TagLib sees the same format).
// Empty with *error set when the copy cannot be made whole.
QString CopyBeside(const QString& file, QString* error)
{
    QFile source(file);
    // The template puts the copy in the output's own folder, so the later rename stays on one file
    // system and the suffix keeps TagLib's format guess.
    QTemporaryFile copy(
        QFileInfo(file).dir().filePath(QStringLiteral(".vorcasta-tags-XXXXXX.") + QFileInfo(file).suffix()));
    // Every early return below deletes the partial copy when the QTemporaryFile object goes away.
    copy.setAutoRemove(true);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return {};
    }
    if (!copy.open()) {
        *error = copy.errorString();
        return {};
    }
    QByteArray chunk;
    while (!source.atEnd()) {
        // Reads 1 MiB at a time; an empty read before the end is a read error, not the end.
        chunk = source.read(1 << 20);
        if (chunk.isEmpty() && !source.atEnd()) {
            *error = source.errorString();
            return {};
        }
        // Flushing each chunk makes a full disk show here as a short write or a failed flush.
        if (copy.write(chunk) != chunk.size() || !copy.flush()) {
            *error = copy.errorString();
            return {};
        }
    }
    // The temporary file is private; the copy that takes the output's name gets the output's mode
    // (what a new file gets under the user's umask).
    if (!copy.setPermissions(source.permissions())) {
        *error = copy.errorString();
        return {};
    }
    copy.close();
    // Closing can still fail to write buffered data, so the error is checked after close.
    if (copy.error() != QFileDevice::NoError) {
        *error = copy.errorString();
        return {};
    }
    // Only a whole copy outlives the function; deleting it falls to the caller (RetagSafely's fail
    // or the rename).
    copy.setAutoRemove(false);
    return copy.fileName();
}

// The tagged copy must still be the same audio: TagLib opens it and finds the same playing time.
bool ReadsBackLike(const QString& copy, const QString& original)
{
    const TagFile tagged(copy, TagFile::Access::ReadOnly);
    const TagFile plain(original, TagFile::Access::ReadOnly);
    // The two must agree on opening, format and length in milliseconds, and an opened copy must
    // not be empty; two files that both fail to open pass.
    return tagged.isOpen() == plain.isOpen() && tagged.format() == plain.format() &&
           tagged.lengthMs() == plain.lengthMs() && (!tagged.isOpen() || GetFileSizeInt(copy) > 0);
}

// A cover that cannot be used was refused before the first row; one that goes bad since is a
// failed write.
void NoteCoverFailure(const QString& unreadable, QString* writeError)
{
    // The first error is kept; a null pointer means nobody is told.
    if (writeError && writeError->isEmpty())
        *writeError =
            unreadable.isEmpty() ? QStringLiteral("the cover picture could not be written") : unreadable;
}

// The fields and the cover given one by one go over what copy or no-tags mode left in the output.
void ApplyOverrides(const QString& input, const QString& output, const TagSettings& settings,
                    QString* writeError)
{
    // Any override flag besides the cover rewrites those fields from OverrideRec, letting the
    // file's format choose the tag kind.
    if (settings.overrides & ~unsigned(toCover))
        WriteFileTags(output, OverrideRec(settings, input), ttAutomatic, writeError);
    if (!CoverApplies(settings))
        return;
    QString unreadable;
    const CoverPicture cover = ReadCoverPicture(settings.coverFile, &unreadable);
    // An unreadable cover is never written; either kind of failure is noted through
    // NoteCoverFailure.
    if (!unreadable.isEmpty() || !WriteFileFrontCover(output, cover, ttAutomatic, writeError))
        NoteCoverFailure(unreadable, writeError);
}

void TagStepOn(const QString& input, const QString& output, const TagSettings& settings,
               const TagRowPlace& place, const QString& paramsAudio, QString* writeError)
{
    // Copy mode: source tags copied whole, chapter rows then rewritten as tracks, and the
    // overrides last so they win.
    if (settings.tagMode == kTagCopyFromSource) {
        CopyFileTags(input, output, ttAutomatic, writeError);
        // Split chapters come out as the tracks of an album, not as copies of the whole file.
        if (place.row && IsChapterRow(*place.row)) {
            // ChapterTrackRec's copy markers keep what CopyFileTags has just written.
            WriteFileTags(output, ChapterTrackRec(place), ttAutomatic, writeError);
            const TTagValues cue = CueTrackValues(*place.row);
            if (!cue.isEmpty())
                WriteFileValues(output, cue, ttAutomatic, writeError);
        }
        ApplyOverrides(input, output, settings, writeError);
        return;
    }
    if (settings.tagMode == kTagNoMetadata) {
        // No-metadata mode strips every tag first, so the overrides are the only fields and cover
        // left.
        RemoveFileTags(output, ttAutomatic, writeError);
        ApplyOverrides(input, output, settings, writeError);
        return;
    }
    // The chosen MP3 kind is used for copying and the cover; both, or any other value, lets the
    // file's format decide.
    const TTagType kind = settings.mp3TagsToWrite == mttwID3v2   ? ttID3v2
                          : settings.mp3TagsToWrite == mttwID3v1 ? ttID3v1
                                                                 : ttAutomatic;
    // Source tags are copied first so that AddTag's typed fields overwrite them.
    CopyFileTags(input, output, kind, writeError);
    AddTag(input, output, place, settings, paramsAudio, writeError);
    if (!settings.coverFile.isEmpty()) {
        QString unreadable;
        const CoverPicture cover = ReadCoverPicture(settings.coverFile, &unreadable);
        if (!unreadable.isEmpty() || !WriteFileCover(output, cover, kind, writeError))
            NoteCoverFailure(unreadable, writeError);
    }
    // Removing the unchosen ID3 version after all the writes leaves only the chosen one; for both,
    // nothing is removed.
    if (settings.mp3TagsToWrite == mttwID3v2)
        RemoveFileTags(output, ttID3v1, writeError);
    else if (settings.mp3TagsToWrite == mttwID3v1)
        RemoveFileTags(output, ttID3v2, writeError);
}

// RFC 7845: an Opus file tells its gains as R128 (towards -23 LUFS, Q7.8), never as ReplayGain,
// which players would apply on top. Copied ReplayGain gains become R128 gains, as the program's
// own loudness tags for Opus are, unless the source has R128 gains already; the peaks go.
void OpusGainsFromReplayGain(const QString& output, QString* writeError)
{
    // The output's extension finds its row; any format whose gains are not R128, or an unknown
    // extension, is left as it is.
    const OutputFormatRow* format = FormatRowForExt(QFileInfo(output).suffix());
    if (!format || format->gainTags != GainTags::R128)
        return;
    const struct
    {
        const char* replayGain;
        const char* r128;
    } gains[] = {{"REPLAYGAIN_TRACK_GAIN", "R128_TRACK_GAIN"}, {"REPLAYGAIN_ALBUM_GAIN", "R128_ALBUM_GAIN"}};
    TTagValues values;
    bool found = false;
    for (const auto& gain : gains) {
        const QString text = ReadFileValue(output, QLatin1String(gain.replayGain));
        found = found || !text.isEmpty();
        bool number = false;
        const double db = text.section(QChar(' '), 0, 0, QString::SectionSkipEmpty).toDouble(&number);
        // An R128 gain already in the file wins; otherwise the first word of the ReplayGain text
        // must read as a number, e.g. "-6.20 dB" as -6.2.
        if (number && ReadFileValue(output, QLatin1String(gain.r128)).isEmpty())
            values.append({QLatin1String(gain.r128), R128GainText(kReplayGainReference - db)});
        // The ReplayGain gain is written empty whether or not it was converted.
        values.append({QLatin1String(gain.replayGain), QString()});
    }
    for (const char* other :
         {"REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_REFERENCE_LOUDNESS"}) {
        found = found || !ReadFileValue(output, QLatin1String(other)).isEmpty();
        values.append({QLatin1String(other), QString()});
    }
    // Nothing is written unless one of the five ReplayGain values was present, so a file without
    // them is not rewritten.
    if (found)
        WriteFileValues(output, values, ttAutomatic, writeError);
}

// TagLib rewrites files in place; on a full disk that leaves them shortened. The step works on a
// copy that takes the output's place only when every write went through.
bool RetagSafely(const QString& output, const std::function<void(const QString& copy, QString* reason)>& step,
                 QString* error)
{
    // A missing output, or one that is not a regular file, reports success with nothing done.
    if (!QFileInfo(output).isFile())
        return true;
    QString reason;
    // Removes any copy and passes the reason on; the output itself is never touched on failure.
    const auto fail = [&reason, error](const QString& copy) {
        if (!copy.isEmpty())
            QFile::remove(copy);
        if (error)
            *error = reason;
        return false;
    };
    const QString copy = CopyBeside(output, &reason);
    if (copy.isEmpty())
        return fail(copy);
    // The step reports failure only by leaving text in reason; any text drops the copy.
    step(copy, &reason);
    if (!reason.isEmpty())
        return fail(copy);
    if (!ReadsBackLike(copy, output)) {
        reason = QStringLiteral("the tagged file does not read back as the same audio");
        return fail(copy);
    }
    // Replaces the output with the checked copy in one rename within its folder; if that fails the
    // copy is removed and the output stays as it was.
    if (!ReplaceFileWith(copy, output, &reason))
        return fail(copy);
    return true;
}

} // namespace

bool RunTagStep(const QString& input, const QString& output, const TagSettings& settings,
                const TagRowPlace& place, const QString& paramsAudio, QString* error,
                const TTagValues& extraValues)
{
    return RetagSafely(
        output,
        [&](const QString& copy, QString* reason) {
            TagStepOn(input, copy, settings, place, paramsAudio, reason);
            // The R128 conversion is skipped in no-metadata mode and after any earlier failure.
            if (reason->isEmpty() && settings.tagMode != kTagNoMetadata)
                OpusGainsFromReplayGain(copy, reason);
            // The extra values are written last, so they stand over the step's own.
            if (!extraValues.isEmpty() && reason->isEmpty())
                WriteFileValues(copy, extraValues, ttAutomatic, reason);
        },
        error);
}

bool WriteOutputTagValues(const QString& output, const TTagValues& values, QString* error)
{
    return RetagSafely(
        output,
        [&values](const QString& copy, QString* reason) {
            // Only the given values are written; every other tag of the output stays.
            WriteFileValues(copy, values, ttAutomatic, reason);
        },
        error);
}

QStringList GenreList()
{
    // Audiobook is added in front of the extended ID3v1 list.
    QStringList genres = {
        "Audiobook",
        // The extended ID3v1 list, numbers 0 to 147.
        "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
        "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
        "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
        "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
        "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
        "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
        "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
        "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
        "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka",
        "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing",
        "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
        "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
        "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata",
        "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
        "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo",
        "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror",
        "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
        "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
        "Trash Metal", "Anime", "JPop", "SynthPop"};
    // Sorted without regard to case for the genre box, so a name's place in the list is no longer
    // its ID3v1 number.
    std::sort(genres.begin(), genres.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return genres;
}
