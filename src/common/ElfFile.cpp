// The ELF header reader: pure byte parsing with every offset and count checked against the file.
#include "common/ElfFile.h"

#include "common/ByteSource.h"

#include <QFile>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr quint32 kPtLoad = 1;
constexpr quint32 kPtDynamic = 2;
constexpr quint32 kPtInterp = 3;
constexpr quint64 kDtNull = 0;
constexpr quint64 kDtNeeded = 1;
constexpr quint64 kDtStrTab = 5;
constexpr quint64 kDtStrSz = 10;
constexpr quint16 kEtRel = 1;
constexpr quint16 kEtExec = 2;
constexpr quint16 kEtDyn = 3;
constexpr quint16 kEtCore = 4;
// The longest library name Needed accepts, in bytes before the terminating zero.
constexpr int kMaxNameLength = 4096;

const std::pair<quint16, const char*> kMachineNames[] = {
    {0, "None"},       {2, "SPARC"},      {3, "Intel 386"}, {8, "MIPS"},        {20, "PowerPC"},
    {21, "PowerPC64"}, {22, "IBM S/390"}, {40, "ARM"},      {43, "SPARC V9"},   {50, "Intel Itanium 64"},
    {62, "AMD64"},     {183, "ARM64"},    {243, "RISC-V"},  {258, "LoongArch"},
};

// One program-header entry reduced to the fields the readers use: offset and filesz place its
// bytes in the file, vaddr its place in memory.
struct Segment
{
    quint32 type = 0;
    quint64 offset = 0;
    quint64 vaddr = 0;
    quint64 filesz = 0;
};

// The layout of the header fields for one class (32- or 64-bit).
struct Layout
{
    int headerSize;
    int word; // size of an address or offset
    int phoff, shoff, phentsize, phnum, shentsize, shnum;
    int minPhent, minShent;
    int pType, pOffset, pVaddr, pFilesz;
};

// The values follow Layout's member order; for example, phoff is read at byte 28 in a 32-bit
// header and 32 in a 64-bit one. The last four are offsets inside one program-header entry.
constexpr Layout kLayout32{52, 4, 28, 32, 42, 44, 46, 48, 32, 40, 0, 4, 8, 16};
constexpr Layout kLayout64{64, 8, 32, 40, 54, 56, 58, 60, 56, 64, 0, 8, 16, 32};

bool Fits(quint64 offset, quint64 count, qint64 size)
{
    // Compares count with the room left after offset, so nothing can wrap. For example, size 120,
    // offset 100 and count 50 fails because 50 > 20.
    const auto total = static_cast<quint64>(size);
    return offset <= total && count <= total - offset;
}

class Reader
{
  public:
    // Holds references only, so the source and layout must outlive the reader; At reads every
    // integer in the file's byte order.
    Reader(const ByteSource& source, const Layout& layout, bool bigEndian)
        : m_source(source), m_layout(layout), m_bigEndian(bigEndian)
    {
    }

    quint64 At(const QByteArray& bytes, int offset, int width) const
    {
        return UIntAt(bytes, offset, width, m_bigEndian);
    }

    std::optional<std::vector<Segment>> Segments(const QByteArray& header) const
    {
        const quint64 phoff = At(header, m_layout.phoff, m_layout.word);
        const quint64 phentsize = At(header, m_layout.phentsize, 2);
        const quint64 phnum = At(header, m_layout.phnum, 2);
        std::vector<Segment> segments;
        // Having no program headers is a valid empty result; nullopt instead marks a table that is
        // implausible or outside the file.
        if (phnum == 0)
            return segments;
        // Short-circuiting means Fits only runs with phnum at most 1024 and phentsize at most
        // 65535, so their product cannot overflow.
        if (phnum > TElfFile::kMaxProgramHeaders || phentsize < quint64(m_layout.minPhent) ||
            !Fits(phoff, phnum * phentsize, m_source.Size()))
            return std::nullopt;
        QByteArray table;
        if (!m_source.Read(qint64(phoff), qint64(phnum * phentsize), table))
            return std::nullopt;
        for (quint64 i = 0; i < phnum; ++i) {
            // Entries are walked with the file's own stride, so entries larger than the minimum
            // are accepted and their extra bytes skipped.
            const int base = int(i * phentsize);
            Segment s;
            s.type = quint32(At(table, base + m_layout.pType, 4));
            s.offset = At(table, base + m_layout.pOffset, m_layout.word);
            s.vaddr = At(table, base + m_layout.pVaddr, m_layout.word);
            s.filesz = At(table, base + m_layout.pFilesz, m_layout.word);
            // Every piece of the file a segment names must be in the file.
            if (!Fits(s.offset, s.filesz, m_source.Size()))
                return std::nullopt;
            segments.push_back(s);
        }
        return segments;
    }

