// Reading, copying, writing and removing the audio tags of source and output files.
#include "analysis/Metadata.h"

#include "analysis/TagFile.h"
#include "common/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

namespace {

struct FieldKey
{
    QString TTagRec::*field;
    const char* key;
};

// The record's fields with their keys in the tag set, in the order they are set.
const FieldKey kFields[] = {{&TTagRec::Artist, "ARTIST"},       {&TTagRec::Album, "ALBUM"},
                            {&TTagRec::Title, "TITLE"},         {&TTagRec::Year, "DATE"},
                            {&TTagRec::TrackNo, "TRACKNUMBER"}, {&TTagRec::TrackCount, "TOTALTRACKS"},
                            {&TTagRec::Genre, "GENRE"},         {&TTagRec::Comment, "COMMENT"},
                            {&TTagRec::EncodedBy, "ENCODEDBY"}, {&TTagRec::EncoderSettings, "ENCODING"}};

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString ToQt(const TagLib::StringList& values)
{
    QStringList texts;
    for (const TagLib::String& value : values)
        texts << QString::fromStdString(value.to8Bit(true));
    return texts.join(QStringLiteral("; "));
}

TagLib::StringList ToTagLib(const QString& text)
{
    if (text.isEmpty())
        return {};
    return TagLib::StringList(TagLib::String(text.toStdString(), TagLib::String::UTF8));
}

/// The file's path with its extension changed to ".tmp" ("a/b.mp3" -> "a/b.tmp").
QString TmpSibling(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return path.left(path.size() - name.size()) + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".tmp");
}

// Tag tools that rewrite a file through a temporary copy leave an empty "<name>.tmp" beside it
// when they stop midway; such a leftover is cleared after a removal. Only an empty one: anything
// with content is somebody's data.
void ClearEmptyTmpSibling(const QString& file)
{
    const QString tmp = TmpSibling(file);
    if (tmp != file && QFileInfo(tmp).isFile() && GetFileSizeInt(tmp) == 0)
        DelFile(tmp);
}

void NoteWriteError(const TagFile& file, QString* writeError)
{
    if (writeError && writeError->isEmpty())
        *writeError = file.writeError();
}

} // namespace

bool ReadFileTags(const QString& file, TTagRec& tags)
{
    ClearTagRec(tags);
    if (!IsFile(file))
        return false;
    const TagFile tagFile(file, TagFile::Access::ReadOnly);
    if (!tagFile.isOpen())
        return false;
    const TagSet set = tagFile.load();
    for (const FieldKey& f : kFields) {
        const auto it = set.find(f.key);
        if (it != set.end())
            tags.*f.field = ToQt(it->second);
    }
    return true;
}

bool CopyFileTags(const QString& src, const QString& dst, TTagType tagType, QString* writeError)
{
    if (!IsFile(src) || !IsFile(dst))
        return false;
    TagFile source(src, TagFile::Access::ReadOnly);
    if (!source.isOpen())
        return false;
    TagFile destination(dst);
    const bool copied = destination.isOpen() && destination.copyFrom(source, tagType);
    NoteWriteError(destination, writeError);
    return copied;
}

CoverPicture ReadCoverPicture(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The cover picture \"%1\" cannot be read: %2").arg(file, f.errorString());
        return {};
    }
    // A picture for a tag is small; a huge file is a mistake, not a cover.
    constexpr qint64 kMaxCoverBytes = 16 * 1024 * 1024;
    const QByteArray data = f.read(kMaxCoverBytes + 1);
    const bool jpeg = data.startsWith("\xFF\xD8\xFF");
    const bool png = data.startsWith("\x89PNG\r\n\x1A\n");
    if ((!jpeg && !png) || data.size() > kMaxCoverBytes) {
        *error = QStringLiteral("The cover picture \"%1\" is not a JPEG or PNG picture (of at most 16 MiB).")
                     .arg(file);
        return {};
    }
    return {data, jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")};
}

bool WriteFileCover(const QString& file, const CoverPicture& cover, TTagType tagType, QString* writeError)
{
    if (!IsFile(file) || cover.data.isEmpty())
        return false;
    TagFile tagFile(file);
    const TagPicture picture{TagLib::ByteVector(cover.data.constData(), uint(cover.data.size())),
                             TagLib::String(cover.mimeType.toStdString()), TagLib::String(), 3};
    const bool written = tagFile.isOpen() && tagFile.setCover(tagType, picture);
    NoteWriteError(tagFile, writeError);
    return written;
}

namespace {

// Opens the file and writes over its tags the keys `changes` makes from the tags it already has.
bool OverlayFileTags(const QString& file, TTagType tagType, QString* writeError,
                     const std::function<TagSet(const TagSet& own)>& changes)
{
    if (!IsFile(file))
        return false;
    TagFile tagFile(file);
    if (!tagFile.isOpen())
        return false;
    const bool written = tagFile.write(tagType, changes(tagFile.load()), TagFile::Mode::Overlay);
    NoteWriteError(tagFile, writeError);
    return written;
}

} // namespace

bool WriteFileTags(const QString& file, const TTagRec& tags, TTagType tagType, QString* writeError)
{
    return OverlayFileTags(file, tagType, writeError, [&tags](const TagSet& own) {
        // The file's own tags of every kind stand in for a "<@COPY>" field, so a kind written anew
        // still gets the value the file shows.
        TagSet changes;
        for (const FieldKey& f : kFields) {
            const QString& value = tags.*f.field;
            if (value == QLatin1String(kTagCopyMarker)) {
                const auto it = own.find(f.key);
                if (it != own.end())
                    changes.replace(f.key, it->second);
                continue;
            }
            changes.replace(f.key, ToTagLib(value));
        }
        return changes;
    });
}

bool WriteFileValues(const QString& file, const TTagValues& values, TTagType tagType, QString* writeError)
{
    return OverlayFileTags(file, tagType, writeError, [&values](const TagSet&) {
        TagSet changes;
        for (const auto& [key, value] : values)
            changes.replace(TagLib::String(key.toStdString(), TagLib::String::UTF8), ToTagLib(value));
        return changes;
    });
}

bool RemoveFileTags(const QString& file, TTagType tagType, QString* writeError)
{
    if (!IsFile(file))
        return false;
    bool removed = false;
    {
        TagFile tagFile(file);
        removed = tagFile.isOpen() && tagFile.remove(tagType);
        NoteWriteError(tagFile, writeError);
    }
    ClearEmptyTmpSibling(file);
    return removed;
}

TTagType StoredTagType(const QString& file, TTagType tagType)
{
    const TagFile tagFile(file);
    return tagFile.storedType(tagType);
}
