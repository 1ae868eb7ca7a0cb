// Hints of every window shown for ten seconds.
#include "windows/HintDuration.h"

#include <QEvent>
#include <QWidget>

// Only a widget still at the default (negative) duration gets the ten seconds, so one given its
// own duration keeps it.
bool HintDuration::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(kHintMs);
    }
    return QObject::eventFilter(watched, event);
}
