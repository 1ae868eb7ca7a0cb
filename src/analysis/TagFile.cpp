// One audio file opened with TagLib: its tags of every kind as one neutral set, written or
// removed kind by kind.
#include "analysis/TagFile.h"

#include "analysis/TagKeyNames.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

using namespace TagLib;
using Kind = TagFile::Kind;
using Format = TagFile::Format;

// Other programs keep the encoder settings and the track count under these names too.
const char* const kSettingsAliases[] = {"SOFTWARESETTINGS", "ENCODERSETTINGS"};
// TOTALTRACKS comes before TRACKTOTAL, so it wins when both are set. SplitCount erases every name
// in this list, even after one has given the count.
const char* const kTotalAliases[] = {"TOTALTRACKS", "TRACKTOTAL"};
// As with the track count, the first non-empty name in this order gives the disc count, and all of
// these names are erased.
const char* const kDiscTotalAliases[] = {"DISCTOTAL", "TOTALDISCS"};
// Formats without a settings field of their own get it as a free-form entry.
const char* const kFreeSettingsKey = "ENCODERSETTINGS";
// This atom is read into ENCODING and written from it on its own, which is why AddMp4FreeForm
// skips it.
const char* const kMp4SettingsItem = "----:com.apple.iTunes:ENCODERSETTINGS";
// Its size is how many characters are cut from an atom name to get the bare NAME. For example,
// "----:com.apple.iTunes:MOOD" becomes "MOOD".
const String kMp4FreeForm = "----:com.apple.iTunes:";
// This ASF attribute is read into ENCODING and written from it, outside what setProperties does.
const char* const kAsfSettings = "WM/EncodingSettings";

// RIFF INFO holds only a few fixed four-letter fields.
struct InfoField
{
    // The four-letter chunk id inside the INFO list.
    const char* id;
    // The key this field has in the set.
    const char* key;
};
// readKind and writeKind both walk this table, so a row added here is read and written alike. ITRK
// is kept out: it is read only as a fallback track number and is always removed on write, so IPRT
// alone carries the track number.
const InfoField kInfoFields[] = {{"INAM", "TITLE"},       {"IART", "ARTIST"},    {"IPRD", "ALBUM"},
                                 {"ICMT", "COMMENT"},     {"IGNR", "GENRE"},     {"ICRD", "DATE"},
                                 {"IPRT", "TRACKNUMBER"}, {"ITCH", "ENCODEDBY"}, {"ISFT", "ENCODING"}};

// The fields every kind maps, under the set's keys.
const char* const kCommonKeys[] = {"ARTIST",      "ALBUM", "TITLE",   "DATE",      "TRACKNUMBER",
                                   "TOTALTRACKS", "GENRE", "COMMENT", "ENCODEDBY", "ENCODING"};

// The first value, or an empty String when the key is absent or its list is empty, so callers
// never have to check which case they got.
String First(const TagSet& set, const char* key)
{
    const auto it = set.find(key);
    return it == set.end() || it->second.isEmpty() ? String() : it->second.front();
}

// An empty value erases the key rather than storing it, so no key in a set ever holds a lone empty
// string. A non-empty value replaces every value the key had before.
void Put(TagSet& set, const char* key, const String& value)
{
    if (value.isEmpty())
        set.erase(key);
    else
        set.replace(key, StringList(value));
}

// A number and its count ("3/12", or apart under one of the count's names) as the bare number
// under numberKey and the count under totalKey.
template <size_t N>
void SplitCount(TagSet& set, const char* numberKey, const char* totalKey, const char* const (&aliases)[N])
{
    // Worked example: TRACKNUMBER "3/12" with no alias set gives number "3" and total "12". With
    // TOTALTRACKS "10" also present, the alias loop finds "10" first and the part after the slash
    // is ignored; the number still loses its "/12".
    String total;
    // totalKey is itself one of the aliases, so it is erased here too; Put at the end writes it
    // back if a count was found.
    for (const char* key : aliases) {
        if (total.isEmpty())
            total = First(set, key).stripWhiteSpace();
        set.erase(key);
    }
    String number = First(set, numberKey).stripWhiteSpace();
    // TagLib's find gives -1 when there is no slash, which leaves the number as it is.
    const int slash = number.find("/");
    if (slash >= 0) {
        if (total.isEmpty())
            total = number.substr(slash + 1).stripWhiteSpace();
        number = number.substr(0, slash).stripWhiteSpace();
    }
    // Both go through Put, so a blank number or count removes its key instead of leaving it empty.
    Put(set, numberKey, number);
    Put(set, totalKey, total);
}

// Keys known under other names (an MP4 atom's "MusicBrainz Album Id") come under the set's own.
void CanonicalKeys(TagSet& set)
{
    // Renames are collected first and applied in a second loop, because erasing from the set and
    // inserting into it while walking it would break the walk.
    TagSet renamed;
    for (const auto& [key, values] : set) {
        const TagKeyName* row = TagKeyByAnyName(key);
        // A key already spelled as the canonical name is left in place.
        if (row && key != row->key)
            renamed.insert(key, values);
    }
    for (const auto& [key, values] : renamed) {
        set.erase(key);
        // The lookup cannot fail here: the same key found a row when it was collected.
        const String canonical = TagKeyByAnyName(key)->key;
        // When the canonical key is already there, it keeps its values and the alias's values are
        // dropped.
        if (!set.contains(canonical))
            set.insert(canonical, values);
    }
}

