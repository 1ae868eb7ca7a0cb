// One row of the file list: a file or one chapter of a split file, every cell by its column name.
#pragma once

#include "analysis/AnalysisSources.h"
#include "analysis/CueSheet.h"

#include <QList>
#include <QString>

/// What adding found in a row's file, taken by the conversion while the file is unchanged. Not a
/// cell: rows that show the same compare equal with or without it.
struct TRowSources
{
    TSharedSources sources;
    bool operator==(const TRowSources&) const { return true; }
};

/// How the last conversion of a row ended. Decided once by the conversion driver; the list keeps it
/// with the row so the front ends derive the status colour from it, never from the translated text.
enum class TRowOutcome {
    NotStarted,    ///< not reached (a stop or an abort came first), or never converted
    Ok,            ///< converted under the name it asked for
    OkRenamed,     ///< converted under a free numbered name
    OkOverwritten, ///< converted over an existing file
    Skipped,       ///< the output existed and the rule says skip
    Failed,        ///< the encoder's run gave no usable output
    Aborted,       ///< stopped by the Abort command
    OkWarnings,    ///< converted, but the source had damage or the output came out short
};

/// Cell values of one file-list row. Blank number cells read as 0, so every number starts at 0
/// except the ones a file row sets to -1 on purpose (see the defaults below).
struct TFileRow
{
    int colNo = 0;           // 1-based row number
    bool colActive = false;  // checked: converted when true
    int colIcon = -1;        // image index of the file-type icon, -1 = none
    QString colFullFileName; // full path; chapter rows: eight blanks + full path
    QString colFileName;     // name with extension; chapter rows: eight blanks + name
    QString colDirectory;    // folder of the file, no trailing separator (except a root)
    double colSize = 0;      // bytes; chapter rows: estimated size
    double colDuration = 0;  // milliseconds
    int colMenu = 0;         // 1 when the file was split into chapter rows
    int colChapterCount = 0; // chapters when split
    int colChapterNo = -1;   // 1-based on chapter rows, -1 on file rows
    QString colChapterTitle;
    int colChapterStart = -1; // ms, -1 on file rows
    int colChapterEnd = -1;   // ms, -1 on file rows
    TCueRowFacts cue;         // a CUE sheet's track: its exact range and texts (not a column)
    QString colTagArtist;
    QString colTagTrackNo; // "n" or "n / total"
    QString colTagTitle;
    QString colTagAlbum;
    QString colTagYear;
    QString colTagGenre;
    QString colAudio; // summary of the first audio stream
    QString colAudioCodec;
    QString colAudioCodecID;
    QString colAudioProfile;
    int colAudioBitrate = 0; // kbit/s
    int colAudioChannels = 0;
    int colAudioSampling = 0;      // Hz
    double colAudioStreamSize = 0; // bytes
    QString colVideo;              // summary of the first video stream
    QString colStatus;             // "Ready" after adding, the conversion result later
    int colStatusInt = 0;          // internal, nothing writes it
    int colFileType = 0;           // internal: 0 file row, 1 chapter row
    TRowSources analysis;          // none for rows read from a list file or added unanalysed

    // Not a column: what colStatus says, as a value.
    TRowOutcome outcome = TRowOutcome::NotStarted;
    quint32 exitCode = 0; // the encoder's, for a failed outcome's status text
    // Not a column: the folder that was added (Add folder, a dropped or named folder) when this
    // row's file was found in it; empty for files added by name or from a list file.
    QString addedFrom;

    bool operator==(const TFileRow&) const = default;
};

/// True for a chapter row (colFileType 1).
inline bool IsChapterRow(const TFileRow& row)
{
    return row.colFileType == 1;
}

/// The raw folder text of the row.
inline QString GetNgDirectory(const TFileRow& row)
{
    return row.colDirectory;
}

/// The raw name text of the row (a chapter row keeps its eight leading blanks).
inline QString GetNgShortFileName(const TFileRow& row)
{
    return row.colFileName;
}

/// The eight blanks before a chapter row's names.
inline const QString kChapterRowIndent = QStringLiteral("        ");

/// The input path of the row: folder + separator + name (a chapter row's without its indent), so a
/// chapter row yields the path of its file. A folder that already ends in a separator (a root) gets none
/// added.
QString GetNgFullFileName(const TFileRow& row);

/// The number of chapters the file of rows[index] was split into, when that is a chapter row: its
/// file row's count, or the highest chapter number of its rows when the count is missing. 0 for a
/// file row.
int ChapterCountAt(const QList<TFileRow>& rows, qsizetype index);
