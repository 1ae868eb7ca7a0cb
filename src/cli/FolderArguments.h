// Folders named on the command line: each becomes the media files in it, as "Add folder" finds them.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

struct ExpandedArguments
{
    QStringList args;     ///< the parameters, each folder replaced by its media files in search order
    QStringList problems; ///< one line per folder that gave no file: unreadable, or without media
};

/// Replaces every parameter naming a folder by the files of that folder and its sub-folders that
/// are on the media list; other parameters stay as they are, in their place. The search ends once
/// stop is set.
ExpandedArguments ExpandFolderArguments(const QStringList& args, const std::atomic_bool& stop);
