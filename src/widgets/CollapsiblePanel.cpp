// A titled panel that folds to its caption bar.
#include "widgets/CollapsiblePanel.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Space above and below the caption text, and also the triangle's left inset and the text's right
// inset; a 16-pixel font line gives a bar 16 + 2 * 5 = 26 pixels high.
constexpr int kHeaderPadding = 5;
// Side of the square the fold triangle is drawn in; the caption text starts 2 * 5 + 9 + 4 = 23
// pixels from the left.
constexpr int kToggleSize = 9;

} // namespace

CollapsiblePanel::CollapsiblePanel(QWidget* parent) : QWidget(parent)
{
    // Tab reaches the panel but a click does not take the focus; once it has the focus,
    // keyPressEvent folds on Space or Enter.
    setFocusPolicy(Qt::TabFocus);
    // Move events arrive with no button held, which lets mouseMoveEvent light the bar while the
    // pointer hovers.
    setMouseTracking(true);
    // Maximum: the panel never grows past its size hint, so once the body is hidden the parent
    // layout shrinks it to the bar.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* outer = new QVBoxLayout(this);
    // The caption bar is painted, not a child widget: the top margin keeps the body below it and
    // the 1-pixel sides keep it inside the border paintEvent draws. It is set again wherever the
    // bar's height or the fold can change (setExpanded, changeEvent).
    outer->setContentsMargins(1, headerHeight(), 1, 1);
    outer->setSpacing(0);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    outer->addWidget(m_body);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(6, 6, 6, 6);
}

void CollapsiblePanel::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    update(headerRect());
}

void CollapsiblePanel::setExpanded(bool expanded)
{
    // Returns early when nothing changes, so expandedChanged never fires for a call that folds
    // nothing.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    // Folded, the bottom margin goes to 0, so with the body hidden the layout asks for exactly
    // headerHeight.
    layout()->setContentsMargins(1, headerHeight(), 1, expanded ? 1 : 0);
    // Tells the parent layout the size hint changed, so it hands out or takes back the body's
    // room.
    updateGeometry();
    update();
    Q_EMIT expandedChanged(expanded);
}

void CollapsiblePanel::setColors(const CollapsiblePanelColors& colors)
{
    m_colors = colors;
    update();
}

int CollapsiblePanel::headerHeight() const
{
    return fontMetrics().height() + 2 * kHeaderPadding;
}

QRect CollapsiblePanel::headerRect() const
{
    return QRect(0, 0, width(), headerHeight());
}

QColor CollapsiblePanel::Resolved(const QColor& wanted, const QColor& fallback) const
{
    return wanted.isValid() ? wanted : fallback;
}

void CollapsiblePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), Resolved(m_colors.background, pal.color(QPalette::Window)));
    PaintHeader(p);
    // While hot, borderHot wins if valid, else border; with only borderHot set, the border shows
    // only while the pointer is over the bar.
    const QColor border = Resolved(m_hot ? m_colors.borderHot : m_colors.border, m_colors.border);
    if (border.isValid()) {
        p.setPen(border);
        p.setBrush(Qt::NoBrush);
        // Shrunk by one so the right and bottom edges of the 1-pixel frame fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CollapsiblePanel::PaintHeader(QPainter& p) const
{
    const QPalette& pal = palette();
    const QRect header = headerRect();
    const QColor start = Resolved(m_colors.headerStart, pal.color(QPalette::Light));
    QColor end = Resolved(m_colors.headerEnd, pal.color(QPalette::Button));
    // The factor is in percent: hotLightenPercent 20 gives lighter(120), and -20 gives
    // darker(120).
    if (m_hot)
        end = m_colors.hotLightenPercent >= 0 ? end.lighter(100 + m_colors.hotLightenPercent)
                                              : end.darker(100 - m_colors.hotLightenPercent);
    QLinearGradient gradient(header.topLeft(), header.bottomLeft());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    p.fillRect(header, gradient);
    // With no border colour, a Mid line still separates the bar from the body.
    if (!m_colors.border.isValid()) {
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(header.bottomLeft(), header.bottomRight());
    }

    // The fold triangle points down while the body shows and right while it is folded.
    const QColor toggle = Resolved(m_hot ? m_colors.toggleHot : m_colors.toggle,
                                   Resolved(m_colors.toggle, pal.color(QPalette::ButtonText)));
    // Centre of the triangle: x = 5 + 4.5 + 2 = 11.5, and y half a pixel below the bar's middle.
    const QPointF c(kHeaderPadding + kToggleSize / 2.0 + 2, header.center().y() + 0.5);
    const qreal h = kToggleSize / 2.0;
    QPainterPath triangle;
    if (m_expanded) {
        triangle.moveTo(c.x() - h, c.y() - h / 2);
        triangle.lineTo(c.x() + h, c.y() - h / 2);
        triangle.lineTo(c.x(), c.y() + h / 2 + 1);
    } else {
        triangle.moveTo(c.x() - h / 2, c.y() - h);
        triangle.lineTo(c.x() + h / 2 + 1, c.y());
        triangle.lineTo(c.x() - h / 2, c.y() + h);
    }
    triangle.closeSubpath();
    // Saved and restored so antialiasing applies to the triangle only, not to the text and focus
    // frame drawn after it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(triangle, toggle);
    p.restore();

    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Resolved(m_hot ? m_colors.headerTextHot : m_colors.headerText,
                      Resolved(m_colors.headerText, pal.color(QPalette::ButtonText))));
    const QRect textRect = header.adjusted(2 * kHeaderPadding + kToggleSize + 4, 0, -kHeaderPadding, 0);
    // Elided with the bold font's metrics, since the caption is drawn in bold and not in the
    // widget font.
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(bold).elidedText(m_title, Qt::ElideRight, textRect.width()));
    // The bar has no child to show the keyboard focus, so a dotted frame inside it does.
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(header.adjusted(1, 1, -2, -2));
    }
}

void CollapsiblePanel::mousePressEvent(QMouseEvent* event)
{
    // Only a left click on the bar folds; clicks in the body go on to QWidget.
    if (event->button() == Qt::LeftButton && headerRect().contains(event->position().toPoint())) {
        toggle();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CollapsiblePanel::mouseMoveEvent(QMouseEvent* event)
{
    SetHot(headerRect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CollapsiblePanel::leaveEvent(QEvent* event)
{
    SetHot(false);
    QWidget::leaveEvent(event);
}

void CollapsiblePanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggle();
        // Returns without calling the base handler, so the key stays accepted and does not reach
        // the parent.
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CollapsiblePanel::changeEvent(QEvent* event)
{
    // A new font changes the caption bar's height, and with it where the body starts.
    if (event->type() == QEvent::FontChange)
        layout()->setContentsMargins(1, headerHeight(), 1, m_expanded ? 1 : 0);
    QWidget::changeEvent(event);
}

void CollapsiblePanel::SetHot(bool hot)
{
    if (hot == m_hot)
        return;
    m_hot = hot;
    // The hand marks the bar as clickable; mouseMoveEvent turns it back to the arrow over the
    // body.
    setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update(headerRect());
}
