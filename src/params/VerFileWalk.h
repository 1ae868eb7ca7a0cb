// The folders a version-file search reads beside the program folder, and the version files in them.
#pragma once

#include <QString>
#include <QStringList>

/// What one folder of the walk holds, as full paths (folder + "/" + name), in the order the folder
/// lists them.
struct VerFolderEntries
{
    QStringList verFiles;   // entries ending in ".ver" (any case) that are not folders
    QStringList subFolders; // folders and links to folders, without links back up the tree
};

/// The ".ver" files of startDir and of its sub-folders down to depth levels below it. The folders
/// are taken in case-insensitive name order (a stable sort of the breadth-first order), each with its
/// files in the order the folder lists them. An empty startDir stands for the root folder.
QStringList ListVerFiles(const QString& startDir, int depth);

/// One folder of the walk; sub-folders only when withSubFolders. Names the system cannot give as
/// text are left out, as is everything of a folder that cannot be read. Lives in a file per system.
VerFolderEntries ReadVerFolder(const QString& folder, bool withSubFolders);

/// True when the link points at the folder it lies in or at one of that folder's parents: following
/// it would repeat the tree.
bool LinkLoopsBack(const QString& link, const QString& folder);
