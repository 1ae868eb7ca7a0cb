// The PE and ELF header readers on small crafted files (cut, lying, huge counts) and on the real tools.
#include "QtPrinters.h"
#include "common/ElfFile.h"
#include "common/PeFile.h"

#include <QBuffer>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes value as width little-endian bytes at offset. The array is first grown with zero bytes,
// so fields can be placed past the current end.
void Put(QByteArray& bytes, qsizetype offset, quint64 value, int width)
{
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A Windows program: DOS header, "PE\0\0", COFF header, optional header, section headers.
struct PeParts
{
    // This offset of the 'PE\0\0' signature is stored at DOS header offset 60.
    quint32 signatureAt = 0x80;
    // 0x8664 is reported as AMD64 and 0x14C as Intel 386.
    quint16 machine = 0x8664;
    quint16 sections = 2;
    // 0x2022 is reported as a Library, and 0 leaves the kind text empty.
    quint16 characteristics = 0x0022;
    // 0x20B reads as PE32+ and 0x10B as PE32.
    quint16 magic = 0x20B;
    // This size is not written into the header; it only sets how many zero bytes follow the COFF
    // header before the section table.
    int optionalSize = 240;
};

QByteArray Pe(const PeParts& p)
{
    QByteArray b("MZ");
    Put(b, 60, p.signatureAt, 4);
    // Pads or cuts to the signature offset; with 0x40 it keeps exactly the offset field at 60..63.
    b.resize(p.signatureAt, '\0');
    b += QByteArray("PE\0\0", 4);
    const qsizetype coff = b.size();
    Put(b, coff, p.machine, 2);
    Put(b, coff + 2, p.sections, 2);
    Put(b, coff + 18, p.characteristics, 2);
    Put(b, coff + 20, p.magic, 2);
    // With the defaults, the file ends at 132 + 20 + 240 + 2 * 40 = 472 bytes, and every byte not
    // set above is zero.
    b.resize(coff + 20 + p.optionalSize + 40 * p.sections, '\0');
    return b;
}

// A 64-bit little-endian Linux program: interpreter, one loaded segment over the whole file, and a
// dynamic section naming two libraries.
struct ElfParts
{
    // Type 3 is reported as an Executable when an interpreter segment is present and as a Library
    // without one; type 2 is a fixed-address Executable.
    quint16 type = 3;
    // 62 is reported as AMD64 and 183 as ARM64.
    quint16 machine = 62;
    bool interpreter = true;
    quint64 phoffShift = 0; // added to the program header offset
    quint16 phnumExtra = 0; // added to the program header count
    quint16 shnum = 0;
    quint64 shoff = 0;
    quint64 strtabShift = 0;  // added to the string table's address
    quint64 neededOffset = 1; // of the first library's name in the string table
};

QByteArray Elf(const ElfParts& p)
{
    // The loaded segment maps file offset 0 to this address, so every address below is the file
    // offset plus base.
    constexpr quint64 base = 0x400000;
    const int phnum = p.interpreter ? 3 : 2;
    const QByteArray interp("/lib64/ld-linux-x86-64.so.2\0", 28);
    const QByteArray strtab("\0libavcodec.so.59\0libc.so.6\0", 29);
    // The default layout has the interpreter at 64 + 56 * 3 = 232 and the string table at 260. The
    // dynamic section sits at 296 after rounding to 8, and the file ends at 296 + 80 = 376.
    const qsizetype interpAt = 64 + 56 * phnum;
    const qsizetype strtabAt = interpAt + interp.size();
    const qsizetype dynamicAt = (strtabAt + strtab.size() + 7) / 8 * 8;
    const qsizetype end = dynamicAt + 5 * 16;

    // Identification bytes: class 2 (64-bit), data 1 (little-endian) and version 1. The rest of
    // the 16-byte ident is zero-filled by the later writes.
    QByteArray b("\x7F"
                 "ELF\x02\x01\x01",
                 7);
    Put(b, 16, p.type, 2);
    Put(b, 18, p.machine, 2);
    Put(b, 20, 1, 4);
    // Program headers follow the 64-byte file header directly unless shifted.
    Put(b, 32, 64 + p.phoffShift, 8);
    Put(b, 40, p.shoff, 8);
    Put(b, 52, 64, 2);
    Put(b, 54, 56, 2);
    Put(b, 56, phnum + p.phnumExtra, 2);
    Put(b, 58, 64, 2);
    Put(b, 60, p.shnum, 2);
    // Writes a program header: type at 0, file offset at 8, address at 16 (base plus offset), file
    // size at 32 and memory size at 40. Flags and alignment stay zero.
    auto segment = [&](int index, quint32 type, quint64 offset, quint64 size) {
        const qsizetype at = 64 + 56 * index;
        Put(b, at, type, 4);
        Put(b, at + 8, offset, 8);
        Put(b, at + 16, base + offset, 8);
        Put(b, at + 32, size, 8);
        Put(b, at + 40, size, 8);
    };
    // Segment types: 1 loads the whole file, 2 is the dynamic section and 3 is the interpreter
    // path.
    segment(0, 1, 0, end);
    segment(1, 2, dynamicAt, 5 * 16);
    if (p.interpreter)
        segment(2, 3, interpAt, interp.size());
    // Adds the zero alignment field of the last program header, so the interpreter starts exactly
    // at interpAt.
    b.resize(interpAt, '\0');
    if (p.interpreter)
        b += interp;
    b += strtab;
    // Pads to the 8-byte boundary where the dynamic entries begin.
    b.resize(dynamicAt, '\0');
    // Tags 1 name the needed libraries by string-table offset, with 18 pointing just past
    // '\0libavcodec.so.59\0'. Tag 5 gives the string table's address, 10 its size, and 0 ends the
    // list.
    const quint64 dynamic[][2] = {{1, p.neededOffset},
                                  {1, 18},
                                  {5, base + strtabAt + p.strtabShift},
                                  {10, quint64(strtab.size())},
                                  {0, 0}};
    // Each entry is appended, so the five 16-byte entries run from dynamicAt to end.
    for (const auto& [tag, value] : dynamic) {
        Put(b, b.size(), tag, 8);
        Put(b, b.size(), value, 8);
    }
    return b;
}

template <typename Reader> Reader ReadBytes(const QByteArray& bytes)
{
    // A copy is made because QBuffer needs a modifiable array, while the bytes are const.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Reader reader;
    reader.ReadFrom(buffer);
    return reader;
}

struct HeaderCase
{
    const char* name;
    QByteArray bytes;
    TBinaryVerdict verdict;
    const char* info; // the kind line when valid
};

// The kind line is checked only for valid cases. It is built as the bit count plus '-bit ' plus
// InfoStr, so Bits and InfoStr are compared together.
void ExpectCase(const HeaderCase& c, TBinaryVerdict verdict, int bits, const QString& info)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verdict, c.verdict);
    if (c.verdict == TBinaryVerdict::Valid)
        EXPECT_EQ(QString::number(bits) + "-bit " + info, QString::fromLatin1(c.info));
}

} // namespace

