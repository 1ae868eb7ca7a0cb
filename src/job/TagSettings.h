// The metadata panel as a value: what tags the output files get, the typed tag texts, the clipboard.
#pragma once

#include "analysis/TagRec.h"
#include "params/Types.h"

#include <QString>

/// The metadata box: the source's tags copied, typed tags added, or no tags at all.
enum TTagMode : int { kTagCopyFromSource = 0, kTagAddCustom = 1, kTagNoMetadata = 2 };

/// Typed fields given one by one (the command line's -title=, -cover= ...). In copy and no-tags
/// mode each goes over what that mode writes; add mode writes every typed field anyway.
enum TTagOverride : unsigned {
    toTitle = 1u << 0,
    toArtist = 1u << 1,
    toAlbum = 1u << 2,
    toYear = 1u << 3,
    toGenre = 1u << 4,
    toComment = 1u << 5,
    toTrackNo = 1u << 6,
    toTrackCount = 1u << 7,
    toCover = 1u << 8,
};

/// Title placeholder that takes the input file's name (the "<-FN" button puts it in).
inline constexpr const char* kFileNamePlaceholder = "<FILE_NAME>";

struct TagSettings
{
    TTagMode tagMode = kTagCopyFromSource;     // cbTagSettings
    QString artist;                            // edTagArtist
    QString album;                             // edTagAlbum
    QString title;                             // edTagTitle
    QString year;                              // edTagYear
    QString trackNo;                           // edTagTrackNo
    QString trackCount;                        // edTagTrackNo2
    QString genre;                             // cbTagGenres
    QString comment;                           // meTagComment, lines joined by CR LF
    bool autoNumbering = true;                 // chTagAutoNumbering
    bool addEncoderInfo = true;                // chTagAddEncoderInfo
    TMP3TagsToWrite mp3TagsToWrite = mttwBoth; // cbMP3TagsToWrite
    TAACTagsToWrite aacTagsToWrite = attwAPE;  // cbAACTagsToWrite
    QString coverFile;      // a JPEG or PNG picture: the front cover of every output with typed tags
    unsigned overrides = 0; // TTagOverride flags; never stored in the settings file

    bool operator==(const TagSettings&) const = default;
};

/// The cover picture goes into the outputs: add mode takes it, the other modes when it was given.
bool CoverApplies(const TagSettings& settings);
/// The given fields over the output's own tags: each given field has its text (the title with the
/// file-name placeholder filled from srcFile), every other field "<@COPY>".
TTagRec OverrideRec(const TagSettings& settings, const QString& srcFile);

/// The eight text fields as a tag record; its other fields stay empty.
TTagRec TagFieldsToRec(const TagSettings& settings);
/// Puts the eight texts of the record into the text fields; the other settings stay as they are.
void SetTagFields(TagSettings& settings, const TTagRec& rec);
/// Empties the eight text fields (artist, album, title, genre, year, comment, both track numbers).
void ClearTagFields(TagSettings& settings);

/// The program-wide tag clipboard: the eight texts and whether it was ever filled.
class TagClipboard
{
  public:
    void Copy(const TagSettings& settings);
    /// Puts the eight texts back; false (and nothing changed) while the clipboard was never filled.
    bool Paste(TagSettings& settings) const;
    bool IsFilled() const { return m_filled; }

  private:
    TTagRec m_rec;
    bool m_filled = false;
};
