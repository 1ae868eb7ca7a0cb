// File-system steps behind safe outputs: identity of files, exclusive creation, atomic replacement.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

/// A file as the file system knows it, whatever name or link leads to it.
struct TFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

/// The identity of an existing file (links followed); nothing when it cannot be read.
std::optional<TFileIdentity> FileIdentityOf(const QString& path);

enum class TCreateResult { Created, Exists, Failed };
/// Creates an empty file only when no entry of that name exists, in one step no other process can
/// come between. *error receives the system's reason on Failed.
TCreateResult CreateFileExclusive(const QString& path, QString* error = nullptr);

/// Moves `from` onto `to` in one step, replacing a file there; both lie in one folder.
bool ReplaceFileWith(const QString& from, const QString& to, QString* error = nullptr);

/// True while a process with this id exists (also one of another user).
bool ProcessExists(qint64 pid);