TEST(ExecutableHeaders, PeHeadersFromCraftedBytes)
{
    // Each crafted file starts from the defaults and applies a single change.
    auto pe = [](const std::function<void(PeParts&)>& change) {
        PeParts parts;
        change(parts);
        return Pe(parts);
    };
    const QByteArray good = pe([](PeParts&) {});
    // The 'MZ' header points at an 'NE' signature: the verdict is NotBinary, yet Bits and InfoStr
    // are still filled in.
    QByteArray win16("MZ");
    Put(win16, 60, 64, 4);
    win16 += QByteArray("NE\x05\x0A", 4) + QByteArray(64, '\0');
    QByteArray signaturePastEnd = good;
    // With 'MZ' present, a signature offset beyond the file is Damaged. Without 'MZ', the same
    // offset in plain text is NotBinary.
    Put(signaturePastEnd, 60, 0x7FFFFFF0, 4);
    QByteArray notExecutable = QByteArray(200, 'a');
    Put(notExecutable, 60, 0x7FFFFFF0, 4);
    // The cut lengths land inside each part: 40 bytes stops before the offset field at 60. 0x80 +
    // 10 stops in the 20-byte COFF header, and 0x80 + 24 + 100 stops 100 bytes into the optional
    // header. The 0xFFFF-section file is refused even though its bytes do hold every section
    // header. The wrong-signature file overwrites the signature with 'XX'.
    const HeaderCase cases[] = {
        {"64-bit program", good, TBinaryVerdict::Valid, "64-bit Executable / Win PE32+ / AMD64"},
        {"32-bit program", pe([](PeParts& p) {
             p.machine = 0x14C;
             p.magic = 0x10B;
             p.optionalSize = 224;
         }),
         TBinaryVerdict::Valid, "32-bit Executable / Win PE32 / Intel 386"},
        {"library", pe([](PeParts& p) { p.characteristics = 0x2022; }), TBinaryVerdict::Valid,
         "64-bit Library / Win PE32+ / AMD64"},
        {"unknown machine", pe([](PeParts& p) { p.machine = 0x1234; }), TBinaryVerdict::Valid,
         "64-bit Executable / Win PE32+ / UNKNOWN (4660)"},
        {"no kind: nothing named", pe([](PeParts& p) { p.characteristics = 0; }), TBinaryVerdict::Valid,
         "64-bit  / Win PE32+ / AMD64"},
        {"empty", QByteArray(), TBinaryVerdict::NotBinary, ""},
        {"text", notExecutable, TBinaryVerdict::NotBinary, ""},
        {"16-bit program", win16, TBinaryVerdict::NotBinary, ""},
        {"cut in the DOS header", good.left(40), TBinaryVerdict::NotBinary, ""},
        {"signature past the end", signaturePastEnd, TBinaryVerdict::Damaged, ""},
        {"cut in the COFF header", good.left(0x80 + 10), TBinaryVerdict::Damaged, ""},
        {"cut in the optional header", good.left(0x80 + 24 + 100), TBinaryVerdict::Damaged, ""},
        {"sections past the end", good.left(good.size() - 1), TBinaryVerdict::Damaged, ""},
        {"huge section count", pe([](PeParts& p) { p.sections = 0xFFFF; }), TBinaryVerdict::Damaged, ""},
        {"wrong signature", pe([](PeParts& p) { p.signatureAt = 0x40; }).replace(0x40, 2, "XX"),
         TBinaryVerdict::Damaged, ""},
    };
    for (const HeaderCase& c : cases) {
        const TPeFile file = ReadBytes<TPeFile>(c.bytes);
        ExpectCase(c, file.Verdict, file.Bits, file.InfoStr);
        // IsValidPeFile is true exactly when the verdict is Valid.
        EXPECT_EQ(file.IsValidPeFile, c.verdict == TBinaryVerdict::Valid) << c.name;
    }
    const TPeFile old = ReadBytes<TPeFile>(win16);
    EXPECT_EQ(old.Bits, 16);
    EXPECT_EQ(old.InfoStr, QStringLiteral("Win16 NE"));
}

