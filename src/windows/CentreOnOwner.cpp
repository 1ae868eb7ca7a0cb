// Centring a secondary window on its owner.
#include "windows/CentreOnOwner.h"

#include <QRect>
#include <QWidget>

void CentreOnOwnerOnce(QWidget& window, bool& placed)
{
    if (placed || !window.parentWidget())
        return;
    placed = true;
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.parentWidget()->frameGeometry().center());
    window.move(frame.topLeft());
}
