// Cell values and display texts of the file list.
#include "filelist/CellDisplay.h"

#include "common/Conversion.h"
#include "common/DateTime.h"
#include "lang/AppStrings.h"

#include <limits>

namespace {

using C = TFileColumn;

// Zero and negative values give an empty cell; a positive value goes to InsertNumSeparators with a
// blank as the separator.
QString GroupedOrEmpty(qint64 value)
{
    return value > 0 ? InsertNumSeparators(value, QLatin1Char(' ')) : QString();
}

// Byte counts may be fractional. They are rounded with RoundHalfEven before formatting, and only
// positive sizes are shown.
QString SizeOrEmpty(double bytes)
{
    return bytes > 0 ? GetFileSizeStr(RoundHalfEven(bytes)) : QString();
}

// Clamps before narrowing, so a value outside int's range becomes int's maximum or minimum; for
// example, 3 000 000 000 gives 2 147 483 647. Without the clamp, the static_cast would not keep
// the value.
int ClampToInt(qint64 value)
{
    constexpr qint64 lo = std::numeric_limits<int>::min();
    constexpr qint64 hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

// Durations are rounded and then clamped. Anything longer than 2 147 483 647 ms (about 24.8 days)
// shows as that maximum; zero or less shows nothing.
QString DurationOrEmpty(double ms)
{
    return ms > 0 ? MsToTimeStr(ClampToInt(RoundHalfEven(ms)), true) : QString();
}

// Unlike the other helpers, this one shows 0, so a chapter starting at the file's beginning still
// gets a time. Only negative values leave the cell empty.
QString ChapterTimeOrEmpty(int ms)
{
    return ms >= 0 ? MsToTimeStr(ms, true) : QString();
}

} // namespace

// Hands back the row's field for each column unchanged, for sorting. A column value that matches
// no case falls through to an invalid QVariant.
QVariant CellValue(const TFileRow& r, TFileColumn column)
{
    switch (column) {
    case C::colNo:
        return r.colNo;
    case C::colActive:
        return r.colActive;
    case C::colIcon:
        return r.colIcon;
    case C::colFullFileName:
        return r.colFullFileName;
    case C::colFileName:
        return r.colFileName;
    case C::colDirectory:
        return r.colDirectory;
    case C::colSize:
        return r.colSize;
    case C::colDuration:
        return r.colDuration;
    case C::colMenu:
        return r.colMenu;
    case C::colChapterCount:
        return r.colChapterCount;
    case C::colChapterNo:
        return r.colChapterNo;
    case C::colChapterTitle:
        return r.colChapterTitle;
    case C::colChapterStart:
        return r.colChapterStart;
    case C::colChapterEnd:
        return r.colChapterEnd;
    case C::colTagArtist:
        return r.colTagArtist;
    case C::colTagTrackNo:
        return r.colTagTrackNo;
    case C::colTagTitle:
        return r.colTagTitle;
    case C::colTagAlbum:
        return r.colTagAlbum;
    case C::colTagYear:
        return r.colTagYear;
    case C::colTagGenre:
        return r.colTagGenre;
    case C::colAudio:
        return r.colAudio;
    case C::colAudioCodec:
        return r.colAudioCodec;
    case C::colAudioCodecID:
        return r.colAudioCodecID;
    case C::colAudioProfile:
        return r.colAudioProfile;
    case C::colAudioBitrate:
        return r.colAudioBitrate;
    case C::colAudioChannels:
        return r.colAudioChannels;
    case C::colAudioSampling:
        return r.colAudioSampling;
    case C::colAudioStreamSize:
        return r.colAudioStreamSize;
    case C::colVideo:
        return r.colVideo;
    case C::colStatus:
        return r.colStatus;
    case C::colStatusInt:
        return r.colStatusInt;
    case C::colFileType:
        return r.colFileType;
    }
    return {};
}

QString CellDisplayText(const TFileRow& r, TFileColumn column, const QString& yesText)
{
    switch (column) {
    case C::colNo:
        return InsertNumSeparators(r.colNo, QLatin1Char(' '));
    case C::colActive:
    case C::colIcon:
        return {};
    case C::colSize:
    case C::colAudioStreamSize:
        return SizeOrEmpty(CellValue(r, column).toDouble());
    case C::colDuration:
        return DurationOrEmpty(r.colDuration);
    case C::colMenu:
        return r.colMenu > 0 ? yesText : QString();
    case C::colChapterCount:
    case C::colChapterNo:
    case C::colAudioBitrate:
    case C::colAudioChannels:
    case C::colAudioSampling:
        return GroupedOrEmpty(CellValue(r, column).toInt());
    case C::colChapterStart:
        return ChapterTimeOrEmpty(r.colChapterStart);
    case C::colChapterEnd:
        return ChapterTimeOrEmpty(r.colChapterEnd);
    default:
        return CellValue(r, column).toString();
    }
}

// colFullFileName is always bold. colFileName is bold unless its text begins with a blank. Every
// other column is drawn normal.
bool CellIsBold(const TFileRow& row, TFileColumn column)
{
    if (column == C::colFullFileName)
        return true;
    return column == C::colFileName && !row.colFileName.startsWith(QLatin1Char(' '));
}

// The file and folder captions get a leading blank, and bitrate and sampling get their unit
// appended; for example, the bitrate caption is followed by " [kbit/s]". Among the columns
// CellValue handles, colActive, colIcon, colStatusInt and colFileType fall to the empty default.
QString ColumnHeaderCaption(TFileColumn column, const TMainModuleStrings& s)
{
    const QString blank = QStringLiteral(" ");
    switch (column) {
    case C::colNo:
        return s.colNo;
    case C::colFullFileName:
        return s.colFullFileName;
    case C::colFileName:
        return blank + s.colFile;
    case C::colDirectory:
        return blank + s.colDirectory;
    case C::colSize:
        return s.colSize;
    case C::colDuration:
        return s.colDuration;
    case C::colMenu:
        return s.colMenu;
    case C::colChapterCount:
        return s.colChapterCount;
    case C::colChapterNo:
        return s.colChapterNo;
    case C::colChapterTitle:
        return s.colChapterTitle;
    case C::colChapterStart:
        return s.colChapterStart;
    case C::colChapterEnd:
        return s.colChapterEnd;
    case C::colTagArtist:
        return s.colArtist;
    case C::colTagTrackNo:
        return s.colTrackNo;
    case C::colTagTitle:
        return s.colTitle;
    case C::colTagAlbum:
        return s.colAlbum;
    case C::colTagYear:
        return s.colYear;
    case C::colTagGenre:
        return s.colGenre;
    case C::colAudio:
        return s.colAudio;
    case C::colAudioCodec:
        return s.colAudioCodec;
    case C::colAudioCodecID:
        return s.colAudioCodecID;
    case C::colAudioProfile:
        return s.colAudioProfile;
    case C::colAudioBitrate:
        return s.colAudioBitrate + QStringLiteral(" [kbit/s]");
    case C::colAudioChannels:
        return s.colAudioChannels;
    case C::colAudioSampling:
        return s.colAudioSampling + QStringLiteral(" [Hz]");
    case C::colAudioStreamSize:
        return s.colAudioStreamSize;
    case C::colVideo:
        return s.colVideo;
    case C::colStatus:
        return s.colStatus;
    default:
        return {};
    }
}
