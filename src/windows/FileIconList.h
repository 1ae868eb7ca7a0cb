// The picture list behind the file-type icon cache: system icons of file types, by index.
#pragma once

#include "filelist/IFileIconSource.h"

#include <QIcon>
#include <QList>

/// Asks the icon theme (through the MIME type of the name) for a file type's icon; falls back to
/// the style's file icon so every accepted type gets a picture.
class FileIconList : public IFileIconSource
{
  public:
    int AppendFileTypeIcon(const QString& fileName) override;
    int AppendIcon(const QVariant& icon) override;

    /// The picture of an index; a null icon for -1 or an unknown index.
    QIcon Icon(int index) const;

  private:
    QList<QIcon> m_icons;
};
