// File-type pictures of the list, from the desktop's icon theme.
#include "windows/FileIconList.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

int FileIconList::AppendFileTypeIcon(const QString& fileName)
{
    // MatchExtension looks only at the name's suffix and never opens the file, so a name that does
    // not exist still gets a type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // Falls back in order: the type's own theme icon, then its generic family icon, then the
    // style's plain file icon.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    m_icons.append(icon);
    // The new icon's index is the last position, e.g. 0 for the first one appended.
    return static_cast<int>(m_icons.size()) - 1;
}

int FileIconList::AppendIcon(const QVariant& icon)
{
    const QIcon value = icon.value<QIcon>();
    // A variant holding no icon adds nothing and gives -1, which Icon maps to a null icon.
    if (value.isNull())
        return -1;
    m_icons.append(value);
    return static_cast<int>(m_icons.size()) - 1;
}

QIcon FileIconList::Icon(int index) const
{
    if (index < 0 || index >= m_icons.size())
        return {};
    return m_icons[index];
}