// Brings the formats' spellings of track and disc counts, settings and the special keys to the
// set's fixed keys.
TagSet Normalised(TagSet set)
{
    // The counts are split before keys are renamed or settings gathered. Every kind's reading
    // passes through here, so the rest of the code only ever sees TOTALTRACKS and DISCTOTAL apart
    // from the numbers.
    SplitCount(set, "TRACKNUMBER", "TOTALTRACKS", kTotalAliases);
    SplitCount(set, "DISCNUMBER", "DISCTOTAL", kDiscTotalAliases);
    CanonicalKeys(set);

    // ENCODING wins over the aliases. For example, a set with only ENCODERSETTINGS "x" ends with
    // ENCODING "x" and without ENCODERSETTINGS.
    String settings = First(set, "ENCODING");
    for (const char* key : kSettingsAliases) {
        if (settings.isEmpty())
            settings = First(set, key);
        set.erase(key);
    }
    Put(set, "ENCODING", settings);
    return set;
}

// Keeps the digits before the first non-digit. For example, "7/12" gives "7", and "A1" gives an
// empty string, which Put then turns into a removed TRACKNUMBER.
String LeadingDigits(const String& text)
{
    // The text is taken as UTF-8, so any non-ASCII byte stops the scan like any other non-digit.
    const std::string s = text.to8Bit(true);
    size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9')
        ++n;
    return String(s.substr(0, n), String::UTF8);
}

// The set in the spelling of one kind. Where a format has no field for the track count, the count
// travels with the track number as "n/total".
TagSet ForKind(Kind kind, TagSet set)
{
    // A count is kept only alongside its number: a track count with no track number is dropped.
    const String track = First(set, "TRACKNUMBER");
    const String total = track.isEmpty() ? String() : First(set, "TOTALTRACKS");
    const String disc = First(set, "DISCNUMBER");
    const String discs = disc.isEmpty() ? String() : First(set, "DISCTOTAL");
    // Both counts are taken out here so that only the branch for each kind writes them back, in
    // its own spelling.
    set.erase("TOTALTRACKS");
    set.erase("DISCTOTAL");
    switch (kind) {
    case Kind::Xiph:
        // Both spellings of the counts are in common use among Vorbis comment readers.
        Put(set, "TRACKTOTAL", total);
        Put(set, "TOTALTRACKS", total);
        Put(set, "DISCTOTAL", discs);
        Put(set, "TOTALDISCS", discs);
        break;
    case Kind::Id3v1:
        // ID3v1 takes only a bare number, so the count and any "/n" are dropped.
        Put(set, "TRACKNUMBER", LeadingDigits(track));
        break;
    default:
        // Players read the disc count where they read the track count: after the number (TPOS, disk).
        Put(set, "TRACKNUMBER", total.isEmpty() ? track : track + "/" + total);
        Put(set, "DISCNUMBER", discs.isEmpty() ? disc : disc + "/" + discs);
        break;
    }
    // These kinds have no settings field of their own, so the settings go under ENCODERSETTINGS,
    // which Normalised folds back into ENCODING on the next read.
    if (kind == Kind::Xiph || kind == Kind::Ape) {
        Put(set, kFreeSettingsKey, First(set, "ENCODING"));
        set.erase("ENCODING");
    }
    return set;
}

// A field TagLib writes into a frame of its own (COMMENT into COMM, TITLE into TIT2), not TXXX.
bool HasFrameOfItsOwn(const String& key)
{
    // This probe builds a throwaway frame with a dummy value and lets the unique_ptr free it. The
    // key is upper-cased, so a description such as "comment" maps as COMMENT would, to COMM.
    const std::unique_ptr<ID3v2::Frame> frame(ID3v2::Frame::createTextualFrame(key.upper(), StringList("x")));
    return frame && frame->frameID() != "TXXX";
}

bool StartsWithAdtsFrame(MPEG::File& file)
{
    // The ID3v2 tag is skipped by its complete size (header, body and footer), so the check reads
    // the first bytes after the tag.
    long offset = 0;
    if (file.hasID3v2Tag())
        offset = static_cast<long>(file.ID3v2Tag()->header()->completeTagSize());
    // The seek moves the stream's position; nothing puts it back.
    file.seek(offset);
    const ByteVector head = file.readBlock(2);
    // The mask keeps the four sync bits and the two layer bits, which are 00 in ADTS. For example,
    // 0xFF 0xF1 passes, while an MP3 header 0xFF 0xFB gives 0xF2 and fails.
    return head.size() == 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xF6) == 0xF0;
}

// Takes the keys with names of their own per kind (MusicBrainz, ReplayGain) out of the set.
TagSet TakeNamedKeys(TagSet& set)
{
    // Only exact names (TagKeyByName) are taken out; keys found only under another spelling stay
    // in the set.
    TagSet named;
    for (const auto& [key, values] : set)
        if (TagKeyByName(key))
            named.insert(key, values);
    // The erasing runs in a second loop for the same reason as in CanonicalKeys.
    for (const auto& [key, values] : named)
        set.erase(key);
    return named;
}

// ID3v2 frames of the keys in the common taggers' names; what TagLib made of them is gone by now.
void AddNamedId3v2Frames(ID3v2::Tag& tag, const TagSet& named)
{
    for (const auto& [key, values] : named) {
        // The row cannot be null: every key in named came through TakeNamedKeys, which kept only
        // keys TagKeyByName knows.
        const String id3 = TagKeyByName(key)->id3;
        // The five characters dropped are the "XXXX:" prefix of the id3 column. The rest becomes
        // the UFID owner or the TXXX description.
        const String name = id3.substr(5);
        // A key with no value, or an empty first value, gets no frame at all.
        if (values.isEmpty() || values.front().isEmpty())
            continue;
        if (id3.startsWith("UFID:")) {
            // A UFID holds a single identifier, so only the first value is stored, as its UTF-8
            // bytes.
            tag.addFrame(new ID3v2::UniqueFileIdentifierFrame(name, values.front().data(String::UTF8)));
            continue;
        }
        // Every value goes into one UTF-8 TXXX frame. The tag takes over frames added with
        // addFrame.
        auto* frame = new ID3v2::UserTextIdentificationFrame(String::UTF8);
        frame->setDescription(name);
        frame->setText(values);
        tag.addFrame(frame);
    }
}

