// A tool's command as structured pieces: runs as an argument list, shows as the familiar string.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// How quoted pieces (paths and other free values) are written when the command is shown as text.
enum class TQuoting {
    Plain,       ///< "value" as it stands: the display string of the encoder arguments
    Cmd,         ///< for a Windows batch file: C runtime escapes, ^ outside quotes, % doubled
    PosixSingle, ///< 'value' with ' written as '\'' : a POSIX shell script
    PosixDouble, ///< "value" with \ " $ ` escaped: the command-line view on POSIX systems
};

/// The pieces of one command line. Option pieces hold fixed option text (split on blanks into
/// arguments; their spacing is kept for display), path and value pieces hold exactly one argument
/// each, whatever characters it contains. The runner gets Arguments(); every shown or saved form
/// is rendered from the same pieces, so a file name can never turn into more arguments or code.
class CommandLine
{
  public:
    enum class Kind { Options, Path, Value };
    struct Item
    {
        Kind kind = Kind::Options;
        QString text;
        bool operator==(const Item&) const = default;
    };

    CommandLine& AddOptions(const QString& text);
    CommandLine& AddPath(const QString& path);
    /// One argument that is not a file path but may hold blanks or quotes (a window title).
    CommandLine& AddValue(const QString& value);
    CommandLine& Append(const CommandLine& other);

    /// The arguments the tool receives: option text split on white space, paths and values whole.
    QStringList Arguments() const;
    /// The command as text: option text verbatim, paths and values quoted as the style says.
    QString Render(TQuoting quoting = TQuoting::Plain) const;

    /// Deletes the first occurrence of the text from the option pieces only (never from a path).
    /// True when found.
    bool RemoveFirstOption(const QString& text);
    /// Replaces every run of three blanks in the option pieces by one blank.
    void CollapseTripleBlanks();
    /// Replaces the first path piece equal to oldPath by newPath; true when one was found.
    bool ReplacePath(const QString& oldPath, const QString& newPath);
    /// True when a path or value piece holds a CR or LF: such a command cannot be a batch-file line.
    bool HasLineBreakInValues() const;

    const QList<Item>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }
    bool operator==(const CommandLine&) const = default;

  private:
    QList<Item> m_items;
};

/// One argument quoted for the given style (Plain gives "value" unchanged inside).
QString QuoteArgument(const QString& value, TQuoting quoting);
/// Option text for the given style: blanks kept, any word that the shell would read specially is
/// escaped (fixed option text never has one, so it normally comes back unchanged).
QString QuoteOptionText(const QString& text, TQuoting quoting);
/// The style of the command-line view on this platform (Cmd on Windows, PosixDouble elsewhere).
TQuoting NativeDisplayQuoting();
