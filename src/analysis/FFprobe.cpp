// ffprobe's INI report of a media file as ordered key/value lists of format, streams and chapters.
#include "analysis/FFprobe.h"

#include "common/IniFile.h"
#include "common/Strings.h"
#include "process/ConRun.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// ffprobe numbers streams and chapters from 0; more than this many are not read.
constexpr int kMaxIndex = 200;

// Adds nothing when the section is missing. Pairs are appended rather than replacing, so a list
// that is filled again must be cleared first; TFFFormat::ParseIniString does this through
// ClearAll.
void AppendPairs(const IniFile& ini, const QString& section, TFFPairList& out)
{
    if (ini.HasSection(section))
        out += ini.Pairs(section);
}

QString PairsText(const TFFPairList& pairs, const QString& indent)
{
    QString text;
    for (const auto& pair : pairs)
        text += indent + pair.first + QLatin1Char('=') + pair.second + kCrLf;
    return text;
}

/// A header line at indentation S, then the pairs at S + S; nothing for an empty list.
QString BlockText(const QString& header, const TFFPairList& pairs, const QString& S)
{
    if (pairs.isEmpty())
        return {};
    return S + header + kCrLf + PairsText(pairs, S + S);
}

// Writes the title with the item count, then numbers each item from 1 at indentation Sep and
// writes its AsText at Sep + Sep, with a blank line after each item. With Sep "  ", a stream's
// block headers get four blanks and its pairs get eight.
template <typename Items>
QString ListText(const QString& title, const QString& itemName, const Items& items, const QString& Sep)
{
    QString text =
        title + QStringLiteral(" (") + QString::number(items.size()) + QStringLiteral(") ") + kCrLf;
    int number = 0;
    for (const auto& item : items) {
        ++number;
        text += Sep + itemName + QLatin1Char(' ') + QString::number(number) + kCrLf;
        text += item.AsText(Sep + Sep);
        text += kCrLf;
    }
    return text;
}

// The caller has already trimmed the line. The name must be non-empty, so "[]" fails the size
// check, and a bracketed line with a blank or "=" inside is not a section.
bool IsSectionLine(const QString& line)
{
    if (line.size() < 3 || !line.startsWith(u'[') || !line.endsWith(u']'))
        return false;
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        const QChar c = line.at(i);
        const bool nameChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                              (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
        if (!nameChar)
            return false;
    }
    return true;
}

