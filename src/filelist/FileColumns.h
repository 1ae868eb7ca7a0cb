// The file list's columns: their order, names, defaults and alignment.
#pragma once

#include <QString>
#include <array>

/// Columns in their fixed order (also the default display order).
enum class TFileColumn : int {
    colNo,
    colActive,
    colIcon,
    colFullFileName,
    colFileName,
    colDirectory,
    colSize,
    colDuration,
    colMenu,
    colChapterCount,
    colChapterNo,
    colChapterTitle,
    colChapterStart,
    colChapterEnd,
    colTagArtist,
    colTagTrackNo,
    colTagTitle,
    colTagAlbum,
    colTagYear,
    colTagGenre,
    colAudio,
    colAudioCodec,
    colAudioCodecID,
    colAudioProfile,
    colAudioBitrate,
    colAudioChannels,
    colAudioSampling,
    colAudioStreamSize,
    colVideo,
    colStatus,
    colStatusInt,
    colFileType,
};

inline constexpr int kFileColumnCount = static_cast<int>(TFileColumn::colFileType) + 1;
/// The grid's default column width in pixels (what a Qt header gives a section by default), for the
/// columns that have no width of their own. A real width: it is what the settings file stores.
inline constexpr int kDefaultColumnWidth = 100;
/// Tag of the internal columns, which are never stored.
inline constexpr int kInternalColumnTag = 100;

enum class TColumnAlign { Left, Center };

struct TFileColumnDef
{
    TFileColumn column;
    const char* name; // also the settings key
    bool visible;
    int width; // pixels; kDefaultColumnWidth where the column has no width of its own
    TColumnAlign align;
    int tag; // kInternalColumnTag for colStatusInt and colFileType
};

/// The definitions of every column, indexed by the column's number.
const std::array<TFileColumnDef, kFileColumnCount>& FileColumnDefs();
const TFileColumnDef& FileColumnDef(TFileColumn column);
/// "colNo" ... "colFileType".
QString FileColumnName(TFileColumn column);
/// The column of that name (case-sensitive); false when there is none.
bool TryFileColumnByName(const QString& name, TFileColumn& column);