TEST(ExecutableHeaders, ElfHeadersFromCraftedBytes)
{
    auto elf = [](const std::function<void(ElfParts&)>& change) {
        ElfParts parts;
        change(parts);
        return Elf(parts);
    };
    const QByteArray good = elf([](ElfParts&) {});
    QByteArray badClass = good;
    // Byte 4 holds the class and byte 5 the byte order.
    badClass[4] = 7;
    QByteArray badData = good;
    badData[5] = 0;
    // The magic alone is enough for Damaged, while text without it is NotBinary. An unknown ELF
    // kind drops the kind word and its separator, unlike the PE text. The damaged cases push an
    // offset, a count or a string past the data: a program header offset near 2^62 and 0xF000
    // extra headers. A section offset near 2^64 makes offset plus size wrap. The string table is
    // moved 2^40 away from the loaded bytes, and a name offset of 4000 points past the 29-byte
    // table.
    const HeaderCase cases[] = {
        {"position-independent program", good, TBinaryVerdict::Valid, "64-bit Executable / ELF64 / AMD64"},
        {"library", elf([](ElfParts& p) { p.interpreter = false; }), TBinaryVerdict::Valid,
         "64-bit Library / ELF64 / AMD64"},
        {"fixed-address program on ARM64", elf([](ElfParts& p) {
             p.type = 2;
             p.machine = 183;
         }),
         TBinaryVerdict::Valid, "64-bit Executable / ELF64 / ARM64"},
        {"unknown kind and machine", elf([](ElfParts& p) {
             p.type = 9;
             p.machine = 4660;
         }),
         TBinaryVerdict::Valid, "64-bit ELF64 / UNKNOWN (4660)"},
        {"empty", QByteArray(), TBinaryVerdict::NotBinary, ""},
        {"text", QByteArray(300, 'E'), TBinaryVerdict::NotBinary, ""},
        {"magic alone",
         QByteArray("\x7F"
                    "ELF"),
         TBinaryVerdict::Damaged, ""},
        {"cut in the header", good.left(40), TBinaryVerdict::Damaged, ""},
        {"unknown class", badClass, TBinaryVerdict::Damaged, ""},
        {"unknown byte order", badData, TBinaryVerdict::Damaged, ""},
        {"program headers past the end", elf([](ElfParts& p) { p.phoffShift = 1ULL << 62; }),
         TBinaryVerdict::Damaged, ""},
        {"program headers cut", good.left(64 + 56 + 10), TBinaryVerdict::Damaged, ""},
        {"huge program header count", elf([](ElfParts& p) { p.phnumExtra = 0xF000; }),
         TBinaryVerdict::Damaged, ""},
        {"segment past the end", good.left(good.size() - 8), TBinaryVerdict::Damaged, ""},
        {"sections past the end", elf([](ElfParts& p) {
             p.shnum = 30;
             p.shoff = 0xFFFFFFFFFFFFFF00ULL;
         }),
         TBinaryVerdict::Damaged, ""},
        {"string table outside the loaded bytes", elf([](ElfParts& p) { p.strtabShift = 1ULL << 40; }),
         TBinaryVerdict::Damaged, ""},
        {"library name past the string table", elf([](ElfParts& p) { p.neededOffset = 4000; }),
         TBinaryVerdict::Damaged, ""},
    };
    for (const HeaderCase& c : cases) {
        const TElfFile file = ReadBytes<TElfFile>(c.bytes);
        ExpectCase(c, file.Verdict, file.Bits, file.InfoStr);
        // IsValidElfFile mirrors a Valid verdict.
        EXPECT_EQ(file.IsValidElfFile, c.verdict == TBinaryVerdict::Valid) << c.name;
    }
    // Needed lists the library names in the order of the dynamic entries.
    EXPECT_EQ(ReadBytes<TElfFile>(good).Needed, (QStringList{"libavcodec.so.59", "libc.so.6"}));
}