void RemoveNamedId3v2Frames(ID3v2::Tag& tag)
{
    // Frames are gathered first and removed afterwards, because removeFrame changes the frame
    // lists being walked.
    std::vector<ID3v2::Frame*> stale;
    for (ID3v2::Frame* frame : tag.frameList("TXXX")) {
        const auto* text = dynamic_cast<ID3v2::UserTextIdentificationFrame*>(frame);
        if (text && TagKeyByAnyName(text->description()))
            stale.push_back(frame);
    }
    for (ID3v2::Frame* frame : tag.frameList("UFID")) {
        const auto* id = dynamic_cast<ID3v2::UniqueFileIdentifierFrame*>(frame);
        // Only UFIDs of this owner are dropped; those with other owners stay.
        if (id && id->owner() == "http://musicbrainz.org")
            stale.push_back(frame);
    }
    for (ID3v2::Frame* frame : stale)
        tag.removeFrame(frame);
}

void WriteId3v2(ID3v2::Tag& tag, TagSet set)
{
    // The named keys are held back from setProperties and written as frames of their own below.
    const TagSet named = TakeNamedKeys(set);
    tag.setProperties(set);
    // Removing runs after setProperties and before adding, so the only named frames left are the
    // ones just added. Swapping the last two calls would delete the new frames.
    RemoveNamedId3v2Frames(tag);
    AddNamedId3v2Frames(tag, named);
}

// Free-form atoms the MP4 reading of TagLib passes over (any "----:com.apple.iTunes:NAME") join
// the set as NAME, unless the set has that key from an atom of its own.
void AddMp4FreeForm(const MP4::Tag& tag, TagSet& set)
{
    // The key comes from the set's own name when one is known, else from NAME upper-cased. For
    // example, "----:com.apple.iTunes:MOOD" joins as "MOOD" unless properties() already gave MOOD.
    for (const auto& [name, item] : tag.itemMap()) {
        if (!name.startsWith(kMp4FreeForm) || name == kMp4SettingsItem)
            continue;
        const String freeName = name.substr(kMp4FreeForm.size());
        const TagKeyName* row = TagKeyByAnyName(freeName);
        const String key = row ? String(row->key) : freeName.upper();
        const StringList values = item.toStringList();
        if (!values.isEmpty() && !set.contains(key))
            set.insert(key, values);
    }
}

void RemoveNamedMp4Items(MP4::Tag& tag)
{
    // Names are gathered first because removeItem changes the map being walked.
    std::vector<String> stale;
    for (const auto& [name, item] : tag.itemMap())
        if (name.startsWith(kMp4FreeForm) && TagKeyByAnyName(name.substr(kMp4FreeForm.size())))
            stale.push_back(name);
    for (const String& name : stale)
        tag.removeItem(name);
}

} // namespace

// Each early return leaves m_file null, so isWritable is false and readKinds, load and the
// pictures come back empty.
TagFile::TagFile(const QString& path, Access access)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return;
    // An open stream is required before TagLib gets anything. With ReadOnly access, the stream is
    // opened read-only.
    m_stream = std::make_unique<CheckedFileStream>(path, access == Access::ReadOnly);
    if (!m_stream->isOpen())
        return;
    // Raw ADTS carries ID3 and APE tags like MP3 does, but TagLib only knows it as MPEG.
    if (info.suffix().compare(QLatin1String("aac"), Qt::CaseInsensitive) == 0) {
        // The false is readProperties, so no audio properties are read for this file. m_own holds
        // the file, and m_file only points at it.
        auto file = std::make_unique<MPEG::File>(m_stream.get(), ID3v2::FrameFactory::instance(), false);
        // An .aac file that fails the check stays unopened; it is never handed to FileRef.
        if (file->isValid() && StartsWithAdtsFrame(*file)) {
            m_format = Format::Adts;
            m_file = file.get();
            m_own = std::move(file);
        }
        return;
    }
    // As for ADTS, false here means audio properties are not read.
    m_ref = FileRef(m_stream.get(), false);
    if (m_ref.isNull())
        return;
    File* file = m_ref.file();
    // The order of the casts decides the format. Ogg counts only when its tag is a Xiph comment. A
    // file matching none of these keeps m_format's initial value but still gets m_file.
    if (auto* mpeg = dynamic_cast<MPEG::File*>(file)) {
        // TagLib takes any bytes for MPEG; without one audio frame it is not ours to tag.
        if (mpeg->firstFrameOffset() < 0)
            return;
        m_format = Format::Mpeg;
    } else if (dynamic_cast<MP4::File*>(file)) {
        m_format = Format::Mp4;
    } else if (dynamic_cast<FLAC::File*>(file)) {
        m_format = Format::Flac;
    } else if (dynamic_cast<Ogg::File*>(file) && dynamic_cast<Ogg::XiphComment*>(file->tag())) {
        m_format = Format::Ogg;
    } else if (dynamic_cast<RIFF::WAV::File*>(file)) {
        m_format = Format::Wav;
    } else if (dynamic_cast<RIFF::AIFF::File*>(file)) {
        m_format = Format::Aiff;
    } else if (dynamic_cast<ASF::File*>(file)) {
        m_format = Format::Asf;
    }
    m_file = file;
}

TagFile::~TagFile() = default;

// Both an open file and a stream that allows writing are needed; every change and removal checks
// this first.
bool TagFile::isWritable() const
{
    return m_file && !m_file->readOnly();
}

int TagFile::lengthMs() const
{
    const AudioProperties* audio = m_file ? m_file->audioProperties() : nullptr;
    // -1 stands for no file or no audio properties.
    return audio ? audio->lengthInMilliseconds() : -1;
}

