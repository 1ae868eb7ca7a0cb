// A CUE sheet read by libcue: the one file it describes and its tracks with their texts and ranges.
#include "analysis/CueSheet.h"

#include "analysis/Metadata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>
#include <libcue.h>
#include <memory>

namespace {

// libcue's parser keeps its state in globals: one sheet at a time, whatever thread adds files.
QMutex& ParserLock()
{
    // A function-local static is built once, on first use, and that construction is thread-safe,
    // so every caller shares this one lock.
    static QMutex lock;
    return lock;
}

// A null pointer from libcue gives a null string, and blanks around a value are dropped.
QString Text(const char* value)
{
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// A track or sheet without a CD-TEXT block gives an empty string, not an error.
QString CdText(const Cdtext* text, Pti pti)
{
    return text ? Text(cdtext_get(pti, text)) : QString();
}

// libcue 2.2 keeps only the DATE and ReplayGain remarks: the others are read from the album's lines
// (those before the first TRACK).
QString AlbumRemark(const QString& text, const QString& name)
{
    // This finds where the first line that starts with TRACK begins. For "REM GENRE Rock\nTRACK 01
    // AUDIO", the head is only the first line, so a REM inside a track is never taken as the
    // album's.
    const qsizetype firstTrack = text.indexOf(
        QRegularExpression(QStringLiteral("^\\s*TRACK\\s"),
                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption));
    const QString head = firstTrack < 0 ? text : text.left(firstTrack);
    // The name goes into the pattern as it stands. Callers pass fixed upper-case words, and the
    // option makes them match in any case.
    const QRegularExpression line(QStringLiteral("^\\s*REM\\s+%1\\s+(.*)$").arg(name),
                                  QRegularExpression::MultilineOption |
                                      QRegularExpression::CaseInsensitiveOption);
    // Only the first matching line counts, so a repeated remark keeps its first value.
    const QRegularExpressionMatch m = line.match(head);
    if (!m.hasMatch())
        return {};
    QString value = m.captured(1).trimmed();
    // Quotes are stripped only when both ends have one. "\"Rock\"" becomes Rock, while a lone
    // quote character stays as it is.
    if (value.size() >= 2 && value.startsWith(QChar('"')) && value.endsWith(QChar('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

int Number(const QString& text)
{
    bool ok = false;
    // Only the part before a slash is read. "3/4" gives 3, and "0", "-1" or "x" give 0, which
    // means none.
    const int n = text.section(QChar('/'), 0, 0).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

struct CdDeleter
{
    // The sheet is freed through cd_delete on every return path of ParseCueSheet, including the
    // error returns.
    void operator()(Cd* cd) const { cd_delete(cd); }
};

// No sheet is this long; a larger file is no sheet and is not read whole.
constexpr qint64 kMaxSheetBytes = 1024 * 1024;

} // namespace

std::optional<QString> CueSheetText(const QByteArray& bytes, const QString& encoding)
{
    QByteArray body = bytes;
    // The byte-order mark is cut first so it does not become a leading character of the text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // With a stateless decoder, hasError after one decode tells whether all the bytes were valid
    // UTF-8. A plain ASCII sheet also takes this path and gives the same text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(body);
    if (!utf8.hasError())
        return asUtf8;
    // The code page name is handed to Qt as Latin-1 bytes; a blank name means the system's code
    // page.
    QStringDecoder legacy = encoding.trimmed().isEmpty()
                                ? QStringDecoder(QStringDecoder::System)
                                : QStringDecoder(encoding.trimmed().toLatin1().constData());
    // An unknown name gives an invalid decoder, which ParseCueSheet reports as an unknown
    // encoding.
    if (!legacy.isValid())
        return std::nullopt;
    return QString(legacy.decode(body));
}

std::optional<TCueSheet> ParseCueSheet(const QByteArray& bytes, const QString& encoding, QString* error)
{
    const std::optional<QString> text = CueSheetText(bytes, encoding);
    if (!text) {
        *error = QStringLiteral("unknown text encoding \"%1\"").arg(encoding);
        return std::nullopt;
    }
    // libcue reads a C string: a NUL would end the sheet early without saying so.
    if (text->contains(QChar(0))) {
        *error = QStringLiteral("the sheet is not text");
        return std::nullopt;
    }
    // Whatever the input encoding was, libcue always gets UTF-8, so every text it returns is read
    // with fromUtf8.
    const QByteArray utf8 = text->toUtf8();
    // The lock is held until the function returns, so all reads of the parsed sheet happen before
    // another thread can parse.
    QMutexLocker locker(&ParserLock());
    const std::unique_ptr<Cd, CdDeleter> cd(cue_parse_string(utf8.constData()));
    // A sheet that parses but has no tracks is treated the same as one that libcue cannot parse.
    if (!cd || cd_get_ntrack(cd.get()) <= 0) {
        *error = QStringLiteral("no tracks could be read from the sheet");
        return std::nullopt;
    }
    TCueSheet sheet;
    const Cdtext* album = cd_get_cdtext(cd.get());
    sheet.albumTitle = CdText(album, PTI_TITLE);
    sheet.albumPerformer = CdText(album, PTI_PERFORMER);
    sheet.date = Text(rem_get(REM_DATE, cd_get_rem(cd.get())));
    sheet.genre = AlbumRemark(*text, QStringLiteral("GENRE"));
    sheet.disc = Number(AlbumRemark(*text, QStringLiteral("DISCNUMBER")));
    sheet.discs = Number(AlbumRemark(*text, QStringLiteral("TOTALDISCS")));
    const int count = cd_get_ntrack(cd.get());
    // libcue numbers tracks from 1. A track it cannot return is skipped.
    for (int i = 1; i <= count; ++i) {
        const Track* track = cd_get_track(cd.get(), i);
        if (!track)
            continue;
        const QString file = Text(track_get_filename(track));
        if (file.isEmpty()) {
            *error = QStringLiteral("track %1 names no FILE").arg(i);
            return std::nullopt;
        }
        // The first track's FILE sets the sheet's file. The comparison is exact and
        // case-sensitive, so "A.flac" and "a.flac" count as two files.
        if (sheet.file.isEmpty())
            sheet.file = file;
        else if (file != sheet.file) {
            *error =
                QStringLiteral("the sheet names more than one file (\"%1\", \"%2\")").arg(sheet.file, file);
            return std::nullopt;
        }
        TCueTrack t;
        t.number = i;
        const Cdtext* own = track_get_cdtext(track);
        t.title = CdText(own, PTI_TITLE);
        t.performer = CdText(own, PTI_PERFORMER);
        t.songwriter = CdText(own, PTI_SONGWRITER);
        const long index1 = track_get_index(track, 1);
        // INDEX 01 is used when present; a track without it (-1) falls back to the start libcue
        // gives.
        t.startFrame = index1 >= 0 ? index1 : track_get_start(track);
        if (!sheet.tracks.isEmpty())
            sheet.tracks.last().endFrame = t.startFrame;
        sheet.tracks << t;
    }
    for (const TCueTrack& t : std::as_const(sheet.tracks))
        if (t.startFrame < 0 || (t.endFrame >= 0 && t.endFrame <= t.startFrame)) {
            *error = QStringLiteral("track %1 does not start after the one before").arg(t.number + 1);
            return std::nullopt;
        }
    // The list is still empty when libcue returned no track for any number.
    if (sheet.tracks.isEmpty()) {
        *error = QStringLiteral("no tracks could be read from the sheet");
        return std::nullopt;
    }
    return sheet;
}

qint64 CueFramesToSamples(qint64 frames, int sampleRate)
{
    // 75 frames at 44100 Hz gives 44100 samples, and 1 frame gives 588. For other rates the
    // integer division truncates.
    return frames * sampleRate / kCueFramesPerSecond;
}

TCueRowFacts CueRowFacts(const TCueSheet& sheet, const TCueTrack& track)
{
    TCueRowFacts facts;
    facts.startFrame = track.startFrame;
    facts.endFrame = track.endFrame;
    // An empty track performer falls back to the album performer, but the songwriter has no such
    // fallback.
    facts.performer = track.performer.isEmpty() ? sheet.albumPerformer : track.performer;
    facts.songwriter = track.songwriter;
    facts.album = sheet.albumTitle;
    facts.date = sheet.date;
    facts.genre = sheet.genre;
    facts.disc = sheet.disc;
    facts.discs = sheet.discs;
    return facts;
}

bool IsCueSheetName(const QString& fileName)
{
    // "disc.cue" matches ".CUE" because the comparison ignores case.
    return fileName.endsWith(QLatin1String(kCueSheetExt), Qt::CaseInsensitive);
}

std::optional<TCueSheet> ReadCueSheetFile(const QString& sheetPath, const QString& encoding, QString* error)
{
    QFile file(sheetPath);
    // For a missing file the size is 0, so it gets past this check and open then reports the
    // system's error.
    if (file.size() > kMaxSheetBytes) {
        *error = QStringLiteral("too large for a CUE sheet");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    std::optional<TCueSheet> sheet = ParseCueSheet(file.readAll(), encoding, error);
    if (!sheet)
        return std::nullopt;
    // The sheet names its file beside it; a path of another system's form keeps only its name.
    const QString named = QString(sheet->file).replace(QChar('\\'), QChar('/'));
    const QFileInfo beside(QFileInfo(sheetPath).dir(), named);
    const QFileInfo byName(QFileInfo(sheetPath).dir(), QFileInfo(named).fileName());
    // The relative path under the sheet's folder is tried first, then only the file name in that
    // folder.
    const QFileInfo& found = beside.isFile() ? beside : byName;
    if (!found.isFile()) {
        *error = QStringLiteral("the sheet names the file \"%1\", which is not beside it").arg(sheet->file);
        return std::nullopt;
    }
    // The path is made absolute and cleaned in the same way as in SheetForMediaFile, so both can
    // be compared as strings.
    sheet->file = QDir::cleanPath(found.absoluteFilePath());
    return sheet;
}

std::optional<TCueSheet> SheetForMediaFile(const QString& mediaPath, const QString& encoding)
{
    const QFileInfo media(mediaPath);
    const QString self = QDir::cleanPath(media.absoluteFilePath());
    for (const QString& name :
         {media.completeBaseName() + QStringLiteral(".cue"), media.fileName() + QStringLiteral(".cue")}) {
        const QString path = media.dir().filePath(name);
        QString error;
        if (!QFileInfo(path).isFile())
            continue;
        std::optional<TCueSheet> sheet = ReadCueSheetFile(path, encoding, &error);
        // A sheet beside the file that names some other file, or that cannot be read, is skipped.
        if (sheet && sheet->file == self)
            return sheet;
    }
    // Only lossless album images carry a sheet in their tags; other files are not opened again.
    static const QStringList kImageSuffixes = {QStringLiteral("flac"), QStringLiteral("wv"),
                                               QStringLiteral("ape"), QStringLiteral("tta")};
    if (!kImageSuffixes.contains(media.suffix().toLower()))
        return std::nullopt;
    // A blank tag value means there is no embedded sheet.
    const QString embedded = ReadFileValue(mediaPath, QStringLiteral("CUESHEET"));
    if (embedded.trimmed().isEmpty())
        return std::nullopt;
    QString error;
    // The tag text is passed as UTF-8 with no code page, so CueSheetText takes its UTF-8 path.
    std::optional<TCueSheet> sheet = ParseCueSheet(embedded.toUtf8(), {}, &error);
    if (sheet)
        sheet->file = self; // an embedded sheet names the image it was ripped to, whatever it is called now
    // A tag sheet that cannot be read gives none, and the parse error is dropped.
    return sheet;
}
