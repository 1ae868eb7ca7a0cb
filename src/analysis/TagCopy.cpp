// Tags carried whole from one file to another: the frames, atoms, fields or attributes of one
// kind as they are, and cover pictures between the kinds that hold them.
#include "analysis/TagCopy.h"

#include <algorithm>

#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/xiphcomment.h>

namespace {

using namespace TagLib;

// The MP4 item key whose value is the list of cover art; Mp4Pictures reads it and SetMp4Pictures
// replaces or removes it whole.
const char* const kMp4Cover = "covr";
// The ASF attribute name under which each picture is a separate attribute, so one name can carry
// several pictures in order.
const char* const kAsfPicture = "WM/Picture";

// MP4 cover art names only the image format; the other kinds want a MIME type.
String SniffedMimeType(const ByteVector& data)
{
    // Only the leading signature bytes are checked; when none matches, the result is an empty
    // String, and callers then store an empty MIME type.
    if (data.startsWith(ByteVector("\xFF\xD8", 2)))
        return "image/jpeg";
    if (data.startsWith(ByteVector("\x89PNG", 4)))
        return "image/png";
    if (data.startsWith(ByteVector("GIF8", 4)))
        return "image/gif";
    if (data.startsWith(ByteVector("BM", 2)))
        return "image/bmp";
    return String();
}

MP4::CoverArt::Format Mp4FormatOf(const TagPicture& picture)
{
    // The given MIME type is trusted only when it starts with "image/" in any case; "Image/Jpg"
    // becomes "IMAGE/JPG" and maps to JPEG, while an empty or "application/octet-stream" type
    // falls back to sniffing the bytes.
    String mime = picture.mimeType.upper();
    if (mime.isEmpty() || !mime.startsWith("IMAGE/"))
        mime = SniffedMimeType(picture.data).upper();
    if (mime == "IMAGE/JPEG" || mime == "IMAGE/JPG")
        return MP4::CoverArt::JPEG;
    if (mime == "IMAGE/PNG")
        return MP4::CoverArt::PNG;
    if (mime == "IMAGE/GIF")
        return MP4::CoverArt::GIF;
    if (mime == "IMAGE/BMP")
        return MP4::CoverArt::BMP;
    // Any other type, or bytes that sniff to nothing, is stored as Unknown.
    return MP4::CoverArt::Unknown;
}

String MimeOfMp4Format(MP4::CoverArt::Format format, const ByteVector& data)
{
    switch (format) {
    case MP4::CoverArt::JPEG:
        return "image/jpeg";
    case MP4::CoverArt::PNG:
        return "image/png";
    case MP4::CoverArt::GIF:
        return "image/gif";
    case MP4::CoverArt::BMP:
        return "image/bmp";
    // Unknown or any other format is judged by the bytes instead, which may still give an empty
    // type.
    default:
        return SniffedMimeType(data);
    }
}

std::vector<ID3v2::Frame*> FramesOf(const ID3v2::Tag& tag)
{
    const ID3v2::FrameList& list = tag.frameList();
    // A snapshot of the pointers, so callers can remove frames from the tag while walking it.
    return std::vector<ID3v2::Frame*>(list.begin(), list.end());
}

int ClampedType(int type)
{
    // Types 0 through 0x14 are kept; anything outside, such as -1 or 0x15, is written as a front
    // cover.
    return type >= 0 && type <= 0x14 ? type : kFrontCoverType;
}

} // namespace

void CopyId3v2Frames(const ID3v2::Tag& from, ID3v2::Tag& to)
{
    // Frames have no copy of their own: the source tag is rendered (as ID3v2.4, which also brings
    // 2.2 and 2.3 frames up to date) and parsed again, and the parsed frames change owner.
    ByteVectorStream stream(from.render(ID3v2::v4));
    // Properties are not read: only the tag of the in-memory rendering is parsed.
    MPEG::File parsed(&stream, ID3v2::FrameFactory::instance(), false);
    // Plain vectors of the pointers: a copied FrameList shares the tag's owning list and would
    // delete the frames a second time.
    for (ID3v2::Frame* frame : FramesOf(to))
        to.removeFrame(frame);
    ID3v2::Tag* copy = parsed.ID3v2Tag();
    // Without a parsed tag the destination stays empty.
    if (!copy)
        return;
    for (ID3v2::Frame* frame : FramesOf(*copy)) {
        // Detaching without deleting hands the frame to `to`, so the parsed file frees nothing of
        // it when it goes out of scope.
        copy->removeFrame(frame, false);
        to.addFrame(frame);
    }
}

void CopyMp4Items(const MP4::Tag& from, MP4::Tag& to)
{
    // A copy of the map, since removeItem changes the map being walked.
    const MP4::ItemMap old = to.itemMap();
    for (const auto& [key, item] : old)
        to.removeItem(key);
    for (const auto& [key, item] : from.itemMap())
        to.setItem(key, item);
}

void CopyXiphFields(Ogg::XiphComment& from, Ogg::XiphComment& to)
{
    // addField with replace false keeps every value of a key, in its order.
    to.removeAllFields();
    for (const auto& [key, values] : from.fieldListMap())
        for (const String& value : values)
            to.addField(key, value, false);
    to.removeAllPictures();
    // Pictures go through TagPictures, so `to` gets new blocks of its own (XiphComment::addPicture
    // takes them over), empty ones dropped and the front cover first.
    for (FLAC::Picture* picture : NewFlacPictures(FlacPictures(from.pictureList())))
        to.addPicture(picture);
}

