// The PE header reader: pure byte parsing, so Windows builds of the tools are reported anywhere.
#include "common/PeFile.h"

#include "common/ByteSource.h"

#include <QFile>
#include <utility>

namespace {

// Byte sizes and offsets fixed by the PE format: the 64-byte DOS header holds, at offset 60, the
// 4-byte position of the "PE\0\0" signature; the COFF header after the signature is 20 bytes, and
// each section header is 40.
constexpr qint64 kDosHeaderSize = 64;
constexpr qint64 kSignatureOffsetField = 60;
constexpr qint64 kCoffHeaderSize = 20;
constexpr qint64 kSectionHeaderSize = 40;
// The optional header's first two bytes give its layout and so the bit width: PE32 is 32-bit and
// PE32+ is 64-bit.
constexpr quint16 kMagicPe32 = 0x10B;
constexpr quint16 kMagicPe32Plus = 0x20B;
// Bits of the COFF Characteristics field, tested by ReadFrom to choose between "Library" and
// "Executable".
constexpr quint16 kImageDll = 0x2000;
constexpr quint16 kImageExecutable = 0x0002;

// Looked up by PeMachineName; a value not listed here gets that function's numeric fallback.
const std::pair<quint16, const char*> kMachineNames[] = {
    {0, "Unknown (0)"},
    {0x14C, "Intel 386"},
    {0x14D, "Intel 486"},
    {0x14E, "Intel 586"},
    {0x160, "MIPS big-endian"},
    {0x162, "MIPS little-endian R3000"},
    {0x166, "MIPS little-endian R4000"},
    {0x168, "MIPS little-endian R10000"},
    {0x169, "MIPS little-endian WCE v2"},
    {0x184, "Alpha_AXP"},
    {0x1A2, "Hitachi SH3 little-endian"},
    {0x1A3, "Hitachi SH3 DSP"},
    {0x1A4, "SH3E little-endian"},
    {0x1A6, "Hitachi SH4 little-endian"},
    {0x1A8, "Hitachi SH5"},
    {0x1C0, "ARM little-endian"},
    {0x1C2, "ARM or Thumb"},
    {0x1D3, "Matsushita AM33"},
    {0x1F0, "IBM PowerPC little-endian"},
    {0x1F1, "IBM PowerPC with floating point support"},
    {0x200, "Intel Itanium 64"},
    {0x266, "MIPS16"},
    {0x284, "ALPHA64"},
    {0x366, "MIPS with FPU"},
    {0x466, "MIPS16 with FPU"},
    {0x520, "Infineon"},
    {0xCEF, "CEF"},
    {0xEBC, "EFI byte code"},
    {0x8664, "AMD64"},
    {0x9041, "Mitsubishi M32R little-endian"},
    {0xC0EE, "CEE"},
};

} // namespace

QString PeMachineName(quint16 machine)
{
    // Linear scan where the first matching value wins. Zero is listed, so it gets "Unknown (0)"
    // and not the upper-case fallback.
    for (const auto& [value, name] : kMachineNames)
        if (value == machine)
            return QString::fromLatin1(name);
    return QStringLiteral("UNKNOWN (%1)").arg(machine);
}

void TPeFile::ReadFileInfo()
{
    // Clears any earlier result first, so a file that cannot be opened leaves Verdict NotBinary
    // and IsValidPeFile false instead of keeping the previous file's values.
    Reset();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ReadFrom(file);
}

void TPeFile::Reset()
{
    // Assigning a default object puts every field back to its initializer in one step. Only
    // FileName is carried across, because ReadFileInfo opens it after calling Reset.
    const QString name = FileName;
    *this = TPeFile();
    FileName = name;
}