TagSet TagFile::load() const
{
    TagSet merged;
    // readKinds gives the order of precedence, and a key is taken whole from the first kind that
    // has it. For example, in an MP3 with ID3v2 TITLE "A" and ID3v1 TITLE "B", the title is "A".
    for (Kind kind : readKinds()) {
        const TagSet set = readKind(kind);
        for (const auto& [key, values] : set)
            if (!merged.contains(key))
                merged.insert(key, values);
    }
    return merged;
}

bool TagFile::write(TTagType tagType, const TagSet& set, Mode mode)
{
    // Every kind chosen for tagType gets the same set before the single save.
    return changeKinds(tagType, [&](Kind kind) { writeKind(kind, set, mode); });
}

bool TagFile::changeKinds(TTagType tagType, const std::function<void(Kind)>& change)
{
    if (!isWritable())
        return false;
    // Nothing is changed when the file is not writable or no kind fits the request. The changes to
    // all kinds then go out in one save.
    const QList<Kind> kinds = writeKinds(tagType);
    if (kinds.isEmpty())
        return false;
    for (Kind kind : kinds)
        change(kind);
    return saveKinds(kinds);
}

bool TagFile::copyFrom(TagFile& source, TTagType tagType)
{
    if (!isWritable() || !source.isOpen())
        return false;
    const QList<Kind> kinds = writeKinds(tagType);
    if (kinds.isEmpty())
        return false;
    // The merged fields and the covers are read once, before any kind is written, and are shared
    // by every target kind.
    const TagSet merged = source.load();
    const TagPictures covers = source.pictures();
    for (Kind kind : kinds) {
        // When no native copy is possible, the kind is rebuilt from the neutral set and the
        // covers.
        if (!copyNative(source, kind)) {
            writeKind(kind, merged, Mode::Replace);
            setPictures(kind, covers);
            continue;
        }
        // The source's other kinds (an ID3v1 beside the ID3v2, say) may hold a common field the
        // copied kind lacks; such a field is added, never a second one of a field already there.
        const TagSet copied = readKind(kind);
        TagSet missing;
        for (const char* key : kCommonKeys) {
            // A key with a suffix counts as present. For example, "COMMENT:note" means COMMENT is
            // there, so no second comment is added.
            const bool present = std::any_of(copied.begin(), copied.end(), [key](const auto& entry) {
                return entry.first == key || entry.first.startsWith(String(key) + ":");
            });
            if (!present && merged.contains(key))
                missing.insert(key, merged[key]);
        }
        if (!missing.isEmpty())
            writeKind(kind, missing, Mode::Overlay);
    }
    return saveKinds(kinds);
}

bool TagFile::setCover(TTagType tagType, const TagPicture& cover)
{
    // Every picture in the chosen kinds is replaced by this one.
    return changeKinds(tagType, [&](Kind kind) { setPictures(kind, {cover}); });
}

bool TagFile::setFrontCover(TTagType tagType, const TagPicture& cover)
{
    // The new cover goes first and every other non-front picture follows in its order; all earlier
    // front covers are dropped. Each kind's pictures are read before they are set.
    return changeKinds(tagType, [&](Kind kind) {
        TagPictures kept{cover};
        for (const TagPicture& picture : pictures(kind))
            if (picture.type != kFrontCoverType)
                kept.push_back(picture);
        setPictures(kind, kept);
    });
}

bool TagFile::remove(TTagType tagType)
{
    // TagLib does not check its writes: the stream does.
    return stripKinds(tagType) && !m_stream->failed();
}

bool TagFile::stripKinds(TTagType tagType)
{
    // Asking to remove no tag type is a failure.
    if (!isWritable() || tagType == ttNone)
        return false;
    const QList<Kind> kinds = removeKinds(tagType);
    // A request naming no kind this file can hold succeeds without touching the file.
    if (kinds.isEmpty())
        return true;
    switch (m_format) {
    case Format::Mpeg:
    case Format::Adts: {
        int mask = 0;
        for (Kind kind : kinds)
            mask |= kind == Kind::Id3v1   ? MPEG::File::ID3v1
                    : kind == Kind::Id3v2 ? MPEG::File::ID3v2
                                          : MPEG::File::APE;
        return static_cast<MPEG::File*>(m_file)->strip(mask);
    }
    case Format::Mp4:
        return static_cast<MP4::File*>(m_file)->strip();
    case Format::Wav: {
        int mask = 0;
        for (Kind kind : kinds)
            mask |= kind == Kind::Id3v2 ? RIFF::WAV::File::ID3v2 : RIFF::WAV::File::Info;
        // This strip returns nothing, so success is left to the stream check in remove.
        static_cast<RIFF::WAV::File*>(m_file)->strip(static_cast<RIFF::WAV::File::TagTypes>(mask));
        return true;
    }
    case Format::Aiff: {
        // TagLib cannot strip AIFF's tag; saved without frames, its chunk is left out.
        // (A copy of the frame list would share the tag's ownership of its frames.)
        ID3v2::Tag* tag = static_cast<RIFF::AIFF::File*>(m_file)->tag();
        // The front frame is taken anew on each pass, since removeFrame changes the list.
        while (!tag->frameList().isEmpty())
            tag->removeFrame(tag->frameList().front());
        return m_file->save();
    }
    case Format::Flac: {
        auto* flac = static_cast<FLAC::File*>(m_file);
        int mask = 0;
        for (Kind kind : kinds)
            mask |= kind == Kind::Id3v1   ? FLAC::File::ID3v1
                    : kind == Kind::Id3v2 ? FLAC::File::ID3v2
                                          : FLAC::File::XiphComment;
        // Pictures go only when the Vorbis comment is removed; stripping ID3 alone keeps the
        // picture blocks.
        if (kinds.contains(Kind::Xiph))
            flac->removePictures();
        flac->strip(mask);
        return flac->save();
    }
    case Format::Ogg: {
        auto* xiph = static_cast<Ogg::XiphComment*>(m_file->tag());
        // Ogg holds only the Xiph comment, so the whole comment is emptied and saved in place of a
        // strip.
        xiph->removeAllFields();
        xiph->removeAllPictures();
        return m_file->save();
    }
    case Format::Asf: {
        auto* tag = static_cast<ASF::File*>(m_file)->tag();
        tag->setTitle(String());
        tag->setArtist(String());
        tag->setComment(String());
        tag->setCopyright(String());
        tag->setRating(String());
        // A copy of the map is walked, because removeItem changes the tag's own map.
        const ASF::AttributeListMap attributes = tag->attributeListMap();
        for (const auto& entry : attributes)
            tag->removeItem(entry.first);
        return m_file->save();
    }
    case Format::Other:
        // An empty map clears every property TagLib maps for this file.
        m_file->setProperties(PropertyMap());
        return m_file->save();
    }
    return false;
}

