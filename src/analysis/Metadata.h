// Reading, copying, writing and removing the audio tags of source and output files.
#pragma once

#include "analysis/TagRec.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

/// Tag value that keeps the file's own value of that tag in WriteFileTags.
inline constexpr const char* kTagCopyMarker = "<@COPY>";

/// Clears `tags`, then fills it from every tag kind found in the file (the best kind first).
/// False when the file is missing, damaged or of a kind without tags; `tags` stays empty then.
bool ReadFileTags(const QString& file, TTagRec& tags);

/// Saves every tag of `src` that the kind can hold into `dst` as tags of that kind (replacing the
/// destination's tags of that kind). False when a file is missing, damaged or read-only.
/// When a write went wrong (a full disk), `writeError` gets the system's reason; the file may then be
/// damaged, so callers that must not lose it work on a copy.
bool CopyFileTags(const QString& src, const QString& dst, TTagType tagType, QString* writeError = nullptr);

/// Sets the ten fields of `tags` in the file's tags of the given kind; other frames, items and
/// pictures stay. A field that is exactly "<@COPY>" keeps the file's own value; an empty field
/// removes that tag. False when the file is missing, damaged or read-only (writeError as above).
bool WriteFileTags(const QString& file, const TTagRec& tags, TTagType tagType, QString* writeError = nullptr);

/// Removes the tags of that kind; `ttAutomatic` removes every kind the file has. Kinds the format
/// cannot hold are left alone (true). False when the file is missing, damaged or read-only.
/// Afterwards an empty "<name>.tmp" beside an existing file is deleted.
/// Tag values by TagLib property name ("REPLAYGAIN_TRACK_GAIN"), in writing order.
using TTagValues = QList<QPair<QString, QString>>;
/// Sets these keys in the file's tags of the kinds a write of tagType makes; an empty value removes
/// its key. Every other key stays. A key a kind cannot hold (ID3v1) is left out of that kind.
bool WriteFileValues(const QString& file, const TTagValues& values, TTagType tagType,
                     QString* writeError = nullptr);
bool RemoveFileTags(const QString& file, TTagType tagType, QString* writeError = nullptr);
/// The value of one key as the file's tags show it (every kind merged, the best kind first); empty
/// when the file has no such key.
QString ReadFileValue(const QString& file, const QString& key);

/// What a picture file holds, when it is a JPEG or PNG picture: its bytes and MIME type.
struct CoverPicture
{
    QByteArray data;
    QString mimeType; // "image/jpeg" or "image/png"
};

/// Reads a picture file meant as the front cover; an empty picture with `error` set when the file
/// cannot be read or is not a JPEG or PNG picture (judged by its content, not its name).
CoverPicture ReadCoverPicture(const QString& file, QString* error);

/// Makes the picture the front cover, and the only picture, of the file's tags of that kind (writeError
/// as above).
bool WriteFileCover(const QString& file, const CoverPicture& cover, TTagType tagType,
                    QString* writeError = nullptr);

/// Makes the picture the only front cover of the file's tags of that kind; pictures of other types
/// stay (writeError as above).
bool WriteFileFrontCover(const QString& file, const CoverPicture& cover, TTagType tagType,
                         QString* writeError = nullptr);

/// The kind CopyFileTags/WriteFileTags really write for the request: a kind that the container
/// cannot store properly (APEv2 or ID3 inside MP4, ID3 inside FLAC/Ogg, ...) becomes the
/// container's own kind. `ttNone` when the file cannot be opened.
TTagType StoredTagType(const QString& file, TTagType tagType);
