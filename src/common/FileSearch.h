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
/// Entries whose names are not valid UTF-8 are skipped by Qt's listing (no QString leads back to
/// them); with undecodable given, each is appended to it as folder + "/" + the name with its odd
/// bytes written \xNN.
void SearchFiles(const QString& mask, const QString& startDir, QStringList& result, int depth,
                 const std::function<bool(int entryCount)>& onEntry = {}, QStringList* undecodable = nullptr);

/// The entries of a folder whose names are not valid UTF-8, as folder + "/" + the name with its odd
/// bytes written \xNN (empty where the system has no such names).
QStringList UndecodableEntries(const QString& folder);

/// Name bytes as text: every byte that is not part of a UTF-8 character is written \xNN.
QString ShownNameBytes(const QByteArray& raw);
