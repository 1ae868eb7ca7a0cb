// Replacing a small file in one piece, so a full disk or a crash never leaves half of it behind.
#pragma once

#include <QByteArray>
#include <QString>

/// Writes the bytes to a temporary file beside the target and renames it over the target only
/// when every byte was written. On any failure the target stays as it was and false is returned.
bool WriteFileReplacing(const QString& path, const QByteArray& bytes);
/// As above; on failure the error text says why (the system's message) when error is given.
bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error);