// A backslash skips the character after it, so "a\=b=c" splits at index 4, not 2. Returns -1 when
// every "=" is escaped or none is present.
qsizetype UnescapedEquals(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

// An empty name counts as no file, before QFileInfo is asked.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// A backslash always pairs with the very next character, so an escaped backslash followed by "n"
// gives a backslash and "n", not a line break. A lone backslash at the end is kept.
QString UnescapeFFprobeIni(const QString& text)
{
    QString out;
    // An escape pair yields at most two characters, so the output never outgrows the input and
    // this reservation is enough.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        // The pre-increment consumes the escaped character so the loop does not read it again.
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case u':':
        case u'\'':
        case u'"':
        case u'?':
        case u'\\':
            out += next;
            break;
        // "\n" and "\r" each become a full CRLF, so an escaped "\r\n" in a value becomes two line
        // breaks.
        case u'n':
        case u'r':
            out += kCrLf;
            break;
        // An unknown escape keeps both characters, e.g. "\=" stays "\=".
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

IniFile ReadFFprobeIni(const QString& text)
{
    IniFile ini;
    QString section;
    bool inSection = false;
    for (const QStringView raw : QStringView(text).tokenize(u'\n')) {
        const QString line = TrimBlanks(raw.toString());
        if (IsSectionLine(line)) {
            // Strips the brackets: "[streams.stream.0]" gives the section "streams.stream.0".
            // Pairs that follow go to this section until the next header.
            section = line.mid(1, line.size() - 2);
            ini.AddSection(section);
            inSection = true;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        // The split happens on the escaped text, so an escaped "=" stays inside the key or value
        // after unescaping.
        const qsizetype eq = UnescapedEquals(line);
        if (eq < 0)
            continue;
        // Keys are trimmed after unescaping, and a pair whose key ends up empty is dropped.
        const QString key = TrimBlanks(UnescapeFFprobeIni(line.left(eq)));
        if (!key.isEmpty())
            ini.AppendEntry(section, key, TrimBlanks(UnescapeFFprobeIni(line.mid(eq + 1))));
    }
    return ini;
}

void TFFFormat::ParseIniString(const QString& iniText)
{
    // Replaces the whole part. TFFStreams and TFFChapters only append, so calling their
    // ParseIniString twice without ClearAll duplicates items.
    ClearAll();
    const IniFile ini = ReadFFprobeIni(iniText);
    AppendPairs(ini, QStringLiteral("format"), FormatInfo);
    AppendPairs(ini, QStringLiteral("format.tags"), FormatTags);
}

QString TFFFormat::AsText(const QString& Sep) const
{
    QString text = QStringLiteral("FORMAT") + kCrLf;
    text += BlockText(QStringLiteral("FORMAT INFO"), FormatInfo, Sep);
    text += BlockText(QStringLiteral("FORMAT TAGS"), FormatTags, Sep);
    return text;
}

void TFFFormat::ClearAll()
{
    FormatInfo.clear();
    FormatTags.clear();
}

QString TFFStream::AsText(const QString& Sep) const
{
    return BlockText(QStringLiteral("STREAM INFO"), StreamInfo, Sep) +
           BlockText(QStringLiteral("STREAM DISPOSITION"), StreamDisposition, Sep) +
           BlockText(QStringLiteral("STREAM TAGS"), StreamTags, Sep);
}

void TFFStreams::ParseIniString(const QString& iniText)
{
    const IniFile ini = ReadFFprobeIni(iniText);
    // Stops at the first missing index: with sections 0 and 2 only stream 0 is kept. At most
    // kMaxIndex + 1 = 201 streams are read.
    for (int n = 0; n <= kMaxIndex; ++n) {
        const QString section = QStringLiteral("streams.stream.") + QString::number(n);
        if (!ini.HasSection(section))
            break;
        TFFStream stream;
        AppendPairs(ini, section, stream.StreamInfo);
        AppendPairs(ini, section + QStringLiteral(".disposition"), stream.StreamDisposition);
        AppendPairs(ini, section + QStringLiteral(".tags"), stream.StreamTags);
        Items.push_back(std::move(stream));
    }
}

QString TFFStreams::AsText(const QString& Sep) const
{
    return ListText(QStringLiteral("STREAMS"), QStringLiteral("STREAM"), Items, Sep);
}

QString TFFChapter::AsText(const QString& Sep) const
{
    return BlockText(QStringLiteral("CHAPTER INFO"), ChapterInfo, Sep) +
           BlockText(QStringLiteral("CHAPTER TAGS"), ChapterTags, Sep);
}

void TFFChapters::ParseIniString(const QString& iniText)
{
    const IniFile ini = ReadFFprobeIni(iniText);
    for (int n = 0; n <= kMaxIndex; ++n) {
        const QString section = QStringLiteral("chapters.chapter.") + QString::number(n);
        if (!ini.HasSection(section))
            break;
        TFFChapter chapter;
        AppendPairs(ini, section, chapter.ChapterInfo);
        AppendPairs(ini, section + QStringLiteral(".tags"), chapter.ChapterTags);
        Items.push_back(std::move(chapter));
    }
}

QString TFFChapters::AsText(const QString& Sep) const
{
    return ListText(QStringLiteral("CHAPTERS"), QStringLiteral("CHAPTER"), Items, Sep);
}

// For "-show_streams" the arguments are "-hide_banner -show_streams -print_format ini -i" and the
// absolute path.
QStringList TFFProbe::QueryArgs(const QString& showOption, const QString& FileName)
{
    // An absolute path keeps a name such as "a:b.flv" from being read as a protocol.
    return {QStringLiteral("-hide_banner"), showOption,           QStringLiteral("-print_format"),
            QStringLiteral("ini"),          QStringLiteral("-i"), QFileInfo(FileName).absoluteFilePath()};
}

bool TFFProbe::ReadFile(ConRun& runner, const QString& FFProbeExe, const QString& FileName)
{
    // Cleared before the existence checks, so a failed call leaves an empty model that still
    // carries the requested file name.
    ClearAll();
    m_fileName = FileName;
    if (!IsFile(FileName) || !IsFile(FFProbeExe))
        return false;

    // Each enabled part runs the tool once more. Output lines are joined with CRLF, which
    // ReadFFprobeIni splits again at "\n".
    const auto query = [&](const QString& showOption) {
        QStringList lines;
        runner.RunConsoleApp(FFProbeExe, QueryArgs(showOption, FileName), &lines);
        return lines.join(kCrLf);
    };
    // The flags are read at call time; a disabled part stays empty after ClearAll.
    if (ReadFormatInfo)
        m_format.ParseIniString(query(QStringLiteral("-show_format")));
    if (ReadStreamsInfo)
        m_streams.ParseIniString(query(QStringLiteral("-show_streams")));
    if (ReadChapters)
        m_chapters.ParseIniString(query(QStringLiteral("-show_chapters")));
    return true;
}

QString TFFProbe::AsText(const QString& Sep) const
{
    QString text = m_format.AsText(Sep) + kCrLf + m_streams.AsText(Sep);
    // Format and streams are always written, even when empty; chapters only when there is at least
    // one.
    if (!m_chapters.Items.empty())
        text += kCrLf + m_chapters.AsText(Sep);
    return text;
}

void TFFProbe::ClearAll()
{
    m_format.ClearAll();
    m_streams.ClearAll();
    m_chapters.ClearAll();
    m_fileName.clear();
}
