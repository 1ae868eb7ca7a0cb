// The profile list's entries, drawn by the program.
#include "windows/ProfileEntryDelegate.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kPadding = 4;
// How much lighter the top and darker the bottom of an entry's gradient is, in percent.
constexpr int kGradientLighter = 112;
constexpr int kGradientDarker = 108;

QFont EntryFont(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QFont font = option.font;
    font.setBold(index.data(kProfileBoldRole).toBool());
    return font;
}

} // namespace

void ProfileEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QRect r = option.rect;
    const QColor bg = index.data(kProfileBgRole).value<QColor>();
    QColor font = index.data(kProfileFontRole).value<QColor>();
    painter->save();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, bg.lighter(kGradientLighter));
    gradient.setColorAt(1, bg.darker(kGradientDarker));
    painter->fillRect(r, gradient);
    if (option.state & QStyle::State_Selected) {
        QColor highlight = option.palette.highlight().color();
        highlight.setAlpha(150);
        painter->fillRect(r, highlight);
        font = option.palette.highlightedText().color();
    }
    // The opened list shows a thin darker line under each entry.
    painter->setPen(bg.darker(150));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(font);
    painter->setFont(EntryFont(option, index));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = r.adjusted(kPadding, 1, -kPadding, -1);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs,
                      text);
    painter->restore();
}

QSize ProfileEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(EntryFont(option, index));
    // The list's own width: a name wraps only where the opened list is too narrow for it.
    const int available = option.widget ? option.widget->width() : option.rect.width();
    const int width = std::max(available, 200) - 2 * kPadding;
    const QRect text = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::TextExpandTabs,
                                            index.data(Qt::DisplayRole).toString());
    return {text.width() + 2 * kPadding, std::max(text.height(), metrics.height()) + 2 * kPadding};
}
