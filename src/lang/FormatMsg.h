// Expansion of a language text for display: escapes and up to two placeholders.
#pragma once

#include <QString>

/// Expands a stored language text: every "\n" (backslash, n) becomes CR LF, every "\t" a tab, then
/// the first "%s" takes s1 and the first "%s" of that result takes s2. Escapes inside the arguments
/// are not expanded, a "%s" inside s1 is itself taken by s2, and a third "%s" stays as it is.
/// Callers pass an empty text for an argument they do not need.
QString FormatMsg(const QString& text, const QString& s1 = {}, const QString& s2 = {});
