// Tags carried whole from one file to another: the frames, atoms, fields or attributes of one
// kind as they are, and cover pictures between the kinds that hold them.
#pragma once

#include <taglib/tbytevector.h>
#include <taglib/tlist.h>
#include <taglib/tstring.h>
#include <vector>

namespace TagLib {
namespace ID3v2 {
class Tag;
}
namespace MP4 {
class Tag;
}
namespace Ogg {
class XiphComment;
}
namespace ASF {
class Tag;
}
namespace FLAC {
class Picture;
}
} // namespace TagLib

/// The ID3v2 picture type of the front cover.
inline constexpr int kFrontCoverType = 3;
/// The ID3v2 picture type "other": what an untyped picture after the first one is.
inline constexpr int kOtherPictureType = 0;

/// One picture in the terms every picture-holding kind shares; type is the ID3v2 picture type,
/// which FLAC, Vorbis comments and ASF use too.
struct TagPicture
{
    TagLib::ByteVector data;
    TagLib::String mimeType;
    TagLib::String description;
    int type = kFrontCoverType;
};
using TagPictures = std::vector<TagPicture>;

/// The destination's frames become copies of the source's, every frame kept as it is (comments
/// and lyrics with their language and description, URLs, private frames, pictures, chapters).
void CopyId3v2Frames(const TagLib::ID3v2::Tag& from, TagLib::ID3v2::Tag& to);
/// The destination's atoms become the source's (free-form and unusual ones, cover art included).
void CopyMp4Items(const TagLib::MP4::Tag& from, TagLib::MP4::Tag& to);
/// The destination's fields and comment pictures become the source's; its vendor stays.
void CopyXiphFields(TagLib::Ogg::XiphComment& from, TagLib::Ogg::XiphComment& to);
/// The destination's attributes (pictures included) and description fields become the source's.
void CopyAsfAttributes(const TagLib::ASF::Tag& from, TagLib::ASF::Tag& to);

/// The pictures with the first front cover first, the others in their order (players show the
/// first picture of a kind without types, MP4's cover list).
TagPictures FrontCoverFirst(TagPictures pictures);

TagPictures Id3v2Pictures(const TagLib::ID3v2::Tag& tag);
void SetId3v2Pictures(TagLib::ID3v2::Tag& tag, const TagPictures& pictures);
TagPictures Mp4Pictures(const TagLib::MP4::Tag& tag);
void SetMp4Pictures(TagLib::MP4::Tag& tag, const TagPictures& pictures);
TagPictures FlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& list);
/// New picture blocks for FLAC files and Vorbis comments; the caller's container takes them over.
TagLib::List<TagLib::FLAC::Picture*> NewFlacPictures(const TagPictures& pictures);
TagPictures AsfPictures(const TagLib::ASF::Tag& tag);
void SetAsfPictures(TagLib::ASF::Tag& tag, const TagPictures& pictures);
