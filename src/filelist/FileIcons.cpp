// File-type icon cache.
#include "filelist/FileIcons.h"

#include "filelist/IFileIconSource.h"

#include <QFileInfo>

TFileIcons::TFileIcons(IFileIconSource* source) : m_source(source) {}

QString TFileIcons::ExtKey(const QString& fName)
{
    // Only the name part is searched, so a dot in a folder name ("/a.b/c") gives no key.
    const QString name = QFileInfo(fName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // The key keeps its dot: "/a/b.flv" gives ".FLV". A name such as ".bashrc" gives ".BASHRC".
    return name.mid(dot).toUpper().trimmed();
}

int TFileIcons::GetFileIconIndex(const QString& fName)
{
    const QString key = ExtKey(fName);
    const auto it = m_iconList.constFind(key);
    if (it != m_iconList.constEnd())
        return it.value();
    // -1 is stored before the request is made. A key whose request fails therefore stays cached
    // and is never asked for again.
    m_iconList.insert(key, -1);
    if (!m_source)
        return -1;
    const int index = m_source->AppendFileTypeIcon(fName);
    if (index >= 0)
        m_iconList.insert(key, index);
    // Reads the key back from the cache: the new index, or the -1 stored above.
    return m_iconList.value(key);
}

int TFileIcons::AddIcon(const QString& ext, const QVariant& icon)
{
    if (!icon.isValid() || icon.isNull())
        return -1;
    QString key = ext.toUpper().trimmed();
    if (!key.startsWith(QLatin1Char('.')))
        key.prepend(QLatin1Char('.'));
    const auto it = m_iconList.constFind(key);
    if (it != m_iconList.constEnd())
        return it.value();
    // Without a source the key caches -1, the same as a failed request.
    const int index = m_source ? m_source->AppendIcon(icon) : -1;
    m_iconList.insert(key, index);
    return index;
}

int TFileIcons::ChapterIconIndex() const
{
    return m_iconList.value(QString::fromLatin1(kChapterKey), -1);
}
