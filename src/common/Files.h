// File and folder services: paths, deletion, sizes, CRC-32, program, temporary and user folders.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

/// Removes one trailing "." and then one trailing separator ("/dir/." -> "/dir", "/" -> "").
QString NormalizeDir(const QString& path);
bool DirExists(const QString& path);
/// Deletes a file, also a read-only one; true when it no longer exists.
bool DelFile(const QString& path);
/// Size in bytes; 0 for a path that is not an existing file, -1 when the size cannot be read.
qint64 GetFileSizeInt(const QString& path);
/// Upper bound on the text files the program reads whole (settings, profiles, language files, folder
/// and file lists). The largest real ones are file lists of some thousand paths, a few megabytes;
/// the bound is far above that and still keeps a wrongly chosen disk image or device from filling
/// memory.
inline constexpr qint64 kMaxReadFileSize = 64LL * 1024 * 1024;

/// Reads a whole file when it is a regular file of at most maxBytes. Devices (/dev/zero), FIFOs,
/// sockets and folders are refused without blocking, so a FIFO in place of a settings file cannot
/// hang the program. False with errorText (path and reason) set on any failure.
bool ReadFileBounded(const QString& path, QByteArray& bytes, QString* errorText = nullptr,
                     qint64 maxBytes = kMaxReadFileSize);

/// CRC-32 (zlib, ISO-HDLC) of the whole file read in 102400-byte blocks; 0 for an empty file.
/// Throws std::runtime_error with the path and reason when the file cannot be opened or read.
quint32 GetFileCrc32(const QString& path);
/// Folder of the running executable, without a trailing separator.
QString GetAppDir();
/// The system's temporary folder; the default when the system reports none.
QString GetTempDir(const QString& def);

enum class TSpecialFolder { Desktop, Music, Documents };
/// Per-user folder from QStandardPaths; the default when it cannot be determined.
QString GetSpecialFolderPath(TSpecialFolder folder, const QString& def);
QString GetDesktopDir();

/// All edges included: left <= x <= left + width and top <= y <= top + height, the rectangle's
/// right/bottom edges read as the coordinates just past its last pixel (edge coordinates).
bool PointInRect(const QPoint& point, const QRect& rect);
