// When two path texts name the same file: letter case counts exactly where the file system counts it.
#pragma once

#include <QString>

/// True where the file system tells names apart by letter case (Linux: a.flv and A.flv are two files),
/// false where it does not (Windows).
bool FileSystemIsCaseSensitive();

/// The flag for QString comparisons of paths under the same rule.
Qt::CaseSensitivity PathCaseSensitivity();

/// The form under which two spellings of one path compare equal, for hash keys and sets: the path
/// itself where letter case counts, its full Unicode upper case where it does not.
QString PathCompareKey(const QString& path);

/// True when the two texts name the same path under the file system's letter-case rule (no folder
/// parts are resolved and no links followed).
bool SamePathText(const QString& a, const QString& b);
