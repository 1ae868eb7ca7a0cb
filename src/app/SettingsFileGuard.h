// What the settings file allows, decided once at start-up before anything reads it: a file no real
// settings file resembles is set aside, a file the user locked is never written.
#pragma once

#include <QString>
#include <QtGlobal>

/// The largest settings file that is read. Real ones hold about 1.5 kB; anything near this size is
/// not the program's own.
inline constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

struct TSettingsFileState
{
    bool writable = true; ///< false: the file is left as it is at exit, settings are not saved
    bool readable = true; ///< false: nothing may read the file (one past the bound that had to stay)
    QString message;      ///< to be said once to the user; empty when all is well
};

/// Checks the settings file before it is read. One past kMaxSettingsFileSize, or one that is not
/// INI text (random bytes, a binary), is renamed to "<name>.bad" (an older one replaced), so the
/// program starts on defaults and writes a new file at exit without losing the user's. A read-only
/// file, one that cannot be opened, or one that is not a regular file (a FIFO, a device, a folder)
/// stays untouched and is never written. A missing file is fine.
TSettingsFileState PrepareSettingsFile(const QString& iniName);

/// True for bytes an INI reader can take as settings: text in UTF-8 (or UTF-16 with its mark)
/// without NUL characters, holding at least one section when it holds anything but blanks.
bool LooksLikeSettingsText(const QByteArray& bytes);
