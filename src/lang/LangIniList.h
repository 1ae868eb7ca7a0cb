// The language files of the language folder, as the options window lists them.
#pragma once

#include <QList>
#include <QString>

/// One language file.
struct TLangIniListItem
{
    QString FileName;           ///< full path
    QString DisplayName;        ///< the value that qualified the file (its English name)
    QString LangName_InEnglish; ///< [INFO] LangName_InEnglish
    QString LangName_Native;    ///< [INFO] LangName_Native, may be empty
};

/// Ordered list of language files.
class TLangIniList
{
  public:
    QString SectionWithDisplayName = QStringLiteral("INFO");
    QString DisplayNameID = QStringLiteral("LangName_InEnglish");

    /// Appends the files "*.<ext>" of the folder itself (a leading "." of ext is dropped), in the
    /// order the file system lists them, that have a non-empty DisplayNameID value. A missing
    /// folder adds nothing.
    void AddIniFilesFromDir(const QString& dir, const QString& ext);

    /// First item whose native name equals the given one, both trimmed and upper-cased; null if none.
    const TLangIniListItem* GetItemByNativeName(const QString& nativeName) const;
    /// First item whose file name without folder equals the given one, both trimmed and
    /// upper-cased; null if none.
    const TLangIniListItem* GetItemByShortFileName(const QString& shortFileName) const;

    const TLangIniListItem& GetItem(int index) const { return m_items.at(index); }
    int Count() const { return int(m_items.size()); }
    const QList<TLangIniListItem>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }

  private:
    QList<TLangIniListItem> m_items;
};
