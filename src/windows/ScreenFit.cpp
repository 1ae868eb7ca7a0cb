// Keeping a stored window geometry on the screen it opens on.
#include "windows/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

QRect FitIntoArea(const QRect& wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    const int left = std::clamp(wanted.left(), available.left(), available.right() - width + 1);
    const int top = std::clamp(wanted.top(), available.top(), available.bottom() - height + 1);
    return {left, top, width, height};
}

QRect FitIntoScreen(const QRect& wanted)
{
    // A geometry stored on a larger or a removed screen would open partly out of reach.
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FitIntoArea(wanted, screen->availableGeometry()) : wanted;
}
