// Tags of the finished output files: the typed record of a row, the kinds per extension, the tag step.
#pragma once

#include "analysis/Metadata.h"
#include "analysis/TagRec.h"
#include "job/EncoderSettings.h"
#include "job/TagSettings.h"
#include "params/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TFileRow;

/// What "Add encoder info" writes as the encoder note: "Vorcasta 1.3  [64-bit]", then " - " and the
/// home page when the build names one.
QString EncodedByText();

/// Where a row stands in the file list, for the title of a chapter and the automatic numbering.
struct TagRowPlace
{
    const TFileRow* row = nullptr; // null: no valid row
    int rowIndex = -1;             // position in the list, from 0
    int rowCount = 0;              // rows in the list, chapter rows and unchecked rows included
    int chapterCount = 0;          // chapters of a chapter row's file (ChapterCountAt)
};

/// The tag record "Add custom metadata" writes for a row: the typed texts with the file-name
/// placeholder filled, the chapter title for an empty title, automatic track numbers and the
/// encoder note (paramsAudio are the audio arguments of this conversion).
TTagRec BuildTagRec(const TagSettings& settings, const QString& srcFile, const TagRowPlace& place,
                    const QString& paramsAudio);
/// What a chapter's output gets over the source's copied tags: the chapter's title (an untitled
/// one "Chapter NN") and its number of the file's chapters; every other field keeps the file's own
/// value.
TTagRec ChapterTrackRec(const TagRowPlace& place);
/// The keys a CUE track row sets beyond ChapterTrackRec (composer, disc) and the whole file's
/// CUESHEET removed; none for any other row.
TTagValues CueTrackValues(const TFileRow& row);
/// Tag kinds written into a file with this extension (".MP3", ".m4a" ...), in order.
QList<TTagType> TagKindsForExt(const QString& ext, TMP3TagsToWrite mp3Kinds, TAACTagsToWrite aacKinds);
/// Builds the row's record (BuildTagRec) and writes it into the output in the kinds of its
/// extension (the settings' tag kinds). For both MP3 kinds the second is written only when the first
/// succeeded. True when every write succeeded; writeError gets the reason of a failed write (a full disk).
bool AddTag(const QString& SrcFile, const QString& Mp3File, const TagRowPlace& place,
            const TagSettings& settings, const QString& paramsAudio, QString* writeError = nullptr);

/// The tag step runs after a real conversion into a format that keeps tags (all but WAV).
bool TagStepApplies(TOutputFormat outputFormat, bool batchOnly);
/// The tag step for one converted row: copy the source tags, add the typed tags (then keep only
/// the chosen MP3 kind), or remove every tag. A tag kind the file or the source does not take is
/// not an error; a missing output does nothing. The step works on a copy beside the output that
/// replaces it only when every write went through and the copy reads back as the same audio: false
/// with *error (the reason) when not, the output then staying as the encoder left it.
/// extraValues (loudness gains) are set last, in every tag mode.
bool RunTagStep(const QString& input, const QString& output, const TagSettings& settings,
                const TagRowPlace& place, const QString& paramsAudio, QString* error = nullptr,
                const TTagValues& extraValues = {});
/// Sets these values in a finished output's tags the same safe way (a copy that replaces it).
bool WriteOutputTagValues(const QString& output, const TTagValues& values, QString* error);

/// "Audiobook" and the 148 genres of the extended ID3v1 list, in the sorted order the box shows.
QStringList GenreList();
