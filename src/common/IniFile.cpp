// INI text reading and writing shared by settings, profiles, version files and language files.
#include "common/IniFile.h"

#include "common/FileReplace.h"
#include "common/Files.h"
#include "common/Strings.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Names compare without letter case: the folded form is the index key.
QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

// One entry is one line: a line break inside a text (a folder name, a copied tag) would otherwise
// start a line of its own and could be read back as another key.
QString OneLine(const QString& text)
{
    QString line = text;
    line.replace(QChar('\r'), QChar(' '));
    line.replace(QChar('\n'), QChar(' '));
    return line;
}

bool ParseInt(const QString& text, int& out)
{
    bool ok = false;
    // trimmed() allows blanks around the number; with base 10, "0x10" fails and out stays
    // unchanged.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

} // namespace

// The BOM is removed before decoding. Without one the bytes are read as UTF-8, so UTF-16 without a
// BOM is not recognised.
QString IniFile::DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    return QString::fromUtf8(bytes);
}

IniFile IniFile::FromText(const QString& text)
{
    IniFile ini;
    Section* current = nullptr;
    // Line by line over the text itself: no second copy of a large file is held as a list of lines.
    for (const QStringView raw : QStringView(text).tokenize(u'\n')) {
        // Blanks are codes up to 32: a value may end in a no-break or ideographic space.
        const QString line = TrimBlanks(raw.toString());
        // The test runs after trimming, so an indented ";" also starts a comment.
        if (line.isEmpty() || line.startsWith(QChar(';')))
            continue;
        // A header needs both brackets; "[x" has no "=" and is skipped. A repeated header
        // continues the earlier section.
        if (line.startsWith(QChar('[')) && line.endsWith(QChar(']'))) {
            const QString name = TrimBlanks(line.mid(1, line.size() - 2));
            current = &ini.SectionForWrite(name);
            continue;
        }
        // Pairs before the first header have no section and are dropped.
        if (!current)
            continue;
        // The first "=" splits the line, so "a=b=c" gives key a and value b=c.
        const qsizetype eq = line.indexOf(QChar('='));
        if (eq < 0)
            continue;
        const QString key = TrimBlanks(line.left(eq));
        if (key.isEmpty())
            continue;
        const QString value = TrimBlanks(line.mid(eq + 1));
        AddEntry(*current, key, value);
        QStringView rawLine = raw;
        // The CR of a CR LF line end is not part of the raw value.
        if (rawLine.endsWith(QChar('\r')))
            rawLine.chop(1);
        // Trimming takes only blanks from the ends, so the first "=" of the line is the same one.
        const QStringView rawValue = rawLine.mid(rawLine.indexOf(QChar('=')) + 1);
        // Raw text is stored only where it differs: "k= v " keeps " v " while the value is "v".
        // The index is that of the entry AddEntry just pushed.
        if (rawValue != value)
            current->rawText.insert(current->entries.size() - 1, rawValue.toString());
    }
    return ini;
}

IniFile IniFile::Load(const QString& path, bool* ok, QString* errorText)
{
    QByteArray bytes;
    const bool read = ReadFileBounded(path, bytes, errorText);
    if (ok)
        *ok = read;
    // A failed read gives an empty INI, which the caller can tell from an empty file only through
    // ok.
    return read ? FromText(DecodeText(bytes)) : IniFile();
}

// Sections of a few keys are searched in place; a hash per section would cost far more memory than
// the section's text when a file holds many small sections.
constexpr size_t kIndexedFrom = 16;

