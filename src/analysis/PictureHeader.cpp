// What a picture file's own header says it is (JPEG or PNG, its size), and whether it is whole.
#include "analysis/PictureHeader.h"

namespace {

quint32 BigEndian(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

std::optional<TPictureHeader> Refuse(QString* fault, const char* why)
{
    *fault = QString::fromLatin1(why);
    return std::nullopt;
}

// PNG is a chain of chunks (length, type, data, CRC) from IHDR to IEND; a file cut short breaks the
// chain before IEND.
std::optional<TPictureHeader> PngHeader(const QByteArray& data, QString* fault)
{
    constexpr qsizetype kSignature = 8;
    if (data.size() < kSignature + 25 || data.mid(kSignature + 4, 4) != "IHDR" ||
        BigEndian(data, kSignature, 4) != 13)
        return Refuse(fault, "its PNG header is damaged");
    const TPictureHeader header{QStringLiteral("image/png"), int(BigEndian(data, kSignature + 8, 4)),
                                int(BigEndian(data, kSignature + 12, 4))};
    if (header.width <= 0 || header.height <= 0)
        return Refuse(fault, "its PNG header gives no size");
    for (qsizetype at = kSignature; at + 12 <= data.size();) {
        const qsizetype length = BigEndian(data, at, 4);
        const qsizetype next = at + 12 + length;
        if (length > data.size() || next > data.size())
            break;
        if (data.mid(at + 4, 4) == "IEND")
            return header;
        at = next;
    }
    return Refuse(fault, "the PNG picture is cut short (no IEND chunk)");
}

bool IsStartOfFrame(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG segments lead from the start marker to a start-of-frame that gives the size; the picture
// ends with the end-of-image marker, which a file cut short lacks.
std::optional<TPictureHeader> JpegHeader(const QByteArray& data, QString* fault)
{
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (quint8(data.at(at)) != 0xFF)
            return Refuse(fault, "its JPEG header is damaged");
        const quint8 marker = quint8(data.at(at + 1));
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const qsizetype length = BigEndian(data, at + 2, 2);
        if (length < 2)
            return Refuse(fault, "its JPEG header is damaged");
        if (IsStartOfFrame(marker)) {
            if (at + 9 > data.size())
                break;
            const TPictureHeader header{QStringLiteral("image/jpeg"), int(BigEndian(data, at + 7, 2)),
                                        int(BigEndian(data, at + 5, 2))};
            if (header.width <= 0 || header.height <= 0)
                return Refuse(fault, "its JPEG header gives no size");
            if (!data.endsWith("\xFF\xD9"))
                return Refuse(fault, "the JPEG picture is cut short (no end-of-image marker)");
            return header;
        }
        at += 2 + length;
    }
    return Refuse(fault, "the JPEG picture is cut short before its size");
}

} // namespace

std::optional<TPictureHeader> ReadPictureHeader(const QByteArray& data, QString* fault)
{
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return PngHeader(data, fault);
    if (data.startsWith("\xFF\xD8\xFF"))
        return JpegHeader(data, fault);
    return Refuse(fault, "it is not a JPEG or PNG picture");
}