TTagType TagFile::storedType(TTagType tagType) const
{
    // The result is the tag type the file can hold for a request. For example, an MP3 asked for
    // ttMP4 gets ttID3v2, a WAV asked for ttID3v1 gets ttAutomatic (both its tags), and
    // Format::Other always gets ttAutomatic.
    if (!m_file || tagType == ttNone)
        return ttNone;
    const auto oneOf = [tagType](std::initializer_list<TTagType> types) {
        return std::find(types.begin(), types.end(), tagType) != types.end();
    };
    switch (m_format) {
    case Format::Mpeg:
    case Format::Adts:
        return oneOf({ttAutomatic, ttID3v1, ttID3v2, ttAPEv2}) ? tagType : ttID3v2;
    case Format::Mp4:
        return tagType == ttAutomatic ? ttAutomatic : ttMP4;
    case Format::Flac:
        return tagType == ttAutomatic ? ttAutomatic : ttFlac;
    case Format::Ogg:
        return tagType == ttAutomatic ? ttAutomatic : ttOpusVorbis;
    case Format::Wav:
        return oneOf({ttWAV, ttID3v2}) ? tagType : ttAutomatic;
    case Format::Aiff:
        return tagType == ttAutomatic ? ttAutomatic : ttID3v2;
    case Format::Asf:
        return tagType == ttAutomatic ? ttAutomatic : ttWMA;
    case Format::Other:
        return ttAutomatic;
    }
    return ttNone;
}

QList<TagFile::Kind> TagFile::readKinds() const
{
    // The order of each list is the precedence load and pictures() use; for MPEG, ID3v2 comes
    // before APE, which comes before ID3v1.
    if (!m_file)
        return {};
    switch (m_format) {
    case Format::Mpeg:
    case Format::Adts:
        return {Kind::Id3v2, Kind::Ape, Kind::Id3v1};
    case Format::Flac:
        return {Kind::Xiph, Kind::Id3v2, Kind::Id3v1};
    case Format::Ogg:
        return {Kind::Xiph};
    case Format::Mp4:
        return {Kind::Mp4};
    case Format::Wav:
        return {Kind::Id3v2, Kind::Info};
    case Format::Aiff:
        return {Kind::Id3v2};
    case Format::Asf:
        return {Kind::Asf};
    case Format::Other:
        return {Kind::Generic};
    }
    return {};
}

QList<TagFile::Kind> TagFile::writeKinds(TTagType tagType) const
{
    // An explicit type that the file holds gives exactly one kind. ttAutomatic falls through to
    // the format's own choice below.
    switch (storedType(tagType)) {
    case ttNone:
        return {};
    case ttID3v1:
        return {Kind::Id3v1};
    case ttID3v2:
        return {Kind::Id3v2};
    case ttAPEv2:
        return {Kind::Ape};
    case ttMP4:
        return {Kind::Mp4};
    case ttFlac:
    case ttOpusVorbis:
        return {Kind::Xiph};
    case ttWAV:
        return {Kind::Info};
    case ttWMA:
        return {Kind::Asf};
    case ttAutomatic:
        break;
    }
    switch (m_format) {
    case Format::Mpeg:
    case Format::Adts: {
        // ID3v2 belongs to MP3; tags of the other kinds that are already there are kept in step.
        QList<Kind> kinds{Kind::Id3v2};
        // Existing ID3v1 and APE tags are written too, but never created on automatic writes.
        if (hasKind(Kind::Id3v1))
            kinds << Kind::Id3v1;
        if (hasKind(Kind::Ape))
            kinds << Kind::Ape;
        return kinds;
    }
    case Format::Wav:
        // INFO is what every WAV reader knows, but it has room only for the basic fields.
        return {Kind::Info, Kind::Id3v2};
    case Format::Aiff:
        return {Kind::Id3v2};
    case Format::Mp4:
        return {Kind::Mp4};
    case Format::Flac:
    case Format::Ogg:
        return {Kind::Xiph};
    case Format::Asf:
        return {Kind::Asf};
    case Format::Other:
        return {Kind::Generic};
    }
    return {};
}

