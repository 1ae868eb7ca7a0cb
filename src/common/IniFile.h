// INI text as the program's settings, profile, version and language files use it.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using TIniPairs = QList<QPair<QString, QString>>;

/// Reader and writer of INI text: lines trimmed, ";" comments, names compared without letter case,
/// the first occurrence of a key wins, values taken to the end of the line (trimmed).
/// Values are never quoted or escaped, which is why QSettings is not used.
class IniFile
{
  public:
    IniFile() = default;

    /// Parses INI text; lines before the first section are ignored.
    static IniFile FromText(const QString& text);
    /// Reads a file (BOM: UTF-8 or UTF-16 LE/BE; without BOM: UTF-8). A missing or unreadable
    /// file, one that is not a regular file or one above the read bound gives an empty INI,
    /// *ok = false and the reason in *errorText.
    static IniFile Load(const QString& path, bool* ok = nullptr, QString* errorText = nullptr);
    /// Decodes file bytes by their BOM, UTF-8 when there is none.
    static QString DecodeText(const QByteArray& bytes);

    bool HasSection(const QString& section) const;
    QStringList Sections() const;
    /// The pairs of a section in file order, each key once (its first occurrence).
    TIniPairs Pairs(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    /// The value as the line has it after "=", blanks kept (for keys read as written); a value
    /// written since it was read is that value.
    QString ReadRawString(const QString& section, const QString& key, const QString& def = {}) const;
    /// Decimal integer with optional sign; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    /// Any non-zero integer is true; a value that is not a number gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    /// Adds the section when it is missing (an empty section still counts as present).
    void AddSection(const QString& section);
    /// Adds a pair as one more line of the section would: an earlier occurrence of the key stays
    /// the one read. For readers of INI-like tool output with rules of their own.
    void AppendEntry(const QString& section, const QString& key, const QString& value);

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

    /// The INI text with CR LF line ends, sections in their order, a blank line between sections.
    QString ToText() const;
    /// Writes UTF-8 (optionally with BOM) through a temporary file and a rename, so a failed
    /// write leaves the old file as it was. Returns false on any failure.
    bool Save(const QString& path, bool withBom = false) const;
    /// Reads the file when it exists, applies this INI's sections over it (other sections and keys
    /// of the file are kept) and saves the result. A file that exists but cannot be read is left
    /// alone (false), so its other sections are never lost.
    bool MergeInto(const QString& path) const;

  private:
    // Names are looked up through case-folded indexes, so reading a file is linear in its lines.
    struct Section
    {
        QString name;
        std::vector<QPair<QString, QString>> entries;
        QHash<QString, size_t> firstEntry; // folded key -> index of its first entry, for long sections
        QHash<size_t, QString> rawText;    // entry index -> its text untrimmed, where that differs
    };

    const Section* FindSection(const QString& name) const;
    Section& SectionForWrite(const QString& name);
    const QString* FindValue(const QString& section, const QString& key) const;
    const QString* FindRawValue(const QString& section, const QString& key) const;
    static std::optional<size_t> FindEntry(const Section& section, const QString& key);
    static void AddEntry(Section& section, const QString& key, const QString& value);
    void RebuildIndex();

    std::vector<Section> m_sections;
    QHash<QString, size_t> m_sectionIndex; // folded name -> index in m_sections
};
