// Text shaping shared by every part of the program: trimming, padding, splitting, file-name cleaning.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

/// Upper-cases ASCII a-z only, then trims every leading/trailing character with a code <= 32.
QString UpperTrim(const QString& text);
/// Removes leading and trailing characters with a code <= 32 (blanks and control characters).
QString TrimBlanks(const QString& text);
/// Puts fill characters in front until the text has the length; longer texts stay as they are.
QString PadLeft(const QString& text, int length, QChar fill);
QString SurroundStr(const QString& text, QChar open, QChar close);
/// Removes the prefix (case-sensitive) once, then the suffix of what remains once.
QString StripPrefixSuffix(const QString& text, const QString& prefix, const QString& suffix);
/// Cuts at every separator; inner and leading empty parts are kept, a final empty part is not.
/// An empty text gives an empty list.
QStringList SplitStr(const QString& text, const QString& sep);
/// Replaces every occurrence; an empty old text leaves the text unchanged.
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText, bool ignoreCase);
/// Removes the last character once when it equals the given one.
QString RemoveTrailingChar(const QString& text, QChar c);
/// Position (from 1) of the last occurrence, 0 when absent.
int LastCharPos(const QString& text, QChar c);
/// Position (from 1) of the first character that is not 0-9; 0 when there is none.
int FirstNonDigitPos(const QString& text);
/// True for ASCII 0-9 only.
bool CharIsDigit(QChar c);
/// Optionally turns " into ' first, then replaces each of ? * : / \ < > | by the replacement.
QString ReplaceInvalidFileNameChars(const QString& text, const QString& replacement,
                                    bool quotesToApostrophes);
/// "1" or "0".
QString BoolToDigit(bool value);
