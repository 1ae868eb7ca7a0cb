// Drawing of the footer row and the scroll bar it takes from the list.
#include "windows/FileListFooter.h"

#include "filelist/FileColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

// The scroll bar is a child of the footer, not of the view; SetShown(true) below turns the view's
// own horizontal bar off and this one mirrors it.
FileListFooter::FileListFooter(QTableView& view, QWidget* parent)
    : QWidget(parent), m_view(&view), m_scrollBar(new QScrollBar(Qt::Horizontal, this))
{
    // The object names let style sheets and findChild select the footer and its bar.
    setObjectName(QStringLiteral("ngFooter"));
    m_scrollBar->setObjectName(QStringLiteral("ngFooterScrollBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The layout holds only the scroll bar; the footer row above it is no widget but is painted in
    // paintEvent, into the top margin PlaceScrollBar reserves.
    layout->addWidget(m_scrollBar);
    // With a fixed vertical policy the height comes from the layout's size hint: one row of margin
    // plus the bar.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FollowView();
    // Takes the view's horizontal scrolling over from the start; if the footer has no parent
    // widget yet it is not made visible here.
    SetShown(true);
}

void FileListFooter::FollowView()
{
    QHeaderView* header = m_view->horizontalHeader();
    // Column resizes, moves and count changes only shift where totals are drawn, so a repaint
    // suffices; header geometry changes can also move the viewport's left edge, so the bar is
    // placed again.
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, [this] {
        PlaceScrollBar();
        update();
    });
    QScrollBar* own = m_view->horizontalScrollBar();
    // Range and steps follow the view's bar; values flow both ways, and the loop stops because a
    // scroll bar emits valueChanged only when the value actually changes.
    connect(own, &QScrollBar::rangeChanged, this, &FileListFooter::SyncScrollBar);
    connect(own, &QScrollBar::valueChanged, this, [this](int value) {
        m_scrollBar->setValue(value);
        update();
    });
    connect(m_scrollBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    // The vertical scroll bar comes and goes with the rows; the footer's bar stays left of it.
    m_view->verticalScrollBar()->installEventFilter(this);
    // Resizes and moves of the view itself change ViewportLeft and the viewport width.
    m_view->installEventFilter(this);
    // Copies the view's current range and value once, before any rangeChanged arrives.
    SyncScrollBar();
}

void FileListFooter::SetTexts(const TFooterTexts& texts)
{
    // Equal texts return early, so refreshing with unchanged totals causes no repaint.
    if (texts == m_texts)
        return;
    m_texts = texts;
    update();
}

void FileListFooter::SetShown(bool shown)
{
    m_shown = shown;
    // m_view is a QPointer and becomes null once the view is destroyed; every method that reads
    // the view tests it first.
    if (m_view)
        m_view->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Until a layout places it, the footer would float over its parent: it shows once it has one.
    if (parentWidget())
        setVisible(shown);
    PlaceScrollBar();
}

int FileListFooter::RowHeight() const
{
    // 22 pixels is used only after the view is gone.
    return m_view ? m_view->verticalHeader()->defaultSectionSize() : 22;
}

int FileListFooter::ViewportLeft() const
{
    if (!m_view)
        return 0;
    // The difference of both widgets' global x positions, whatever widgets lie between them; for
    // example a viewport at global x 140 and a footer at 100 give 40. It can be negative, which
    // PlaceScrollBar clamps to 0.
    return m_view->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
}

QRect FileListFooter::CellRect(int column) const
{
    if (!m_view)
        return {};
    const QHeaderView* header = m_view->horizontalHeader();
    // Out-of-range and hidden columns give an empty rectangle, which ForEachShownCell skips.
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // sectionViewportPosition already subtracts the horizontal scroll offset: a section at 200
    // scrolled by 50 gives 150, plus a ViewportLeft of 40 gives x 190.
    return {ViewportLeft() + header->sectionViewportPosition(column), 0, header->sectionSize(column),
            RowHeight()};
}

void FileListFooter::SyncScrollBar()
{
    if (!m_view)
        return;
    const QScrollBar* own = m_view->horizontalScrollBar();
    // Blocks the footer bar's signals, so setting its value here does not write back into the
    // view's bar through the valueChanged link.
    const QSignalBlocker block(m_scrollBar);
    m_scrollBar->setRange(own->minimum(), own->maximum());
    m_scrollBar->setPageStep(own->pageStep());
    m_scrollBar->setSingleStep(own->singleStep());
    m_scrollBar->setValue(own->value());
    // The bar shows only when there is something to scroll; a range of 0 to 0 hides it.
    m_scrollBar->setVisible(own->maximum() > own->minimum());
    PlaceScrollBar();
}

void FileListFooter::PlaceScrollBar()
{
    if (!m_view)
        return;
    const QScrollBar* vertical = m_view->verticalScrollBar();
    // A right margin as wide as the view's vertical bar makes this bar end where the view's
    // viewport ends.
    const int right = vertical->isVisible() ? vertical->width() : 0;
    const int left = std::max(0, ViewportLeft());
    // The top margin of one row height is the band paintEvent draws the totals in; the bar sits
    // below it.
    layout()->setContentsMargins(left, RowHeight(), right, 0);
    // Tells the parent layout the size hint may have changed with the margins.
    updateGeometry();
}

bool FileListFooter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Move:
        PlaceScrollBar();
        update();
        break;
    default:
        break;
    }
    // The filter only observes: every event goes on to the watched object unchanged.
    return QWidget::eventFilter(watched, event);
}

