// Output names built from the source's tags: "%albumartist%/%album%/%track% %title%".
#pragma once

#include <QString>

/// Fields of the name pattern: %artist% %albumartist% %album% %track% %disc% %title% %year% %genre%
/// %filename%; "/" makes a folder.
inline constexpr const char* kNamePatternFields[] = {"artist", "albumartist", "album", "track",   "disc",
                                                     "title",  "year",        "genre", "filename"};
/// What a missing tag gives (the album artist takes the artist first, the title the file's name).
inline constexpr const char* kNameUnknown = "Unknown";

/// The tags a name pattern reads, as text.
struct TNameTags
{
    QString artist;
    QString albumArtist;
    QString album;
    QString title;
    QString year;
    QString genre;
    QString track;      ///< "3" or "3/12"
    QString trackTotal; ///< "12"
    QString disc;       ///< "1" or "1/2"
};

/// The file's tags (nothing for a file TagLib cannot read).
TNameTags ReadNameTags(const QString& file);

/// An empty pattern, one with an unknown %field%, or one that cannot give a name: the reason.
QString NamePatternProblem(const QString& pattern);

/// The output's path below its folder, without the extension, from the pattern: each part made safe
/// for the file system (SafeNamePart), so the result never leaves the folder. inputFile gives
/// %filename% and the fallback title. extBytes: room the file name keeps for its extension.
QString NamePatternPath(const QString& pattern, const TNameTags& tags, const QString& inputFile,
                        int extBytes);

/// One folder or file name from outside text: characters the program refuses in names replaced by
/// "_", control characters by blanks, blanks and dots trimmed at the end, a leading dot (hidden
/// files, "." and "..") and the reserved device names (CON, NUL, COM1...) given a "_", cut to
/// maxBytes of UTF-8 on a character boundary. Never empty.
QString SafeNamePart(const QString& text, int maxBytes);
