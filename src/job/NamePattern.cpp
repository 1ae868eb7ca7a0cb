// Output names built from the source's tags: "%albumartist%/%album%/%track% %title%".
#include "job/NamePattern.h"

#include "analysis/TagFile.h"
#include "common/Strings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The longest name most file systems take, in bytes.
constexpr int kNameMaxBytes = 255;
// Room a file name keeps for the numbered form a clash gives ("_100000").
constexpr int kNumberRoom = 7;

// Only the first value of the tag is used; to8Bit(true) gives UTF-8. A missing key or an empty
// value list gives an empty string.
QString First(const TagSet& set, const char* key)
{
    const auto found = set.find(TagLib::String(key));
    if (found == set.end() || found->second.isEmpty())
        return {};
    return QString::fromStdString(found->second.front().to8Bit(true)).trimmed();
}

// The number before any "/": "03/12" -> 3; 0 for none.
int LeadingNumber(const QString& text)
{
    // Zero, negative or non-numeric text gives 0.
    bool ok = false;
    const int n = text.section(QChar('/'), 0, 0).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString TrackText(const TNameTags& tags)
{
    // The total comes from trackTotal, or else from the "n/total" form of the track. The width is
    // the total's digit count, at least 2. For example, "3/120" gives "003", while "7" with no
    // total gives "07" and a missing track gives "00".
    const int track = LeadingNumber(tags.track);
    int total = LeadingNumber(tags.trackTotal);
    if (total == 0 && tags.track.contains(QChar('/')))
        total = LeadingNumber(tags.track.section(QChar('/'), 1));
    const int width = std::max<int>(2, int(QString::number(total).size()));
    return PadLeft(QString::number(track), width, QChar('0'));
}

QString Or(const QString& text, const QString& fallback)
{
    return text.trimmed().isEmpty() ? fallback : text;
}

QString FieldValue(const QString& field, const TNameTags& tags, const QString& inputFile)
{
    // Most fields fall back to the unknown text. albumartist tries artist first, title falls back
    // to the input's base name, a full date keeps only its first four characters, and disc is at
    // least 1.
    const QString unknown = QLatin1String(kNameUnknown);
    const QString fileName = QFileInfo(inputFile).completeBaseName();
    if (field == QLatin1String("artist"))
        return Or(tags.artist, unknown);
    if (field == QLatin1String("albumartist"))
        return Or(tags.albumArtist, Or(tags.artist, unknown));
    if (field == QLatin1String("album"))
        return Or(tags.album, unknown);
    if (field == QLatin1String("track"))
        return TrackText(tags);
    if (field == QLatin1String("disc"))
        return QString::number(std::max(1, LeadingNumber(tags.disc)));
    if (field == QLatin1String("title"))
        return Or(tags.title, fileName);
    if (field == QLatin1String("year"))
        return Or(tags.year.left(4), unknown);
    if (field == QLatin1String("genre"))
        return Or(tags.genre, unknown);
    if (field == QLatin1String("filename"))
        return fileName;
    return {};
}

bool KnownField(const QString& field)
{
    for (const char* known : kNamePatternFields)
        if (field == QLatin1String(known))
            return true;
    return false;
}

const QRegularExpression& FieldExpression()
{
    // Field names are letters only, so text such as "%album artist%" is not a field and stays in
    // the name literally.
    static const QRegularExpression expression(QStringLiteral("%([A-Za-z]+)%"));
    return expression;
}

bool Reserved(const QString& part)
{
    // Only the part before the first dot is compared, ignoring case, so "nul.mp3" and "Con" both
    // count as reserved device names.
    static const QRegularExpression devices(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return devices.match(part.section(QChar('.'), 0, 0).trimmed()).hasMatch();
}

QString CutToBytes(QString text, int maxBytes)
{
    // Characters are dropped from the end until the UTF-8 form fits. A surrogate pair is dropped
    // as a whole, so no half character is left.
    while (!text.isEmpty() && text.toUtf8().size() > maxBytes)
        text.chop(text.size() > 1 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    return text;
}

// The end of a name: no blank or dot there (Windows drops them, and "a." would clash with "a").
QString TrimEnd(QString text)
{
    while (!text.isEmpty() && (text.endsWith(QChar(' ')) || text.endsWith(QChar('.'))))
        text.chop(1);
    return text;
}

} // namespace

TNameTags ReadNameTags(const QString& file)
{
    // A file that cannot be opened gives all-empty tags, so every field uses its fallback.
    const TagFile tagFile(file, TagFile::Access::ReadOnly);
    if (!tagFile.isOpen())
        return {};
    const TagSet set = tagFile.load();
    TNameTags tags;
    tags.artist = First(set, "ARTIST");
    tags.albumArtist = First(set, "ALBUMARTIST");
    tags.album = First(set, "ALBUM");
    tags.title = First(set, "TITLE");
    tags.year = First(set, "DATE");
    tags.genre = First(set, "GENRE");
    tags.track = First(set, "TRACKNUMBER");
    tags.trackTotal = First(set, "TOTALTRACKS");
    tags.disc = First(set, "DISCNUMBER");
    return tags;
}

QString NamePatternProblem(const QString& pattern)
{
    // Names are compared in lower case, so %Artist% is accepted. Only the first unknown field is
    // reported.
    if (pattern.trimmed().isEmpty())
        return QStringLiteral("the name pattern is empty");
    for (auto it = FieldExpression().globalMatch(pattern); it.hasNext();) {
        const QString field = it.next().captured(1).toLower();
        if (!KnownField(field))
            return QStringLiteral("%%1% is not a field of the name pattern").arg(field);
    }
    return {};
}

QString SafeNamePart(const QString& text, int maxBytes)
{
    QString part = text;
    // The steps run in order: controls become blanks, invalid characters become "_", then blanks
    // and dots are trimmed. A leading dot becomes "_" so the name is not hidden, and reserved
    // names get a "_" prefix. The end is trimmed again after the cut, because the cut can expose a
    // blank or dot.
    for (QChar& c : part)
        if (c.category() == QChar::Other_Control)
            c = QChar(' ');
    part = ReplaceInvalidFileNameChars(part, QStringLiteral("_"), true).trimmed();
    part = TrimEnd(part);
    if (part.isEmpty())
        part = QStringLiteral("_");
    if (part.startsWith(QChar('.')))
        part = QChar('_') + part.mid(1);
    if (Reserved(part))
        part = QChar('_') + part;
    part = TrimEnd(CutToBytes(part, maxBytes));
    return part.isEmpty() ? QStringLiteral("_") : part;
}

QString NamePatternPath(const QString& pattern, const TNameTags& tags, const QString& inputFile, int extBytes)
{
    QStringList parts;
    // The pattern's own "/" makes folders; a "/" inside a tag's text does not.
    for (const QString& piece : pattern.split(QChar('/'), Qt::SkipEmptyParts)) {
        QString text;
        qsizetype at = 0;
        for (auto it = FieldExpression().globalMatch(piece); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString field = m.captured(1).toLower();
            text += piece.mid(at, m.capturedStart() - at);
            // An unknown %field% stays as written, and a "/" in a tag value becomes "_" so it
            // cannot make a folder.
            text += KnownField(field) ? FieldValue(field, tags, inputFile).replace(QChar('/'), QChar('_'))
                                      : m.captured(0);
            at = m.capturedEnd();
        }
        text += piece.mid(at);
        if (!text.trimmed().isEmpty())
            parts << text;
    }
    // A pattern that yields no text at all falls back to the input's base name.
    if (parts.isEmpty())
        parts << QFileInfo(inputFile).completeBaseName();
    QStringList safe;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool file = i == parts.size() - 1;
        // Only the last part is the file name, and it leaves room for the extension and a clash
        // number. For example, extBytes 4 gives 255 − 4 − 7 = 244 bytes, while folders get the
        // full 255.
        safe << SafeNamePart(parts[i], file ? kNameMaxBytes - extBytes - kNumberRoom : kNameMaxBytes);
    }
    return safe.join(QChar('/'));
}
