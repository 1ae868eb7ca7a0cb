// INI text reading and writing shared by settings, profiles, version files and language files.
#include "common/IniFile.h"

#include "common/FileReplace.h"
#include "common/Strings.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

} // namespace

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
    const QStringList lines = text.split(QChar('\n'));
    for (const QString& raw : lines) {
        // Blanks are codes up to 32: a value may end in a no-break or ideographic space.
        const QString line = TrimBlanks(raw);
        if (line.isEmpty() || line.startsWith(QChar(';')))
            continue;
        if (line.startsWith(QChar('[')) && line.endsWith(QChar(']'))) {
            const QString name = TrimBlanks(line.mid(1, line.size() - 2));
            current = &ini.SectionForWrite(name);
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QChar('='));
        if (eq < 0)
            continue;
        const QString key = TrimBlanks(line.left(eq));
        if (key.isEmpty())
            continue;
        current->entries.push_back({key, TrimBlanks(line.mid(eq + 1))});
    }
    return ini;
}

IniFile IniFile::Load(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return FromText(DecodeText(f.readAll()));
}

const IniFile::Section* IniFile::FindSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section& IniFile::SectionForWrite(const QString& name)
{
    for (Section& s : m_sections)
        if (SameName(s.name, name))
            return s;
    m_sections.push_back({name, {}});
    return m_sections.back();
}

const QString* IniFile::FindValue(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const auto& e : s->entries)
        if (SameName(e.first, key))
            return &e.second;
    return nullptr;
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
    for (const auto& e : s->entries) {
        const bool seen = std::any_of(pairs.cbegin(), pairs.cend(),
                                      [&](const auto& p) { return SameName(p.first, e.first); });
        if (!seen)
            pairs.append(e);
    }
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

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString* v = FindValue(section, key);
    int out = def;
    if (v)
        ParseInt(*v, out);
    return out;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section& s = SectionForWrite(section);
    for (auto& e : s.entries) {
        if (SameName(e.first, key)) {
            e.second = value;
            return;
        }
    }
    s.entries.push_back({key, value});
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
    std::erase_if(m_sections, [&](const Section& s) { return SameName(s.name, section); });
}

QString IniFile::ToText() const
{
    QString text;
    for (size_t i = 0; i < m_sections.size(); ++i) {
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
    return WriteFileReplacing(path, bytes);
}

bool IniFile::MergeInto(const QString& path) const
{
    IniFile merged = Load(path);
    for (const Section& s : m_sections) {
        Section& target = merged.SectionForWrite(s.name);
        for (const auto& e : s.entries)
            merged.WriteString(target.name, e.first, e.second);
    }
    return merged.Save(path);
}
