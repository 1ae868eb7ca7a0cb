// Column table of the file list.
#include "filelist/FileColumns.h"

namespace {

using C = TFileColumn;
constexpr TColumnAlign L = TColumnAlign::Left;
constexpr TColumnAlign M = TColumnAlign::Center;
constexpr int D = kDefaultColumnWidth;

// Each entry must sit at the position of its own enum value, because FileColumnDef looks a column
// up by its number. An entry out of place would give another column's name, width and alignment.
// Only colStatusInt and colFileType carry kInternalColumnTag. Columns marked true here are the
// ones shown by default.
constexpr std::array<TFileColumnDef, kFileColumnCount> kDefs{{
    {C::colNo, "colNo", true, 40, M, 0},
    {C::colActive, "colActive", true, 34, M, 0},
    {C::colIcon, "colIcon", true, 24, M, 0},
    {C::colFullFileName, "colFullFileName", false, 280, L, 0},
    {C::colFileName, "colFileName", true, 220, L, 0},
    {C::colDirectory, "colDirectory", true, 180, L, 0},
    {C::colSize, "colSize", true, 70, M, 0},
    {C::colDuration, "colDuration", true, 70, M, 0},
    {C::colMenu, "colMenu", false, 60, M, 0},
    {C::colChapterCount, "colChapterCount", false, D, M, 0},
    {C::colChapterNo, "colChapterNo", false, 60, M, 0},
    {C::colChapterTitle, "colChapterTitle", false, 140, L, 0},
    {C::colChapterStart, "colChapterStart", false, D, M, 0},
    {C::colChapterEnd, "colChapterEnd", false, D, M, 0},
    {C::colTagArtist, "colTagArtist", false, D, L, 0},
    {C::colTagTrackNo, "colTagTrackNo", false, 60, M, 0},
    {C::colTagTitle, "colTagTitle", false, D, L, 0},
    {C::colTagAlbum, "colTagAlbum", false, D, L, 0},
    {C::colTagYear, "colTagYear", false, 50, M, 0},
    {C::colTagGenre, "colTagGenre", false, D, M, 0},
    {C::colAudio, "colAudio", false, 200, L, 0},
    {C::colAudioCodec, "colAudioCodec", true, D, M, 0},
    {C::colAudioCodecID, "colAudioCodecID", false, D, M, 0},
    {C::colAudioProfile, "colAudioProfile", false, D, M, 0},
    {C::colAudioBitrate, "colAudioBitrate", true, D, M, 0},
    {C::colAudioChannels, "colAudioChannels", true, D, M, 0},
    {C::colAudioSampling, "colAudioSampling", false, D, M, 0},
    {C::colAudioStreamSize, "colAudioStreamSize", false, D, M, 0},
    {C::colVideo, "colVideo", false, 120, L, 0},
    {C::colStatus, "colStatus", true, 90, M, 0},
    {C::colStatusInt, "colStatusInt", false, D, M, kInternalColumnTag},
    {C::colFileType, "colFileType", false, D, M, kInternalColumnTag},
}};

} // namespace

const std::array<TFileColumnDef, kFileColumnCount>& FileColumnDefs()
{
    return kDefs;
}

const TFileColumnDef& FileColumnDef(TFileColumn column)
{
    // This index is right only while the rule above holds, that kDefs[i].column equals i for every
    // i.
    return kDefs[static_cast<size_t>(column)];
}

QString FileColumnName(TFileColumn column)
{
    // Every name is an ASCII literal, so decoding it as Latin-1 gives back exactly the text
    // written in the table.
    return QString::fromLatin1(FileColumnDef(column).name);
}

bool TryFileColumnByName(const QString& name, TFileColumn& column)
{
    // A linear scan with exact, case-sensitive matching. "colno" matches no entry.
    for (const TFileColumnDef& def : kDefs) {
        if (name == QLatin1String(def.name)) {
            column = def.column;
            return true;
        }
    }
    // On false, column is left as the caller passed it.
    return false;
}
