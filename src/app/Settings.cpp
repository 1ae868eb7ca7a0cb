// What the settings file holds besides the encoder panel: window, panels, output, tags, file list.
#include "app/Settings.h"

#include "common/Conversion.h"
#include "common/Strings.h"

// A build without the option asks no server unless the settings name an address.
#ifndef VORCASTA_UPDATE_URL
#define VORCASTA_UPDATE_URL ""
#endif

// The address is fixed when the program is built: the build's VORCASTA_UPDATE_URL decoded as
// UTF-8, or an empty address when the build does not define one.
QString DefaultVersionFileUrl()
{
    return QString::fromUtf8(VORCASTA_UPDATE_URL);
}

// One column info for each TFileColumn value from 0 to kFileColumnCount - 1, so the list follows
// the enum's order and holds kFileColumnCount entries.
QList<TColumnInfo> FileListLayout::DefaultColumns()
{
    QList<TColumnInfo> columns;
    for (int i = 0; i < kFileColumnCount; ++i)
        columns << DefaultColumnInfo(static_cast<TFileColumn>(i));
    return columns;
}

namespace {

// Two columns match only when name, index, position, tag, tag string, visibility and width are all
// equal.
bool SameColumn(const TColumnInfo& a, const TColumnInfo& b)
{
    return a.Name == b.Name && a.Index == b.Index && a.Position == b.Position && a.Tag == b.Tag &&
           a.TagString == b.TagString && a.Visible == b.Visible && a.Width == b.Width;
}

} // namespace

// Columns are paired by position after the counts match, so the same columns in another order
// count as a different layout; only then are the look fields compared.
bool FileListLayout::operator==(const FileListLayout& o) const
{
    if (columns.size() != o.columns.size())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        if (!SameColumn(columns[i], o.columns[i]))
            return false;
    return gridLines == o.gridLines && rowIndicator == o.rowIndicator && gridFooter == o.gridFooter &&
           rowHeight == o.rowHeight && allowRowMoving == o.allowRowMoving &&
           allowColumnMoving == o.allowColumnMoving && fontName == o.fontName && fontSize == o.fontSize;
}

// For example, the default font size 8 gives 22 and size 14 gives 34; there is no height between
// the two.
int HeaderHeightForFontSize(int fontSize)
{
    return fontSize < 14 ? 22 : 34;
}

// Copying from the source, and any other value, is written as "Copy", which TagModeFromIni reads
// back as kTagCopyFromSource.
QString TagModeToIni(TTagMode tagMode)
{
    switch (tagMode) {
    case kTagAddCustom:
        return QStringLiteral("Add");
    case kTagNoMetadata:
        return QStringLiteral("None");
    default:
        return QStringLiteral("Copy");
    }
}

// An unknown or empty word falls back to copying tags from the source, so a damaged value still
// yields a valid mode.
TTagMode TagModeFromIni(const QString& value)
{
    const QString v = UpperTrim(value);
    if (v == QLatin1String("NONE"))
        return kTagNoMetadata;
    if (v == QLatin1String("ADD"))
        return kTagAddCustom;
    return kTagCopyFromSource;
}

// mttwBoth and any other value are written as "ID3v1+ID3v2"; reading that back matches neither
// single word and gives mttwBoth, so the round trip holds.
QString Mp3TagsToIni(TMP3TagsToWrite kinds)
{
    switch (kinds) {
    case mttwID3v2:
        return QStringLiteral("ID3v2");
    case mttwID3v1:
        return QStringLiteral("ID3v1");
    default:
        return QStringLiteral("ID3v1+ID3v2");
    }
}

TMP3TagsToWrite Mp3TagsFromIni(const QString& value)
{
    const QString v = UpperTrim(value);
    if (v == QLatin1String("ID3V1"))
        return mttwID3v1;
    if (v == QLatin1String("ID3V2"))
        return mttwID3v2;
    return mttwBoth;
}

QString AacTagsToIni(TAACTagsToWrite kinds)
{
    switch (kinds) {
    case attwID3:
        return QStringLiteral("ID3");
    case atteBoth:
        return QStringLiteral("APE+ID3");
    default:
        return QStringLiteral("APE");
    }
}

// The comparison comes after upper-casing, so "ape+id3" also gives atteBoth; anything else, "APE"
// included, gives attwAPE.
TAACTagsToWrite AacTagsFromIni(const QString& value)
{
    const QString v = UpperTrim(value);
    if (v == QLatin1String("ID3"))
        return attwID3;
    if (v == QLatin1String("APE+ID3"))
        return atteBoth;
    return attwAPE;
}

// The array is indexed by the mode itself, so the words' order follows the mode numbers; clamping
// first makes an out-of-range mode write the word of the nearer end rather than read past the
// array.
QString OutDirModeToIni(int mode)
{
    static const char* const kWords[] = {"THESAME", "DESKTOP", "MYMUSIC", "MYDOCUMENTS", "CUSTOM"};
    return QString::fromLatin1(kWords[ClampInt(mode, kOutDirSameAsInput, kOutDirCustom)]);
}

// Each candidate word comes from OutDirModeToIni, so both directions share one list; " desktop "
// trims and upper-cases to "DESKTOP" and returns that mode, while no match gives
// kOutDirSameAsInput.
int OutDirModeFromIni(const QString& value)
{
    const QString v = UpperTrim(value);
    for (int mode = kOutDirSameAsInput; mode <= kOutDirCustom; ++mode)
        if (v == OutDirModeToIni(mode))
            return mode;
    return kOutDirSameAsInput;
}

QString FileAnalysisToIni(TFileAnalysis analysis)
{
    switch (analysis) {
    case faNone:
        return QStringLiteral("None");
    case faQuick:
        return QStringLiteral("Quick");
    default:
        return QStringLiteral("Full");
    }
}

// An empty value also falls through to faFull.
TFileAnalysis FileAnalysisFromIni(const QString& value)
{
    const QString v = value.toUpper();
    if (v == QLatin1String("NONE"))
        return faNone;
    if (v == QLatin1String("QUICK"))
        return faQuick;
    return faFull;
}
