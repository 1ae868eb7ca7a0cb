// Where a secondary window first appears: over the middle of the window that owns it.
#pragma once

class QWidget;

/// The first time it is called with placed false: centres the window on its parent and sets placed;
/// afterwards the window stays where the user left it.
void CentreOnOwnerOnce(QWidget& window, bool& placed);