QList<TagFile::Kind> TagFile::removeKinds(TTagType tagType) const
{
    // Only kinds the file can really hold: a request for another kind must not take the
    // container's own tags with it.
    const bool all = tagType == ttAutomatic;
    QList<Kind> kinds;
    // A kind joins only when everything is being removed or its own type is asked for. For
    // example, a FLAC file asked for ttID3v2 loses only its ID3v2 tag, and an MP4 file asked for
    // ttID3v2 loses nothing.
    const auto add = [&](TTagType type, Kind kind) {
        if (all || tagType == type)
            kinds << kind;
    };
    switch (m_format) {
    case Format::Mpeg:
    case Format::Adts:
        add(ttID3v1, Kind::Id3v1);
        add(ttID3v2, Kind::Id3v2);
        add(ttAPEv2, Kind::Ape);
        break;
    case Format::Flac:
        add(ttFlac, Kind::Xiph);
        add(ttID3v1, Kind::Id3v1);
        add(ttID3v2, Kind::Id3v2);
        break;
    case Format::Ogg:
        add(ttOpusVorbis, Kind::Xiph);
        break;
    case Format::Mp4:
        add(ttMP4, Kind::Mp4);
        break;
    case Format::Wav:
        add(ttWAV, Kind::Info);
        add(ttID3v2, Kind::Id3v2);
        break;
    case Format::Aiff:
        // ID3v2 is AIFF's only tag: only removing every tag takes it (not the MP3 kind choice).
        if (all)
            kinds << Kind::Id3v2;
        break;
    case Format::Asf:
        add(ttWMA, Kind::Asf);
        break;
    case Format::Other:
        if (all)
            kinds << Kind::Generic;
        break;
    }
    return kinds;
}

bool TagFile::hasKind(Kind kind) const
{
    // Only MPEG and ADTS files answer here; every other file reports no kind.
    if (auto* mpeg = dynamic_cast<MPEG::File*>(m_file)) {
        switch (kind) {
        case Kind::Id3v1:
            return mpeg->hasID3v1Tag();
        case Kind::Id3v2:
            return mpeg->hasID3v2Tag();
        case Kind::Ape:
            return mpeg->hasAPETag();
        default:
            return false;
        }
    }
    return false;
}

TagSet TagFile::readKind(Kind kind) const
{
    // Each cast is null for other formats, and each case checks that its tag exists, so a missing
    // tag gives an empty set.
    auto* mpeg = dynamic_cast<MPEG::File*>(m_file);
    auto* flac = dynamic_cast<FLAC::File*>(m_file);
    auto* wav = dynamic_cast<RIFF::WAV::File*>(m_file);
    TagSet set;
    switch (kind) {
    case Kind::Id3v1:
        if (mpeg && mpeg->hasID3v1Tag())
            set = mpeg->ID3v1Tag()->properties();
        else if (flac && flac->hasID3v1Tag())
            set = flac->ID3v1Tag()->properties();
        break;
    case Kind::Id3v2:
        if (mpeg && mpeg->hasID3v2Tag())
            set = mpeg->ID3v2Tag()->properties();
        else if (flac && flac->hasID3v2Tag())
            set = flac->ID3v2Tag()->properties();
        else if (wav && wav->hasID3v2Tag())
            set = wav->ID3v2Tag()->properties();
        else if (m_format == Format::Aiff && id3v2Tag(false))
            set = id3v2Tag(false)->properties();
        break;
    case Kind::Ape:
        if (mpeg && mpeg->hasAPETag())
            set = mpeg->APETag()->properties();
        break;
    case Kind::Xiph:
        if (flac && flac->hasXiphComment())
            set = flac->xiphComment()->properties();
        else if (auto* xiph = dynamic_cast<Ogg::XiphComment*>(m_file->tag()); xiph && m_format == Format::Ogg)
            set = xiph->properties();
        break;
    case Kind::Mp4:
        // The static casts here and for ASF assume a matching format; readKinds gives Mp4 and Asf
        // only to such files.
        if (auto* tag = static_cast<MP4::File*>(m_file)->tag()) {
            set = tag->properties();
            AddMp4FreeForm(*tag, set);
            if (tag->contains(kMp4SettingsItem))
                set.replace("ENCODING", tag->item(kMp4SettingsItem).toStringList());
        }
        break;
    case Kind::Asf:
        if (auto* tag = static_cast<ASF::File*>(m_file)->tag()) {
            set = tag->properties();
            const ASF::AttributeList settings = tag->attribute(kAsfSettings);
            if (!settings.isEmpty())
                Put(set, "ENCODING", settings.front().toString());
        }
        break;
    case Kind::Info:
        if (wav && wav->hasInfoTag()) {
            const RIFF::Info::Tag* info = wav->InfoTag();
            for (const InfoField& field : kInfoFields)
                Put(set, field.key, info->fieldText(field.id));
            // ITRK fills in only when IPRT gave no track number.
            if (!set.contains("TRACKNUMBER"))
                Put(set, "TRACKNUMBER", info->fieldText("ITRK"));
        }
        break;
    case Kind::Generic:
        set = m_file->properties();
        break;
    }
    // Every kind is normalised, so all callers see the same keys whatever the format spells.
    return Normalised(set);
}

