// The program's fixed-width font for command lines and logs.
#pragma once

#include "params/Types.h"

#include <QFont>

/// The first installed of Fira Mono (9 pt), Consolas (10 pt) and Courier New (9 pt); an empty name
/// when none of them is installed.
TFontParams PickMonospaceFont();

/// The font for the chosen family; without one, the system's fixed-width font at 9 pt.
QFont MonospaceQFont(const TFontParams& params);
