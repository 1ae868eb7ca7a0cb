// A label that opens an address when it is clicked.
#include "widgets/LinkLabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Used wherever the matching LinkLabelColors entry is invalid.
const QColor kDefaultLink(0, 0, 238);
const QColor kDefaultVisited(85, 26, 139);

QColor Or(const QColor& wanted, const QColor& fallback)
{
    return wanted.isValid() ? wanted : fallback;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The text is shown as it is and is never read as rich text.
    setTextFormat(Qt::PlainText);
    // The opener's result decides, in Activate, whether the link becomes visited.
    m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // Colours the text before the first paint.
    ApplyLook();
}

// Delegates first, so the cursor, focus and opener are set before the text and address.
LinkLabel::LinkLabel(const QString& text, const QUrl& url, QWidget* parent) : LinkLabel(parent)
{
    setText(text);
    setUrl(url);
}

void LinkLabel::setUrl(const QUrl& url)
{
    m_url = url;
    // A file address shows as a local path in the tooltip rather than as a file URL.
    setToolTip(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

void LinkLabel::setVisited(bool visited)
{
    m_visited = visited;
    ApplyLook();
}

void LinkLabel::setColors(const LinkLabelColors& colors)
{
    m_colors = colors;
    ApplyLook();
}

void LinkLabel::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

QColor LinkLabel::currentColor() const
{
    if (!isEnabled()) {
        // Our own palette holds the link colour: the grey of a disabled text comes from around us.
        const QPalette around = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
        return Or(m_colors.disabled, around.color(QPalette::Disabled, QPalette::WindowText));
    }
    // Hover falls back to the resting colour of the same state, so with no visitedHot only the
    // underline shows the pointer.
    if (m_visited)
        return m_hot ? Or(m_colors.visitedHot, Or(m_colors.visited, kDefaultVisited))
                     : Or(m_colors.visited, kDefaultVisited);
    return m_hot ? Or(m_colors.hot, Or(m_colors.normal, kDefaultLink)) : Or(m_colors.normal, kDefaultLink);
}

void LinkLabel::ApplyLook()
{
    // A label that takes the focus draws through a text control, which reads Text, not WindowText.
    QPalette pal = palette();
    const QColor color = currentColor();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    // setPalette sends a palette change, which changeEvent does not handle, so ApplyLook does not
    // run again from here.
    setPalette(pal);
    QFont f = font();
    // Underlined only while hot and enabled.
    f.setUnderline(m_hot && isEnabled());
    setFont(f);
}

void LinkLabel::Activate()
{
    if (!isEnabled())
        return;
    // Sent even with no address, and before the opener runs.
    Q_EMIT activated(m_url);
    if (m_url.isEmpty())
        return;
    // Marked visited only when the opener reports success; an empty opener opens nothing.
    if (m_opener && m_opener(m_url))
        setVisited(true);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the label activates, so pressing and then dragging off cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Activate();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Activate();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    ApplyLook();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    m_hot = false;
    ApplyLook();
    QLabel::leaveEvent(event);
}

void LinkLabel::changeEvent(QEvent* event)
{
    // Enabling changes the colour and underline; a new parent changes the palette the disabled
    // grey is read from.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange)
        ApplyLook();
    QLabel::changeEvent(event);
}
