// The window side's picture list behind the file-type icon cache.
#pragma once

#include <QString>
#include <QVariant>

/// Implemented by the desktop program over its image list (and by tests). Pictures travel as
/// QVariant so core never sees a GUI type.
class IFileIconSource
{
  public:
    virtual ~IFileIconSource() = default;
    /// Asks the system for the small icon of the file's type and appends it to the image list.
    /// Returns its index, or -1 when no icon could be obtained.
    virtual int AppendFileTypeIcon(const QString& fileName) = 0;
    /// Appends a given picture; its index, or -1 when the picture is empty or cannot be added.
    virtual int AppendIcon(const QVariant& icon) = 0;
};