void TagFile::writeKind(Kind kind, const TagSet& set, Mode mode)
{
    // Overlay starts from what the kind holds now, and Replace from nothing. A key whose value is
    // empty, or a single empty string, erases that field.
    TagSet target = mode == Mode::Overlay ? readKind(kind) : TagSet();
    for (const auto& [key, values] : set) {
        if (values.isEmpty() || (values.size() == 1 && values.front().isEmpty()))
            target.erase(key);
        else
            target.replace(key, values);
    }
    target = ForKind(kind, target);
    if (mode == Mode::Replace)
        dropStandIns(kind);

    auto* mpeg = dynamic_cast<MPEG::File*>(m_file);
    switch (kind) {
    case Kind::Id3v1:
        // Id3v1 and Ape are only chosen for MPEG and ADTS files, where mpeg is set.
        mpeg->ID3v1Tag(true)->setProperties(target);
        break;
    case Kind::Id3v2:
        WriteId3v2(mpeg ? *mpeg->ID3v2Tag(true) : *id3v2Tag(true), target);
        break;
    case Kind::Ape:
        mpeg->APETag(true)->setProperties(target);
        break;
    case Kind::Xiph:
        if (auto* flac = dynamic_cast<FLAC::File*>(m_file))
            flac->xiphComment(true)->setProperties(target);
        else
            static_cast<Ogg::XiphComment*>(m_file->tag())->setProperties(target);
        break;
    case Kind::Mp4: {
        MP4::Tag* tag = static_cast<MP4::File*>(m_file)->tag();
        const String settings = First(target, "ENCODING");
        target.erase("ENCODING");
        const TagSet named = TakeNamedKeys(target);
        // Keys MP4 has no atom of its own for live in iTunes' free-form atoms.
        for (const auto& [key, values] : tag->setProperties(target))
            tag->setItem(kMp4FreeForm + key, MP4::Item(values));
        // The named atoms are cleared before being written from the mp4 column, so stale ones from
        // earlier spellings go away.
        RemoveNamedMp4Items(*tag);
        for (const auto& [key, values] : named)
            tag->setItem(kMp4FreeForm + TagKeyByName(key)->mp4, MP4::Item(values));
        // Keys the caller cleared are gone from target, so setProperties never saw them. Their
        // free-form atoms are removed here by name.
        for (const auto& [key, values] : set) {
            if (values.isEmpty() || (values.size() == 1 && values.front().isEmpty()))
                tag->removeItem(kMp4FreeForm + key);
        }
        if (settings.isEmpty())
            tag->removeItem(kMp4SettingsItem);
        else
            tag->setItem(kMp4SettingsItem, MP4::Item(StringList(settings)));
        break;
    }
    case Kind::Asf: {
        ASF::Tag* tag = static_cast<ASF::File*>(m_file)->tag();
        const String settings = First(target, "ENCODING");
        target.erase("ENCODING");
        tag->setProperties(target);
        if (settings.isEmpty())
            tag->removeItem(kAsfSettings);
        else
            tag->setAttribute(kAsfSettings, ASF::Attribute(settings));
        break;
    }
    case Kind::Info: {
        RIFF::Info::Tag* info = static_cast<RIFF::WAV::File*>(m_file)->InfoTag();
        // Replace clears every INFO field, including ones outside the table. Overlay keeps the
        // fields the table does not name.
        if (mode == Mode::Replace)
            for (const auto& field : info->fieldListMap())
                info->removeField(field.first);
        // ITRK always goes, so only IPRT carries the track number after a write.
        info->removeField("ITRK");
        for (const InfoField& field : kInfoFields) {
            const String value = First(target, field.key);
            if (value.isEmpty())
                info->removeField(field.id);
            else
                info->setFieldText(field.id, value);
        }
        break;
    }
    case Kind::Generic:
        m_file->setProperties(target);
        break;
    }
}

bool TagFile::saveKinds(const QList<Kind>& kinds)
{
    // TagLib does not report failed writes, so the stream's failure flag is checked as well.
    return saveKindsUnchecked(kinds) && !m_stream->failed();
}

bool TagFile::saveKindsUnchecked(const QList<Kind>& kinds)
{
    if (m_format == Format::Mpeg || m_format == Format::Adts) {
        int mask = 0;
        for (Kind kind : kinds)
            mask |= kind == Kind::Id3v1   ? MPEG::File::ID3v1
                    : kind == Kind::Id3v2 ? MPEG::File::ID3v2
                                          : MPEG::File::APE;
        // ID3v2.4: saving as 2.3 would drop the 2.4-only frames a file may already have.
        return static_cast<MPEG::File*>(m_file)->save(mask, File::StripNone, ID3v2::v4, File::DoNotDuplicate);
    }
    if (m_format == Format::Wav) {
        int mask = 0;
        for (Kind kind : kinds)
            mask |= kind == Kind::Id3v2 ? RIFF::WAV::File::ID3v2 : RIFF::WAV::File::Info;
        return static_cast<RIFF::WAV::File*>(m_file)->save(static_cast<RIFF::WAV::File::TagTypes>(mask),
                                                           File::StripNone, ID3v2::v4);
    }
    return m_file->save();
}

ID3v2::Tag* TagFile::id3v2Tag(bool create) const
{
    // With create false, the result is null when the file has no ID3v2 tag. With create true, the
    // tag is made when missing.
    if (auto* mpeg = dynamic_cast<MPEG::File*>(m_file))
        return create || mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag(create) : nullptr;
    if (auto* flac = dynamic_cast<FLAC::File*>(m_file))
        return create || flac->hasID3v2Tag() ? flac->ID3v2Tag(create) : nullptr;
    if (auto* wav = dynamic_cast<RIFF::WAV::File*>(m_file))
        return create || wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr;
    if (auto* aiff = dynamic_cast<RIFF::AIFF::File*>(m_file))
        return create || aiff->hasID3v2Tag() ? aiff->tag() : nullptr;
    return nullptr;
}

Ogg::XiphComment* TagFile::xiphComment(bool create) const
{
    if (auto* flac = dynamic_cast<FLAC::File*>(m_file))
        return create || flac->hasXiphComment() ? flac->xiphComment(create) : nullptr;
    // An Ogg file's comment is always returned, whatever create says.
    if (m_format == Format::Ogg)
        return static_cast<Ogg::XiphComment*>(m_file->tag());
    return nullptr;
}

