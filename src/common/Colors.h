// Colour values ($00BBGGRR) and their arithmetic for the visual styles and profile colours.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

/// Red in bits 0-7, green 8-15, blue 16-23; a value with bits 24-31 set names a system colour.
using TColor = quint32;

TColor MakeColor(int r, int g, int b);
TColor GrayColor(int level);
int GetRValue(TColor c);
int GetGValue(TColor c);
int GetBValue(TColor c);

/// Resolves a system colour (bits 24-31 set, low byte = Windows COLOR_* index) to RGB; plain
/// colours are returned as they are. Without a resolver the Windows default palette is used.
TColor ColorToRGB(TColor c);
/// Lets the window layer map system colours to its own palette (empty function = built-in table).
void SetSystemColorResolver(std::function<TColor(int index)> resolver);

/// Adds the deltas to the components whose delta is not 0, each clamped to 0-255.
TColor ColorShift(TColor c, int dr, int dg, int db);
TColor ColorShift(TColor c, int d);
/// Each component c +/- percent * c / 100 (integer), clamped.
TColor ColorChangePercent(TColor c, int percent, bool lighter);
/// Each component c + round((255 - c) * percent / 100), halves to even, clamped.
TColor ColorLighten(TColor c, int percent);
/// "$BBGGRR", "0x...", "#RGB", "#RRGGBB", "r, g, b", "(r,g,b)"; false leaves out untouched.
bool TryStrToColor(const QString& text, TColor& out);