void TPeFile::ReadFrom(QIODevice& device)
{
    // Called again here so a device handed in directly also starts from a clean result.
    Reset();
    const ByteSource source(device);
    QByteArray dos;
    // A source shorter than 64 bytes stays NotBinary, even when it starts with MZ.
    if (!source.Read(0, kDosHeaderSize, dos))
        return;
    // Only a file that starts like a DOS program claims to be one; past that, a header that does not
    // hold together is a damaged executable rather than some other kind of file.
    const bool claimsExecutable = dos.startsWith("MZ");
    // Example: a text file fails the signature check below and is NotBinary; a file starting with
    // MZ whose signature offset points past the end is Damaged.
    const TBinaryVerdict broken = claimsExecutable ? TBinaryVerdict::Damaged : TBinaryVerdict::NotBinary;
    // The 4-byte field at offset 60 is taken as the signature's file offset. Any value is tried,
    // and a read that fails there counts as broken.
    const qint64 signatureAt = static_cast<qint64>(UIntAt(dos, kSignatureOffsetField, 4));
    QByteArray signature;
    if (!source.Read(signatureAt, 4, signature)) {
        Verdict = broken;
        return;
    }
    if (signature == QByteArray("NE\x05\x0A", 4)) {
        // A 16-bit program: named, but not one the report describes.
        Bits = 16;
        // Verdict stays NotBinary from Reset and IsValidPeFile stays false, so only Bits and
        // InfoStr carry the result here.
        InfoStr = QStringLiteral("Win16 NE");
        return;
    }
    // From here on, the file has shown the PE signature, so every later failure is Damaged whether
    // or not it began with MZ.
    if (signature != QByteArray("PE\0\0", 4)) {
        Verdict = broken;
        return;
    }
    // A provisional width, replaced once the optional header's magic has been read.
    Bits = 32;
    QByteArray coff;
    QByteArray magicBytes;
    if (!source.Read(signatureAt + 4, kCoffHeaderSize, coff) ||
        !source.Read(signatureAt + 4 + kCoffHeaderSize, 2, magicBytes)) {
        Verdict = TBinaryVerdict::Damaged;
        return;
    }
    // COFF header layout: Machine at byte 0, section count at byte 2, Characteristics at byte 18.
    Machine = static_cast<quint16>(UIntAt(coff, 0, 2));
    NumberOfSections = static_cast<quint16>(UIntAt(coff, 2, 2));
    Characteristics = static_cast<quint16>(UIntAt(coff, 18, 2));
    const quint16 magic = static_cast<quint16>(UIntAt(magicBytes, 0, 2));
    if (magic == kMagicPe32) {
        OptionalHeaderMagicStr = QStringLiteral("PE32");
        Bits = 32;
    } else if (magic == kMagicPe32Plus) {
        OptionalHeaderMagicStr = QStringLiteral("PE32+");
        Bits = 64;
    } else {
        // An unknown magic leaves OptionalHeaderMagicStr empty, so InfoStr gets no "Win" part.
        Bits = 0;
    }
    const qint64 optionalAt = signatureAt + 4 + kCoffHeaderSize;
    // These are the optional-header sizes with the standard 16 data directories. Every Bits other
    // than 32, including the 0 of an unknown magic, takes 240.
    const qint64 optionalSize = Bits == 32 ? 224 : 240;
    const qint64 sectionsAt = optionalAt + optionalSize;
    QByteArray skipped;
    // The optional header is read only to prove its bytes exist. The section table must also fit:
    // with 3 sections, a PE32 file whose signature is at 128 needs at least 128 + 24 + 224 + 120 =
    // 496 bytes.
    if (!source.Read(optionalAt, optionalSize, skipped) || NumberOfSections > kMaxSections ||
        sectionsAt + NumberOfSections * kSectionHeaderSize > source.Size()) {
        Verdict = TBinaryVerdict::Damaged;
        // Bits is cleared so a damaged file reports no width.
        Bits = 0;
        return;
    }
    // The library bit is tested first, so a field with both bits set (0x2002) reads "Library".
    if (Characteristics & kImageDll)
        InfoStr = QStringLiteral("Library");
    else if (Characteristics & kImageExecutable)
        InfoStr = QStringLiteral("Executable");
    if (!OptionalHeaderMagicStr.isEmpty())
        InfoStr += QStringLiteral(" / Win ") + OptionalHeaderMagicStr;
    // The machine name is appended only when something comes before it, as in "Executable / Win
    // PE32 / Intel 386". With neither flag nor a known magic, InfoStr stays empty.
    if (!InfoStr.isEmpty())
        InfoStr += QStringLiteral(" / ") + PeMachineName(Machine);
    // This is the only place that sets Valid; every earlier return leaves IsValidPeFile false.
    IsValidPeFile = true;
    Verdict = TBinaryVerdict::Valid;
}