    bool SectionsFit(const QByteArray& header) const
    {
        // Only the table's size and place are checked; its entries are never read. A zero count
        // passes, and counts from kMaxSections up are refused.
        const quint64 shoff = At(header, m_layout.shoff, m_layout.word);
        const quint64 shentsize = At(header, m_layout.shentsize, 2);
        const quint64 shnum = At(header, m_layout.shnum, 2);
        if (shnum == 0)
            return true;
        return shnum < quint64(TElfFile::kMaxSections) && shentsize >= quint64(m_layout.minShent) &&
               Fits(shoff, shnum * shentsize, m_source.Size());
    }

    /// The libraries the dynamic section names; nullopt when it points outside the file.
    std::optional<QStringList> Needed(const std::vector<Segment>& segments) const
    {
        const Segment* dynamic = nullptr;
        // When several PT_DYNAMIC segments appear, the last one is used.
        for (const Segment& s : segments)
            if (s.type == kPtDynamic)
                dynamic = &s;
        if (!dynamic)
            return QStringList();
        const quint64 entrySize = 2 * quint64(m_layout.word);
        // A trailing partial entry is dropped: filesz 100 with 16-byte entries gives 6 entries.
        const quint64 count = dynamic->filesz / entrySize;
        if (count > quint64(TElfFile::kMaxDynamicEntries))
            return std::nullopt;
        QByteArray entries;
        if (!m_source.Read(qint64(dynamic->offset), qint64(count * entrySize), entries))
            return std::nullopt;
        std::vector<quint64> neededOffsets;
        std::optional<quint64> strtab;
        quint64 strsz = 0;
        for (quint64 i = 0; i < count; ++i) {
            const quint64 tag = At(entries, int(i * entrySize), m_layout.word);
            const quint64 value = At(entries, int(i * entrySize) + m_layout.word, m_layout.word);
            // DT_NULL ends the scan, and a repeated DT_STRTAB or DT_STRSZ keeps its last value.
            if (tag == kDtNull)
                break;
            if (tag == kDtNeeded)
                neededOffsets.push_back(value);
            else if (tag == kDtStrTab)
                strtab = value;
            else if (tag == kDtStrSz)
                strsz = value;
        }
        // A file naming no libraries succeeds even without a string table.
        if (neededOffsets.empty())
            return QStringList();
        if (!strtab || neededOffsets.size() > size_t(TElfFile::kMaxNeeded) ||
            strsz > quint64(TElfFile::kMaxStringTable))
            return std::nullopt;
        // DT_STRTAB holds a memory address, so it is mapped back to a file position through the
        // loadable segments before the table is read.
        const std::optional<quint64> tableAt = FileOffset(segments, *strtab, strsz);
        QByteArray table;
        if (!tableAt || !m_source.Read(qint64(*tableAt), qint64(strsz), table))
            return std::nullopt;
        QStringList names;
        for (const quint64 offset : neededOffsets) {
            // Each name offset must lie inside the table, so a zero DT_STRSZ fails whenever any
            // library is named.
            if (offset >= strsz)
                return std::nullopt;
            // A name must end with a zero byte inside the table and be at most kMaxNameLength
            // bytes long.
            const qsizetype end = table.indexOf('\0', qsizetype(offset));
            if (end < 0 || end - qsizetype(offset) > kMaxNameLength)
                return std::nullopt;
            names << QString::fromUtf8(table.mid(qsizetype(offset), end - qsizetype(offset)));
        }
        return names;
    }

