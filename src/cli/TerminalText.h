// Names and messages made safe for a terminal: its control characters shown, never obeyed.
#pragma once

#include <QString>
#include <cstdio>

/// The text with every control character written as a visible escape ("\x1b", "\n", "\t", "\r"),
/// and the marks that reorder text on screen as "\u202e": a file name cannot colour, move or clear
/// the terminal, or hide a part of itself. Other text is unchanged.
QString VisibleControls(const QString& text);

/// True when the stream is a terminal (a file or a pipe gets what the program has, unchanged).
bool IsTerminal(FILE* stream);