std::optional<size_t> IniFile::FindEntry(const Section& section, const QString& key)
{
    // Only sections of at least kIndexedFrom entries have an index; shorter ones are scanned, and
    // the first match wins.
    if (!section.firstEntry.isEmpty()) {
        const auto it = section.firstEntry.constFind(Folded(key));
        return it == section.firstEntry.cend() ? std::nullopt : std::optional<size_t>(*it);
    }
    for (size_t i = 0; i < section.entries.size(); ++i)
        if (section.entries[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

void IniFile::AddEntry(Section& section, const QString& key, const QString& value)
{
    section.entries.push_back({key, value});
    const size_t added = section.entries.size() - 1;
    if (section.entries.size() < kIndexedFrom)
        return;
    if (section.firstEntry.isEmpty()) {
        // When the section reaches 16 entries the index is built from all of them. Walking
        // backwards lets an earlier duplicate overwrite a later one's index.
        for (size_t i = section.entries.size(); i-- > 0;) // the first occurrence wins
            section.firstEntry.insert(Folded(section.entries[i].first), i);
        return;
    }
    const QString folded = Folded(key);
    // After that, a new key enters the index only when no earlier entry has it.
    if (!section.firstEntry.contains(folded))
        section.firstEntry.insert(folded, added);
}

void IniFile::RebuildIndex()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.emplace(Folded(m_sections[i].name), i);
}

const IniFile::Section* IniFile::FindSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(Folded(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

IniFile::Section& IniFile::SectionForWrite(const QString& name)
{
    const QString key = Folded(name);
    const auto it = m_sectionIndex.constFind(key);
    if (it != m_sectionIndex.cend())
        return m_sections[*it];
    // The section keeps its first spelling of the name, and later spellings map to it.
    m_sectionIndex.insert(key, m_sections.size());
    m_sections.push_back({name, {}, {}, {}});
    return m_sections.back();
}

const QString* IniFile::FindValue(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    const std::optional<size_t> at = FindEntry(*s, key);
    return at ? &s->entries[*at].second : nullptr;
}

const QString* IniFile::FindRawValue(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    const std::optional<size_t> at = FindEntry(*s, key);
    if (!at)
        return nullptr;
    const auto raw = s->rawText.constFind(*at);
    // Without stored raw text the raw value equals the trimmed one.
    return raw == s->rawText.cend() ? &s->entries[*at].second : &*raw;
}

bool IniFile::HasSection(const QString& section) const
{
    return FindSection(section) != nullptr;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

TIniPairs IniFile::Pairs(const QString& section) const
{
    TIniPairs pairs;
    const Section* s = FindSection(section);
    if (!s)
        return pairs;
    for (size_t i = 0; i < s->entries.size(); ++i)
        if (FindEntry(*s, s->entries[i].first) == i)
            pairs.append(s->entries[i]);
    return pairs;
}

bool IniFile::HasKey(const QString& section, const QString& key) const
{
    return FindValue(section, key) != nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const QString* v = FindValue(section, key);
    return v ? *v : def;
}

QString IniFile::ReadRawString(const QString& section, const QString& key, const QString& def) const
{
    const QString* v = FindRawValue(section, key);
    return v ? *v : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString* v = FindValue(section, key);
    int out = def;
    // A failed parse leaves out at the default: "x" gives def, and " 7 " gives 7.
    if (v)
        ParseInt(*v, out);
    return out;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // The default goes in as 1 or 0, so "2" reads true and "abc" gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::AddSection(const QString& section)
{
    SectionForWrite(section);
}

void IniFile::AppendEntry(const QString& section, const QString& key, const QString& value)
{
    AddEntry(SectionForWrite(section), key, value);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section& s = SectionForWrite(section);
    // Only the first occurrence is overwritten; later duplicates stay but are never read. Its raw
    // text is dropped so ReadRawString returns the new value.
    if (const std::optional<size_t> at = FindEntry(s, key)) {
        s.entries[*at].second = value;
        s.rawText.remove(*at);
    } else
        AddEntry(s, key, value);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section)
{
    const QString key = Folded(section);
    std::erase_if(m_sections, [&](const Section& s) { return Folded(s.name) == key; });
    // Section positions shift after an erase, so every index is recomputed.
    RebuildIndex();
}

QString IniFile::ToText() const
{
    QString text;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        // The extra CR LF before each later section makes the blank line between sections.
        if (i > 0)
            text += QStringLiteral("\r\n");
        const Section& s = m_sections[i];
        text += QChar('[') + OneLine(s.name) + QStringLiteral("]\r\n");
        for (const auto& e : s.entries)
            text += OneLine(e.first) + QChar('=') + OneLine(e.second) + QStringLiteral("\r\n");
    }
    return text;
}

bool IniFile::Save(const QString& path, bool withBom) const
{
    QByteArray bytes = withBom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += ToText().toUtf8();
    // The two-argument form drops the error text, so only success or failure is reported.
    return WriteFileReplacing(path, bytes);
}

bool IniFile::MergeInto(const QString& path) const
{
    bool read = false;
    IniFile merged = Load(path, &read);
    // A false read with the file present means it is unreadable, too large or not a regular file;
    // without the file it is simply new.
    if (!read && QFileInfo::exists(path))
        return false;
    for (const Section& s : m_sections) {
        Section& target = merged.SectionForWrite(s.name);
        // WriteString replaces the first occurrence of each key in place, so the file's key order
        // is kept and new keys go at the section's end.
        for (const auto& e : s.entries)
            merged.WriteString(target.name, e.first, e.second);
    }
    return merged.Save(path);
}