TEST(ExecutableHeaders, TheInstalledToolsAndTheirLibraries)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // An ffmpeg found on PATH is required; the test stops here without one.
    ASSERT_FALSE(ffmpeg.isEmpty());
    TElfFile program;
    program.FileName = ffmpeg;
    program.ReadFileInfo();
    ASSERT_EQ(program.Verdict, TBinaryVerdict::Valid);
    EXPECT_TRUE(program.InfoStr.startsWith(QStringLiteral("Executable / ELF")))
        << program.InfoStr.toStdString();
    const QStringList codec = program.Needed.filter(QStringLiteral("libavcodec"));
    // Exactly one needed library may contain libavcodec.
    ASSERT_EQ(codec.size(), 1) << program.Needed.join(' ').toStdString();

    TPeFile asPe;
    asPe.FileName = ffmpeg;
    asPe.ReadFileInfo();
    // An ELF file read as PE is simply not a binary, not a damaged one.
    EXPECT_EQ(asPe.Verdict, TBinaryVerdict::NotBinary);
    TElfFile missing;
    missing.FileName = QStringLiteral("/nonexistent/ffmpeg");
    missing.ReadFileInfo();
    // An unreadable or missing file also yields NotBinary.
    EXPECT_EQ(missing.Verdict, TBinaryVerdict::NotBinary);
}