void FileListFooter::SetColors(const std::optional<Colors>& colors)
{
    m_colors = colors;
    update();
}

void FileListFooter::paintEvent(QPaintEvent*)
{
    if (!m_view)
        return;
    // With style colours the band is painted flat; otherwise the platform style draws it as header
    // sections.
    if (m_colors) {
        PaintStyled(*m_colors);
        return;
    }
    QPainter painter(this);
    const int left = ViewportLeft();
    const int viewportRight = left + m_view->viewport()->width();
    // Clipped to the band so the header drawing never covers the scroll bar below it.
    painter.setClipRect(QRect(0, 0, width(), RowHeight()));

    QStyleOptionHeader cell;
    cell.initFrom(this);
    cell.orientation = Qt::Horizontal;
    cell.position = QStyleOptionHeader::Middle;
    cell.state |= QStyle::State_Raised;
    // The band itself first: the boxes left and right of the columns look like the footer too.
    cell.rect = QRect(0, 0, width(), RowHeight());
    style()->drawControl(QStyle::CE_HeaderSection, &cell, &painter, this);

    // Cells are clipped to the viewport's horizontal span, so a column scrolled partly out is cut
    // where the list's viewport ends.
    painter.setClipRect(QRect(left, 0, std::max(0, viewportRight - left), RowHeight()));
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    ForEachShownCell([&](int column, const QRect& rect, const QString& text, Qt::Alignment align) {
        cell.rect = rect;
        cell.section = column;
        // The text is elided to the cell width less one margin on each side: an 80-pixel cell with
        // a margin of 4 leaves 72 pixels.
        cell.text = fontMetrics().elidedText(text, Qt::ElideRight, rect.width() - 2 * margin);
        cell.textAlignment = align | Qt::AlignVCenter;
        style()->drawControl(QStyle::CE_Header, &cell, &painter, this);
    });
}

void FileListFooter::PaintStyled(const Colors& colors)
{
    QPainter painter(this);
    const int left = ViewportLeft();
    const int viewportRight = left + m_view->viewport()->width();
    const QRect band(0, 0, width(), RowHeight());
    painter.fillRect(band, colors.background);
    painter.setPen(colors.border);
    // Shrunk by one pixel on the right and bottom so the one-pixel outline stays inside the band.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    painter.setClipRect(QRect(left, 0, std::max(0, viewportRight - left), RowHeight()));
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    ForEachShownCell([&](int, const QRect& rect, const QString& text, Qt::Alignment align) {
        painter.setPen(colors.splitter);
        // Each cell draws its splitter on its right edge, lining up with the column boundary
        // above.
        painter.drawLine(rect.topRight(), rect.bottomRight());
        const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
        painter.setPen(colors.text);
        painter.drawText(textRect, align | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    });
}

void FileListFooter::ForEachShownCell(
    const std::function<void(int column, const QRect& rect, const QString& text, Qt::Alignment align)>& paint)
    const
{
    const QHeaderView* header = m_view->horizontalHeader();
    const int left = ViewportLeft();
    const int viewportRight = left + m_view->viewport()->width();
    // Walks visual positions and maps each to its logical column, so after columns are moved the
    // totals are drawn in their on-screen order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const QRect rect = CellRect(column);
        // Cells wholly left or right of the viewport are skipped; partly visible ones are drawn
        // and clipped by the caller.
        if (rect.isEmpty() || rect.right() < left || rect.left() > viewportRight)
            continue;
        // A column at or beyond kFileColumnCount gets no text and is centred.
        const bool known = column < kFileColumnCount;
        const QString text = known ? FooterText(m_texts, static_cast<TFileColumn>(column)) : QString();
        const bool leftAligned =
            known && FileColumnDef(static_cast<TFileColumn>(column)).align == TColumnAlign::Left;
        paint(column, rect, text, leftAligned ? Qt::AlignLeft : Qt::AlignHCenter);
    }
}
