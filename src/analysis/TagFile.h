// One audio file opened with TagLib: its tags of every kind as one neutral set, written or
// removed kind by kind.
#pragma once

#include "analysis/CheckedFileStream.h"
#include "analysis/TagCopy.h"
#include "analysis/TagRec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

/// Tags under TagLib's property names, with three fixed meanings across formats: DATE holds the
/// year, TRACKNUMBER and TOTALTRACKS hold the bare numbers, ENCODING holds the encoder settings.
using TagSet = TagLib::PropertyMap;

class TagFile
{
  public:
    enum class Format { Mpeg, Adts, Mp4, Flac, Ogg, Wav, Aiff, Asf, Other };
    enum class Kind { Id3v1, Id3v2, Ape, Xiph, Mp4, Asf, Info, Generic };
    /// Replace: the kind's tags become the set. Overlay: only the keys in the set change (an
    /// empty value removes the key), everything else of the kind stays.
    enum class Mode { Replace, Overlay };

    /// ReadOnly: a source whose tags are only read is opened for reading alone, so nothing can
    /// change it (and a read-only file reads the same).
    enum class Access { ReadWrite, ReadOnly };
    explicit TagFile(const QString& path, Access access = Access::ReadWrite);
    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    /// A file TagLib understands whose audio we could find (an empty or foreign file is not).
    bool isOpen() const { return m_file != nullptr; }
    bool isWritable() const;
    Format format() const { return m_format; }

    /// Every kind the file has, merged; a key of a better kind wins.
    TagSet load() const;
    bool write(TTagType tagType, const TagSet& set, Mode mode);
    /// Replaces this file's tags of the kinds a write of the request makes with the source's.
    /// A kind the source holds too is copied frame by frame (atom, field, attribute); any other
    /// kind gets the source's merged set. Cover pictures follow into every kind that holds them.
    bool copyFrom(TagFile& source, TTagType tagType);
    bool remove(TTagType tagType);
    /// The cover becomes the only picture of every kind a write of the request makes.
    bool setCover(TTagType tagType, const TagPicture& cover);
    /// The cover becomes the only front cover of every kind a write of the request makes; the
    /// pictures of other types stay, after it.
    bool setFrontCover(TTagType tagType, const TagPicture& cover);
    /// The system's reason when a save could not write every byte (the file may then be damaged).
    QString writeError() const { return m_stream ? m_stream->error() : QString(); }
    /// The playing time TagLib reads from the audio, in milliseconds (-1 when it has none).
    int lengthMs() const;
    /// The kind written for a request, after moving kinds the container cannot hold.
    TTagType storedType(TTagType tagType) const;

  private:
    QList<Kind> readKinds() const;
    QList<Kind> writeKinds(TTagType tagType) const;
    QList<Kind> removeKinds(TTagType tagType) const;
    TagSet readKind(Kind kind) const;
    void writeKind(Kind kind, const TagSet& set, Mode mode);
    /// Applies the change to every kind a write of the request makes, then saves them.
    bool changeKinds(TTagType tagType, const std::function<void(Kind)>& change);
    bool saveKinds(const QList<Kind>& kinds);
    bool saveKindsUnchecked(const QList<Kind>& kinds);
    bool stripKinds(TTagType tagType);
    bool hasKind(Kind kind) const;
    bool copyNative(TagFile& source, Kind kind);
    void dropStandIns(Kind kind);
    /// The pictures of the first kind that has any, in reading order.
    TagPictures pictures();
    TagPictures pictures(Kind kind);
    void setPictures(Kind kind, const TagPictures& pictures);
    TagLib::ID3v2::Tag* id3v2Tag(bool create) const;
    TagLib::Ogg::XiphComment* xiphComment(bool create) const;

    std::unique_ptr<CheckedFileStream> m_stream; // outlives the file objects reading through it
    TagLib::FileRef m_ref;
    std::unique_ptr<TagLib::File> m_own;
    TagLib::File* m_file = nullptr;
    Format m_format = Format::Other;
};
