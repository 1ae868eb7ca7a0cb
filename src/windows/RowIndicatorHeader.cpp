// Drawing of the row indicator column.
#include "windows/RowIndicatorHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// The indicator's fixed width in pixels, given by sizeHint as the header's width.
constexpr int kIndicatorWidth = 14;

} // namespace

RowIndicatorHeader::RowIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("ngIndicator"));
    // Fixed sections keep row heights from being dragged on the indicator, and without section
    // highlighting only the arrow marks a row.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    setHighlightSections(false);
}

void RowIndicatorHeader::SetCurrentRow(int row)
{
    // An unchanged row returns early, so repeated calls cost no repaint.
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    viewport()->update();
}

void RowIndicatorHeader::SetArrowColor(const QColor& color)
{
    m_arrow = color;
    viewport()->update();
}

QSize RowIndicatorHeader::sizeHint() const
{
    // Only the width counts for a vertical header; the rows give the height.
    return {kIndicatorWidth, QHeaderView::sizeHint().height()};
}

void RowIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader box;
    initStyleOption(&box);
    box.rect = rect;
    box.section = logicalIndex;
    // Without text the box shows no row number; State_Enabled draws every box as enabled.
    box.text.clear();
    box.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_HeaderSection, &box, painter, this);
    if (logicalIndex != m_currentRow)
        return;
    // A small right-pointing triangle in the middle of the box.
    const int h = std::min(rect.width(), rect.height()) / 2;
    const QPoint c = rect.center();
    const QPolygon arrow({QPoint(c.x() - h / 3, c.y() - h / 2), QPoint(c.x() - h / 3, c.y() + h / 2),
                          QPoint(c.x() + h / 3 + 1, c.y())});
    // Saved and restored so the brush and antialiasing do not carry into the next section's box.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // An invalid colour, the default until SetArrowColor, falls back to the palette's button text.
    painter->setBrush(m_arrow.isValid() ? m_arrow : palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}
