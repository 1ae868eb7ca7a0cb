// Where a window opens: inside the part of the screen that windows may use.
#pragma once

#include <QRect>

/// The wanted geometry moved and shrunk so it lies inside the available geometry of the screen it is
/// mostly on (the primary screen when none); an empty available area leaves it as it is.
QRect FitIntoScreen(const QRect& wanted);
/// The same against a given available area.
QRect FitIntoArea(const QRect& wanted, const QRect& available);