void CopyAsfAttributes(const ASF::Tag& from, ASF::Tag& to)
{
    // ASF keeps these five values apart from the attribute map, so they are copied one by one.
    to.setTitle(from.title());
    to.setArtist(from.artist());
    to.setComment(from.comment());
    to.setCopyright(from.copyright());
    to.setRating(from.rating());
    // A copy of the map, since removeItem changes the map being walked.
    const ASF::AttributeListMap old = to.attributeListMap();
    for (const auto& [name, values] : old)
        to.removeItem(name);
    for (const auto& [name, values] : from.attributeListMap())
        to.setAttribute(name, values);
}

TagPictures FrontCoverFirst(TagPictures pictures)
{
    const auto front = std::find_if(pictures.begin(), pictures.end(),
                                    [](const TagPicture& p) { return p.type == kFrontCoverType; });
    // Only the first front cover moves; the rest keep their order: [back, front, other] becomes
    // [front, back, other]. Without a front cover nothing changes.
    if (front != pictures.end())
        std::rotate(pictures.begin(), front, front + 1);
    return pictures;
}

TagPictures Id3v2Pictures(const ID3v2::Tag& tag)
{
    TagPictures pictures;
    for (const ID3v2::Frame* frame : tag.frameList("APIC")) {
        const auto* apic = dynamic_cast<const ID3v2::AttachedPictureFrame*>(frame);
        // The cast skips APIC frames of another class, and frames without picture data are left
        // out.
        if (apic && !apic->picture().isEmpty())
            pictures.push_back({apic->picture(), apic->mimeType(), apic->description(), apic->type()});
    }
    return pictures;
}

void SetId3v2Pictures(ID3v2::Tag& tag, const TagPictures& pictures)
{
    // Every APIC frame goes first, so an empty list removes all pictures.
    tag.removeFrames("APIC");
    for (const TagPicture& picture : FrontCoverFirst(pictures)) {
        auto* apic = new ID3v2::AttachedPictureFrame;
        apic->setTextEncoding(String::UTF8);
        apic->setPicture(picture.data);
        // An empty MIME type is replaced by the sniffed one, which may itself be empty.
        apic->setMimeType(picture.mimeType.isEmpty() ? SniffedMimeType(picture.data) : picture.mimeType);
        apic->setDescription(picture.description);
        apic->setType(static_cast<ID3v2::AttachedPictureFrame::Type>(ClampedType(picture.type)));
        tag.addFrame(apic);
    }
}

TagPictures Mp4Pictures(const MP4::Tag& tag)
{
    TagPictures pictures;
    // An absent key yields no pictures rather than an empty item to convert.
    if (!tag.contains(kMp4Cover))
        return pictures;
    // MP4 covers have no types: players show the first as the front cover; the others are "other".
    for (const MP4::CoverArt& art : tag.item(kMp4Cover).toCoverArtList())
        if (!art.data().isEmpty())
            pictures.push_back({art.data(), MimeOfMp4Format(art.format(), art.data()), String(),
                                pictures.empty() ? kFrontCoverType : kOtherPictureType});
    return pictures;
}

void SetMp4Pictures(MP4::Tag& tag, const TagPictures& pictures)
{
    MP4::CoverArtList covers;
    // MP4 covers hold no type or description, so only the order, front cover first, carries the
    // front cover over.
    for (const TagPicture& picture : FrontCoverFirst(pictures))
        covers.append(MP4::CoverArt(Mp4FormatOf(picture), picture.data));
    // An empty list removes the item rather than storing an empty cover list.
    if (covers.isEmpty())
        tag.removeItem(kMp4Cover);
    else
        tag.setItem(kMp4Cover, MP4::Item(covers));
}

TagPictures FlacPictures(const List<FLAC::Picture*>& list)
{
    TagPictures pictures;
    for (const FLAC::Picture* picture : list)
        if (picture && !picture->data().isEmpty())
            pictures.push_back(
                {picture->data(), picture->mimeType(), picture->description(), picture->type()});
    return pictures;
}

List<FLAC::Picture*> NewFlacPictures(const TagPictures& pictures)
{
    List<FLAC::Picture*> list;
    // The caller owns the new blocks.
    for (const TagPicture& picture : FrontCoverFirst(pictures)) {
        auto* block = new FLAC::Picture;
        block->setData(picture.data);
        block->setMimeType(picture.mimeType.isEmpty() ? SniffedMimeType(picture.data) : picture.mimeType);
        block->setDescription(picture.description);
        block->setType(static_cast<FLAC::Picture::Type>(ClampedType(picture.type)));
        list.append(block);
    }
    return list;
}

TagPictures AsfPictures(const ASF::Tag& tag)
{
    TagPictures pictures;
    const auto it = tag.attributeListMap().find(kAsfPicture);
    if (it == tag.attributeListMap().end())
        return pictures;
    // Each attribute is one picture; invalid or empty ones are skipped.
    for (const ASF::Attribute& attribute : it->second) {
        const ASF::Picture picture = attribute.toPicture();
        if (picture.isValid() && !picture.picture().isEmpty())
            pictures.push_back(
                {picture.picture(), picture.mimeType(), picture.description(), picture.type()});
    }
    return pictures;
}

void SetAsfPictures(ASF::Tag& tag, const TagPictures& pictures)
{
    // All pictures are removed first; addAttribute then appends them in FrontCoverFirst's order.
    tag.removeItem(kAsfPicture);
    for (const TagPicture& picture : FrontCoverFirst(pictures)) {
        ASF::Picture asf;
        asf.setPicture(picture.data);
        asf.setMimeType(picture.mimeType.isEmpty() ? SniffedMimeType(picture.data) : picture.mimeType);
        asf.setDescription(picture.description);
        asf.setType(static_cast<ASF::Picture::Type>(ClampedType(picture.type)));
        tag.addAttribute(kAsfPicture, ASF::Attribute(asf));
    }
}
