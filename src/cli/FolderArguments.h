// Folders named on the command line: each becomes the media files in it, as "Add folder" finds them.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

struct TFileRow;

struct ExpandedArguments
{
    QStringList args;     ///< the parameters, each folder replaced by its media files in search order
    QStringList problems; ///< one line per folder that gave no file: unreadable, or without media
    QHash<QString, QString> addedFrom; ///< absolute path of each file found -> the folder named
};

/// Replaces every parameter naming a folder by the files of that folder and its sub-folders that
/// are on the media list; other parameters stay as they are, in their place. The search ends once
/// stop is set.
ExpandedArguments ExpandFolderArguments(const QStringList& args, const std::atomic_bool& stop);

/// Gives the rows of files found in a named folder that folder as the one they were added from, so
/// the folder tree below it can be kept.
void NoteAddedFolders(QList<TFileRow>& rows, const ExpandedArguments& expanded);
