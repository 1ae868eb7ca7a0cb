// A tool's command as structured pieces: runs as an argument list, shows as the familiar string.
#include "job/CommandLine.h"

namespace {

bool IsBlank(QChar c)
{
    return c == QChar(' ') || c == QChar('\t') || c == QChar('\n') || c == QChar('\r');
}

// The C runtime's rules for one argument on a Windows command line: quotes inside become \",
// and backslashes are doubled only where they stand before a quote (the closing one included).
QString CrtQuote(const QString& value)
{
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (QChar c : value) {
        if (c == QChar('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QChar('"')) {
            out += QString(backslashes * 2 + 1, QChar('\\'));
            out += c;
        } else {
            out += QString(backslashes, QChar('\\'));
            out += c;
        }
        backslashes = 0;
    }
    out += QString(backslashes * 2, QChar('\\'));
    out += QChar('"');
    return out;
}

// cmd.exe reads a batch line before the program gets it: it expands %...% everywhere and acts on
// & | < > ^ ( ) outside the quotes it tracks itself. Following its quote state over the whole
// line keeps ordinary quoted paths as they look while nothing can escape.
QString CmdEscapeLine(const QString& line)
{
    static const QString kSpecial = QStringLiteral("&|<>^()");
    QString out;
    bool quoted = false;
    for (QChar c : line) {
        if (c == QChar('"')) {
            quoted = !quoted;
            out += c;
        } else if (c == QChar('%')) {
            out += QStringLiteral("%%");
        } else if (!quoted && kSpecial.contains(c)) {
            out += QChar('^');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsPosixSafeWordChar(QChar c)
{
    if (c.unicode() >= 0x80)
        return false;
    const char a = c.toLatin1();
    return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') ||
           QStringView(u"_-.,:=/+@%").contains(c);
}

QString PosixSingleQuote(const QString& value)
{
    QString inner = value;
    inner.replace(QChar('\''), QStringLiteral("'\\''"));
    return QChar('\'') + inner + QChar('\'');
}

QString PosixDoubleQuote(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        if (c == QChar('\\') || c == QChar('"') || c == QChar('$') || c == QChar('`'))
            out += QChar('\\');
        out += c;
    }
    out += QChar('"');
    return out;
}

QString PosixWord(const QString& word, TQuoting quoting)
{
    for (QChar c : word) {
        if (!IsPosixSafeWordChar(c))
            return QuoteArgument(word, quoting);
    }
    return word;
}

// Option text for a POSIX shell: blanks stay where they are, each word is checked on its own.
QString PosixOptionText(const QString& text, TQuoting quoting)
{
    QString out;
    QString word;
    for (QChar c : text) {
        if (IsBlank(c)) {
            out += PosixWord(word, quoting);
            word.clear();
            out += c;
        } else {
            word += c;
        }
    }
    out += PosixWord(word, quoting);
    return out;
}

} // namespace

QString QuoteArgument(const QString& value, TQuoting quoting)
{
    switch (quoting) {
    case TQuoting::Plain:
        return QChar('"') + value + QChar('"');
    case TQuoting::Cmd:
        return CmdEscapeLine(CrtQuote(value));
    case TQuoting::PosixSingle:
        return PosixSingleQuote(value);
    case TQuoting::PosixDouble:
        return PosixDoubleQuote(value);
    }
    return value;
}

QString QuoteOptionText(const QString& text, TQuoting quoting)
{
    switch (quoting) {
    case TQuoting::Plain:
        return text;
    case TQuoting::Cmd:
        return CmdEscapeLine(text);
    case TQuoting::PosixSingle:
    case TQuoting::PosixDouble:
        return PosixOptionText(text, quoting);
    }
    return text;
}

TQuoting NativeDisplayQuoting()
{
#ifdef Q_OS_WIN
    return TQuoting::Cmd;
#else
    return TQuoting::PosixDouble;
#endif
}

CommandLine& CommandLine::AddOptions(const QString& text)
{
    m_items.append({Kind::Options, text});
    return *this;
}

CommandLine& CommandLine::AddPath(const QString& path)
{
    m_items.append({Kind::Path, path});
    return *this;
}

CommandLine& CommandLine::AddValue(const QString& value)
{
    m_items.append({Kind::Value, value});
    return *this;
}

CommandLine& CommandLine::Append(const CommandLine& other)
{
    m_items.append(other.m_items);
    return *this;
}

QStringList CommandLine::Arguments() const
{
    QStringList args;
    for (const Item& item : m_items) {
        if (item.kind != Kind::Options) {
            args.append(item.text);
            continue;
        }
        QString word;
        for (QChar c : item.text) {
            if (!IsBlank(c)) {
                word += c;
            } else if (!word.isEmpty()) {
                args.append(word);
                word.clear();
            }
        }
        if (!word.isEmpty())
            args.append(word);
    }
    return args;
}

QString CommandLine::Render(TQuoting quoting) const
{
    if (quoting == TQuoting::Cmd) {
        // cmd's quote state runs across the whole line, so the line is escaped as one.
        QString line;
        for (const Item& item : m_items)
            line += item.kind == Kind::Options ? item.text : CrtQuote(item.text);
        return CmdEscapeLine(line);
    }
    QString out;
    for (const Item& item : m_items) {
        out += item.kind == Kind::Options ? QuoteOptionText(item.text, quoting)
                                          : QuoteArgument(item.text, quoting);
    }
    return out;
}

bool CommandLine::RemoveFirstOption(const QString& text)
{
    for (Item& item : m_items) {
        if (item.kind != Kind::Options)
            continue;
        const qsizetype pos = item.text.indexOf(text);
        if (pos >= 0) {
            item.text.remove(pos, text.size());
            return true;
        }
    }
    return false;
}

void CommandLine::CollapseTripleBlanks()
{
    for (Item& item : m_items) {
        if (item.kind == Kind::Options)
            item.text.replace(QStringLiteral("   "), QStringLiteral(" "));
    }
}

bool CommandLine::ReplacePath(const QString& oldPath, const QString& newPath)
{
    for (Item& item : m_items) {
        if (item.kind == Kind::Path && item.text == oldPath) {
            item.text = newPath;
            return true;
        }
    }
    return false;
}

bool CommandLine::HasLineBreakInValues() const
{
    for (const Item& item : m_items) {
        if (item.kind != Kind::Options &&
            (item.text.contains(QChar('\n')) || item.text.contains(QChar('\r'))))
            return true;
    }
    return false;
}
