// List files of folders (the output folder list "directories.ini" and exported ".dirlist" files).
#pragma once

#include "params/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

/// Comment the program's own folder list carries under its encoding line.
inline constexpr const char* kDirectoriesListComment = "\n;List of directories\n;";

/// Appends the entries of a list file: every section with a non-empty name and a non-empty Value
/// (one leading "[" and one trailing "]" removed, then NormalizeDir when normalize is set) gives
/// one entry; Active missing or not a number counts as 1. A missing file appends nothing.
void LoadListFile(const QString& fileName, QList<TListFileRec>& arr, bool normalize);

/// Writes the list as UTF-8 with a byte-order mark and CR LF line ends: optionally the line
/// ";Encoding: UTF-8", optionally ";" + comment (its line breaks kept), then per entry
/// "[Item_NN]", "Active=1|0", "Value=[path]" (a line break in the path becomes a blank) and an
/// empty line. The file is replaced only when the whole text was written, so a failure leaves the
/// old file as it was. False on failure.
bool SaveListFile(const QString& fileName, const QList<TListFileRec>& arr, bool encodingLine,
                  const QString& comment, bool normalize);

/// The text SaveListFile writes.
QString ListFileText(const QList<TListFileRec>& arr, bool encodingLine, const QString& comment,
                     bool normalize);

/// Appends an entry and returns its index.
int AddListItem(bool active, const QString& value, QList<TListFileRec>& arr);

/// Removes duplicate folders so the last occurrence of each survives with its own Active state.
/// Two entries are the same folder when their trimmed values with a trailing separator agree
/// (upper-cased when ignoreCase). Lists of more than 1000 entries are left as they are.
void RemoveDuplicateDirs(QList<TListFileRec>& arr, bool ignoreCase);

/// The values of the active entries in list order: the items of the output folder box.
QStringList LoadComboList(const QList<TListFileRec>& arr);
