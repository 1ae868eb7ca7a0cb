// Cache of file-type icons: one system request per extension and run.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class IFileIconSource;

/// Maps an upper-case extension with its dot (".FLV") to an image index of the grid's icon list.
/// Use on the thread that owns the icon source.
class TFileIcons
{
  public:
    /// Key of the chapter-row picture.
    static constexpr const char* kChapterKey = ".CHAPTER";

    /// source is not owned and may be null (then every new key caches -1).
    explicit TFileIcons(IFileIconSource* source);

    /// The image index of the file's type; a key seen before answers from the cache, also a cached
    /// -1 (a failed request is not repeated).
    int GetFileIconIndex(const QString& fName);
    /// Stores a given picture under an extension (a "." is put in front when missing); the key's
    /// index, or -1 when no picture is given.
    int AddIcon(const QString& ext, const QVariant& icon);
    /// The chapter icon's index, -1 until it was added under kChapterKey.
    int ChapterIconIndex() const;

    /// ".FLV" for "/a/b.flv"; empty for a name without extension.
    static QString ExtKey(const QString& fName);

  private:
    IFileIconSource* m_source;
    QHash<QString, int> m_iconList;
};
