// Recursive file search by wildcard mask: folders sorted, files of one folder reported together.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

/// True when the name matches the mask (* any run, ? one character, case-insensitive;
/// "*.*" matches every name, also one without a dot).
bool MatchesMask(const QString& name, const QString& mask);

/// Appends to result (not cleared) the full paths of files matching the mask in the start folder and
/// its subfolders down to depth levels below it (0 = the start folder alone). Folders are visited
/// in case-insensitive name order. onEntry is called for every entry read while listing the
/// subfolders of one folder, with the running count in that folder; returning false stops that
/// listing. Unreadable folders are skipped.
void SearchFiles(const QString& mask, const QString& startDir, QStringList& result, int depth,
                 const std::function<bool(int entryCount)>& onEntry = {});
