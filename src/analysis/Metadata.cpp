// Reading, copying, writing and removing the audio tags of source and output files.
#include "analysis/Metadata.h"

#include "analysis/PictureHeader.h"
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
    // A picture for a tag is small; a huge file is a mistake, not a cover. Only a regular file is
    // opened, and without waiting: a FIFO named as the cover must not hold the job up.
    constexpr qint64 kMaxCoverBytes = 16 * 1024 * 1024;
    QByteArray data;
    QString reason;
    if (!ReadFileBounded(file, data, &reason, kMaxCoverBytes)) {
        *error = QStringLiteral("The cover picture cannot be read: %1").arg(reason);
        return {};
    }
    const std::optional<TPictureHeader> header = ReadPictureHeader(data, &reason);
    if (!header) {
        *error = QStringLiteral("The cover picture \"%1\" is not a JPEG or PNG picture (whole, of at "
                                "most 16 MiB): %2.")
                     .arg(file, reason);
        return {};
    }
    return {data, header->mimeType};
}

namespace {

bool PutCover(const QString& file, const CoverPicture& cover, QString* writeError,
              const std::function<bool(TagFile&, const TagPicture&)>& put)
{
    if (!IsFile(file) || cover.data.isEmpty())
        return false;
    TagFile tagFile(file);
    const TagPicture picture{TagLib::ByteVector(cover.data.constData(), uint(cover.data.size())),
                             TagLib::String(cover.mimeType.toStdString()), TagLib::String(), kFrontCoverType};
    const bool written = tagFile.isOpen() && put(tagFile, picture);
    NoteWriteError(tagFile, writeError);
    return written;
}

} // namespace

bool WriteFileCover(const QString& file, const CoverPicture& cover, TTagType tagType, QString* writeError)
{
    return PutCover(file, cover, writeError,
                    [tagType](TagFile& f, const TagPicture& p) { return f.setCover(tagType, p); });
}

bool WriteFileFrontCover(const QString& file, const CoverPicture& cover, TTagType tagType,
                         QString* writeError)
{
    return PutCover(file, cover, writeError,
                    [tagType](TagFile& f, const TagPicture& p) { return f.setFrontCover(tagType, p); });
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

QString ReadFileValue(const QString& file, const QString& key)
{
    if (!IsFile(file))
        return {};
    const TagFile tagFile(file, TagFile::Access::ReadOnly);
    if (!tagFile.isOpen())
        return {};
    const TagSet set = tagFile.load();
    const auto it = set.find(TagLib::String(key.toStdString(), TagLib::String::UTF8));
    return it == set.end() ? QString() : ToQt(it->second);
}

TTagType StoredTagType(const QString& file, TTagType tagType)
{
    const TagFile tagFile(file);
    return tagFile.storedType(tagType);
}
