// Accepted file types of the file list.
#include "filelist/MediaExtensions.h"

namespace {

// Splits at commas only. Nothing is trimmed or upper-cased here, so the lists below must be
// written in upper case and without spaces.
QStringList UpperList(const char* commaList)
{
    return QString::fromLatin1(commaList).split(QLatin1Char(','));
}

} // namespace

const QStringList& FlashVideoExtensions()
{
    // Built once on the first call and shared after that, so the returned reference stays valid
    // for the rest of the program.
    static const QStringList list = UpperList("FLV,F4V,F4P,F4A,F4B");
    return list;
}

const QStringList& MediaExtensions()
{
    static const QStringList list = UpperList(
        "WEBM,AVI,DIVX,XVID,MPG,MPEG,MPE,MP4V,WMV,ASF,MP4,M4V,MOV,QT,3GP,3GPP,3G2,3GP2,3GA,MKV,MKA,FLV,SWF,"
        "F4V,F4P,F4A,F4B,VOB,DAT,RM,RMVB,OGM,OGV,AMV,DVR-MS,DAV,M2TS,MTS,WTV,TS,VIDEO,HEVC,WAV,MP3,AC3,EAC3,"
        "AAC,MPC,MPA,MP1,MP2,M4A,M4B,M4P,WMA,FLAC,SHN,APE,OGG,OGA,OPUS,WV,AMR,AIFF,DTS,GSM,QCP,RA,VQF,THD,"
        "TRUEHD,TRUE-HD,DTSHD,DTS-HD,AVS,M4R,TTA");
    return list;
}

QString UpperFileExt(const QString& fileName)
{
    // Only the name part counts: a dot in a folder name is no extension.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to a folder: "my.dir/clip" has slash 6 after dot 2 and
    // gives an empty text. "a/b.mp4" gives "MP4", and "clip." gives an empty extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return fileName.mid(dot + 1).toUpper();
}

bool IsMediaFileExt(const QString& fileName)
{
    const QString ext = UpperFileExt(fileName);
    return !ext.isEmpty() && MediaExtensions().contains(ext);
}

bool IsFlashVideoExt(const QString& ext)
{
    // The text is trimmed before the dot is dropped, so " .flv" becomes "FLV".
    QString e = ext.toUpper().trimmed();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return !e.isEmpty() && FlashVideoExtensions().contains(e);
}

bool IsAcceptedFile(const QString& fileName, bool acceptAllMediaFiles)
{
    // The media list also holds every Flash video extension, so setting the flag only widens what
    // is accepted.
    if (acceptAllMediaFiles)
        return IsMediaFileExt(fileName);
    const QString ext = UpperFileExt(fileName);
    return !ext.isEmpty() && IsFlashVideoExt(ext);
}

QString OpenDialogMask(bool acceptAllMediaFiles)
{
    // The entries are lower-cased for the dialog, giving "*.flv;*.f4v;*.f4p;*.f4a;*.f4b" for the
    // Flash list.
    const QStringList& list = acceptAllMediaFiles ? MediaExtensions() : FlashVideoExtensions();
    QStringList masks;
    masks.reserve(list.size());
    for (const QString& ext : list)
        masks << QStringLiteral("*.") + ext.toLower();
    return masks.join(QLatin1Char(';'));
}
