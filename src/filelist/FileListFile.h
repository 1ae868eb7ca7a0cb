// List files (.lst): one full path per line, CR LF line ends, UTF-8 without a byte-order mark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Decodes list-file bytes: a UTF-8 or UTF-16 byte-order mark selects that encoding; without one
/// the text is UTF-8, and bytes that are not valid UTF-8 are read as Latin-1 (an older 8-bit list).
/// Lines are split at CR LF, LF or CR; the line after the last line end is kept when not empty.
QStringList DecodeFileListLines(const QByteArray& bytes);

/// The bytes of a list file: every name followed by CR LF. A name holding a line break would come
/// back as two names: it is left out, and added to *refused when given.
QByteArray EncodeFileList(const QStringList& names, QStringList* refused = nullptr);

/// The lines with every relative one taken relative to listDir (absolute and empty lines unchanged).
QStringList ListLinesRelativeTo(const QStringList& lines, const QString& listDir);

/// Reads the names of a list file, a relative line taken relative to the list file's own folder
/// (not the current one). False with errorText set when it cannot be read, is not a regular file
/// or is above the read bound.
bool ReadFileList(const QString& path, QStringList& lines, QString* errorText = nullptr);

/// Writes (replaces) a list file atomically; false with errorText set when it cannot be written,
/// in which case an existing file stays as it was.
bool WriteFileList(const QString& path, const QStringList& names, QString* errorText = nullptr,
                   QStringList* refused = nullptr);