// A false result means no native copy was made and copyFrom falls back to the neutral set. An
// empty source tag counts as nothing to copy.
bool TagFile::copyNative(TagFile& source, Kind kind)
{
    switch (kind) {
    case Kind::Id3v2: {
        ID3v2::Tag* from = source.id3v2Tag(false);
        // The source may be any format with an ID3v2 tag (MP3, FLAC, WAV, AIFF). The target's tag
        // is created when missing.
        if (!from || from->frameList().isEmpty())
            return false;
        CopyId3v2Frames(*from, *id3v2Tag(true));
        return true;
    }
    case Kind::Mp4: {
        // MP4 atoms and ASF attributes are copied only between files of the same format.
        if (source.m_format != Format::Mp4 || m_format != Format::Mp4)
            return false;
        const MP4::Tag* from = static_cast<MP4::File*>(source.m_file)->tag();
        if (!from || from->itemMap().isEmpty())
            return false;
        CopyMp4Items(*from, *static_cast<MP4::File*>(m_file)->tag());
        return true;
    }
    case Kind::Xiph: {
        Ogg::XiphComment* from = source.xiphComment(false);
        // A comment with pictures but no fields is still copied, so the pictures come along.
        if (!from || (from->fieldCount() == 0 && source.pictures(Kind::Xiph).empty()))
            return false;
        CopyXiphFields(*from, *xiphComment(true));
        // A FLAC file keeps its pictures in blocks of their own, an Ogg stream in the comment.
        setPictures(Kind::Xiph, source.pictures(Kind::Xiph));
        return true;
    }
    case Kind::Asf: {
        if (source.m_format != Format::Asf || m_format != Format::Asf)
            return false;
        const ASF::Tag* from = static_cast<ASF::File*>(source.m_file)->tag();
        if (!from || from->isEmpty())
            return false;
        CopyAsfAttributes(*from, *static_cast<ASF::File*>(m_file)->tag());
        return true;
    }
    default:
        return false;
    }
}

TagPictures TagFile::pictures()
{
    // The pictures come from the first kind in readKinds order that has any. Pictures from
    // different kinds are not merged.
    for (Kind kind : readKinds()) {
        TagPictures found = pictures(kind);
        if (!found.empty())
            return found;
    }
    return {};
}

TagPictures TagFile::pictures(Kind kind)
{
    switch (kind) {
    case Kind::Id3v2:
        if (const ID3v2::Tag* tag = id3v2Tag(false))
            return Id3v2Pictures(*tag);
        return {};
    case Kind::Mp4:
        if (m_format == Format::Mp4 && static_cast<MP4::File*>(m_file)->tag())
            return Mp4Pictures(*static_cast<MP4::File*>(m_file)->tag());
        return {};
    case Kind::Xiph: {
        TagPictures found;
        // For FLAC, the picture blocks come first and then any pictures held inside the comment.
        if (auto* flac = dynamic_cast<FLAC::File*>(m_file))
            found = FlacPictures(flac->pictureList());
        if (Ogg::XiphComment* xiph = xiphComment(false)) {
            const TagPictures inComment = FlacPictures(xiph->pictureList());
            found.insert(found.end(), inComment.begin(), inComment.end());
        }
        return found;
    }
    case Kind::Asf:
        if (m_format == Format::Asf && static_cast<ASF::File*>(m_file)->tag())
            return AsfPictures(*static_cast<ASF::File*>(m_file)->tag());
        return {};
    default:
        return {};
    }
}

void TagFile::setPictures(Kind kind, const TagPictures& pictures)
{
    switch (kind) {
    case Kind::Id3v2:
        // The tag is created only when there are pictures to store. An empty list on a file
        // without ID3v2 does nothing.
        if (ID3v2::Tag* tag = id3v2Tag(!pictures.empty()))
            SetId3v2Pictures(*tag, pictures);
        break;
    case Kind::Mp4:
        // Only called for kinds from writeKinds or copyNative, so the MP4 and ASF casts match the
        // file.
        SetMp4Pictures(*static_cast<MP4::File*>(m_file)->tag(), pictures);
        break;
    case Kind::Xiph:
        if (auto* flac = dynamic_cast<FLAC::File*>(m_file)) {
            // For FLAC, the comment's pictures are cleared and all pictures go into blocks, so
            // pictures held in the comment move to blocks.
            if (Ogg::XiphComment* xiph = xiphComment(false))
                xiph->removeAllPictures();
            flac->removePictures();
            for (FLAC::Picture* picture : NewFlacPictures(pictures))
                flac->addPicture(picture);
        } else if (Ogg::XiphComment* xiph = xiphComment(true)) {
            xiph->removeAllPictures();
            for (FLAC::Picture* picture : NewFlacPictures(pictures))
                xiph->addPicture(picture);
        }
        break;
    case Kind::Asf:
        SetAsfPictures(*static_cast<ASF::File*>(m_file)->tag(), pictures);
        break;
    default:
        break;
    }
}

void TagFile::dropStandIns(Kind kind)
{
    // ffmpeg writes what it cannot map as free text under its own name (an MP3 comment as TXXX
    // "comment", the WMA title once more as attribute "title"); a replaced tag drops those, so the
    // field comes back once and in its proper frame.
    if (kind == Kind::Id3v2) {
        // Without an ID3v2 tag there is nothing to drop, and none is created.
        ID3v2::Tag* tag = id3v2Tag(false);
        if (!tag)
            return;
        const ID3v2::FrameList& list = tag->frameList("TXXX");
        // The frames are walked from a copy of the list, because removeFrame changes the tag's
        // list.
        for (ID3v2::Frame* frame : std::vector<ID3v2::Frame*>(list.begin(), list.end())) {
            const auto* text = dynamic_cast<ID3v2::UserTextIdentificationFrame*>(frame);
            if (text && HasFrameOfItsOwn(text->description()))
                tag->removeFrame(frame);
        }
    } else if (kind == Kind::Asf) {
        ASF::Tag* tag = static_cast<ASF::File*>(m_file)->tag();
        const ASF::AttributeListMap attributes = tag->attributeListMap();
        for (const auto& [name, values] : attributes) {
            // Names are compared upper-cased, so any spelling of these names is dropped.
            const String upper = name.upper();
            if (upper == "TITLE" || upper == "AUTHOR" || upper == "DESCRIPTION" || upper == "COPYRIGHT" ||
                upper == "RATING")
                tag->removeItem(name);
        }
    }
}
