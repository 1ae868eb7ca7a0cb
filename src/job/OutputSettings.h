// The output panel as a value: where the files go and what happens when one exists already.
#pragma once

#include "params/Types.h"

#include <QString>

inline constexpr int kOutDirSameAsInput = 0;
inline constexpr int kOutDirDesktop = 1;
inline constexpr int kOutDirMusic = 2;
inline constexpr int kOutDirDocuments = 3;
inline constexpr int kOutDirCustom = 4;

struct OutputSettings
{
    int outDirMode = kOutDirSameAsInput;      // cbOutDirMode
    QString outDir;                           // cbOutDir text: the custom folder
    TOverwriteParams outputExists = opRename; // cbOutputExists
    /// Files found in an added folder go into the same sub-folders below the output folder.
    bool keepFolderTree = false; // chKeepFolderTree
    /// Not empty: the output's path below the output folder comes from the source's tags
    /// (NamePattern.h); it takes the place of the file's name and any kept folder tree.
    QString namePattern; // edNamePattern

    bool operator==(const OutputSettings&) const = default;
};