  private:
    // Where the loaded bytes at a memory address lie in the file: the segment that holds them.
    static std::optional<quint64> FileOffset(const std::vector<Segment>& segments, quint64 address,
                                             quint64 size)
    {
        // The first PT_LOAD whose file bytes cover the whole range wins. For example, vaddr
        // 0x400000, offset 0x1000 and filesz 0x2000 map address 0x400100 of size 0x80 to 0x1100.
        for (const Segment& s : segments) {
            if (s.type != kPtLoad || address < s.vaddr)
                continue;
            const quint64 within = address - s.vaddr;
            if (within <= s.filesz && size <= s.filesz - within)
                return s.offset + within;
        }
        return std::nullopt;
    }

    const ByteSource& m_source;
    const Layout& m_layout;
    bool m_bigEndian;
};

QString KindText(quint16 type, bool hasInterpreter)
{
    // Types outside 1-4 give an empty text, which ReadFrom leaves out of InfoStr.
    switch (type) {
    case kEtRel:
        return QStringLiteral("Object file");
    case kEtExec:
        return QStringLiteral("Executable");
    case kEtDyn:
        // Position-independent programs are shared objects too; the loader path tells them apart.
        return hasInterpreter ? QStringLiteral("Executable") : QStringLiteral("Library");
    case kEtCore:
        return QStringLiteral("Core dump");
    default:
        return {};
    }
}

} // namespace

QString ElfMachineName(quint16 machine)
{
    // A linear search; values not in the table get the "UNKNOWN" text with their number.
    for (const auto& [value, name] : kMachineNames)
        if (value == machine)
            return QString::fromLatin1(name);
    return QStringLiteral("UNKNOWN (%1)").arg(machine);
}

void TElfFile::Reset()
{
    // Assigning a default object clears every result while FileName survives, so each read starts
    // from NotBinary.
    const QString name = FileName;
    *this = TElfFile();
    FileName = name;
}

void TElfFile::ReadFileInfo()
{
    Reset();
    QFile file(FileName);
    // A file that cannot be opened keeps the NotBinary verdict set by Reset.
    if (!file.open(QIODevice::ReadOnly))
        return;
    ReadFrom(file);
}

void TElfFile::ReadFrom(QIODevice& device)
{
    Reset();
    const ByteSource source(device);
    QByteArray ident;
    if (!source.Read(0, 4, ident) || ident != QByteArray("\x7F"
                                                         "ELF",
                                                         4))
        return;
    // Past the signature, any failure returns with Damaged. No result field is set until every
    // check passes, so a damaged file reports nothing else.
    Verdict = TBinaryVerdict::Damaged;
    if (!source.Read(0, 16, ident))
        return;
    // Byte 4 picks the 32-bit (1) or 64-bit (2) layout and byte 5 little (1) or big (2) endian
    // order; other values are refused.
    const int elfClass = ident[4];
    const int data = ident[5];
    if ((elfClass != 1 && elfClass != 2) || (data != 1 && data != 2))
        return;
    const Layout& layout = elfClass == 1 ? kLayout32 : kLayout64;
    QByteArray header;
    if (!source.Read(0, layout.headerSize, header))
        return;
    const Reader reader(source, layout, data == 2);
    // Segments come first because Needed maps its string table address through them.
    const std::optional<std::vector<Segment>> segments = reader.Segments(header);
    if (!segments || !reader.SectionsFit(header))
        return;
    const std::optional<QStringList> needed = reader.Needed(*segments);
    if (!needed)
        return;
    Bits = elfClass == 1 ? 32 : 64;
    BigEndian = data == 2;
    // Type and Machine are read at the same offsets in both layouts.
    Type = quint16(reader.At(header, 16, 2));
    Machine = quint16(reader.At(header, 18, 2));
    for (const Segment& s : *segments)
        HasInterpreter = HasInterpreter || s.type == kPtInterp;
    Needed = *needed;
    QStringList parts;
    // For example, type 3 without an interpreter on machine 183 gives "Library / ELF64 / ARM64".
    if (const QString kind = KindText(Type, HasInterpreter); !kind.isEmpty())
        parts << kind;
    parts << QStringLiteral("ELF%1").arg(Bits) << ElfMachineName(Machine);
    InfoStr = parts.join(QStringLiteral(" / "));
    IsValidElfFile = true;
    Verdict = TBinaryVerdict::Valid;
}
