// Reading, copying, writing and removing the audio tags of source and output files.
#include "analysis/Metadata.h"

#include "analysis/TagFile.h"

#include <QFileInfo>
#include <QStringList>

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

} // namespace

bool ReadFileTags(const QString& file, TTagRec& tags)
{
    ClearTagRec(tags);
    if (!IsFile(file))
        return false;
    const TagFile tagFile(file);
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

bool CopyFileTags(const QString& src, const QString& dst, TTagType tagType)
{
    if (!IsFile(src) || !IsFile(dst))
        return false;
    TagSet set;
    {
        const TagFile source(src);
        if (!source.isOpen())
            return false;
        set = source.load();
    }
    TagFile destination(dst);
    return destination.isOpen() && destination.write(tagType, set, TagFile::Mode::Replace);
}

bool WriteFileTags(const QString& file, const TTagRec& tags, TTagType tagType)
{
    if (!IsFile(file))
        return false;
    TagFile tagFile(file);
    if (!tagFile.isOpen())
        return false;
    // The file's own tags of every kind stand in for a "<@COPY>" field, so a kind written anew
    // still gets the value the file shows.
    const TagSet own = tagFile.load();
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
    return tagFile.write(tagType, changes, TagFile::Mode::Overlay);
}

bool RemoveFileTags(const QString& file, TTagType tagType)
{
    if (!IsFile(file))
        return false;
    TagFile tagFile(file);
    return tagFile.isOpen() && tagFile.remove(tagType);
}

TTagType StoredTagType(const QString& file, TTagType tagType)
{
    const TagFile tagFile(file);
    return tagFile.storedType(tagType);
}
