// Drawing of the file list's cells.
#include "windows/FileListDelegate.h"

#include "filelist/RowStatus.h"

#include "analysis/FileRow.h"
#include "common/Colors.h"
#include "common/StyleColors.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "params/Types.h"
#include "windows/FileIconList.h"
#include "windows/StyleLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QTableView>

namespace {

bool IsNumberColumn(int column)
{
    using C = TFileColumn;
    switch (static_cast<C>(column)) {
    case C::colNo:
    case C::colActive:
    case C::colSize:
    case C::colDuration:
    case C::colAudioBitrate:
    case C::colAudioStreamSize:
        return true;
    default:
        return false;
    }
}

/// A result colour chosen for white cells, lightened until it reads on a dark one.
QColor ReadableResult(const QColor& color, const QColor& background)
{
    return ToQColor(ReadableTextColor(FromQColor(color), FromQColor(background)));
}

} // namespace

// No style colours are set at first, so paint hands every cell to the base delegate until
// SetColors supplies a style's colours.
FileListDelegate::FileListDelegate(const FileIconList& icons, const TAppParams& params, QObject* parent)
    : QStyledItemDelegate(parent), m_icons(icons), m_params(params)
{
}

QColor FileListDelegate::OutcomeColor(int outcome) const
{
    // The free function of the same name, reached through the global scope, maps the outcome and
    // the parameters to an optional colour; an empty result becomes an invalid QColor, which every
    // caller tests with isValid before using it.
    const std::optional<TColor> color = ::OutcomeColor(static_cast<TRowOutcome>(outcome), m_params);
    return color ? ToQColor(*color) : QColor();
}

void FileListDelegate::SetColors(const std::optional<FileGridColors>& colors)
{
    // Only stored here: cells take the new colours at their next paint, so the owner must repaint
    // the viewport, as SetStyleColors does.
    m_colors = colors;
}

void FileListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills text, font, check state and alignment from the model first; the roles read
    // below only adjust what it set.
    QStyledItemDelegate::initStyleOption(option, index);
    const auto column = static_cast<TFileColumn>(index.column());
    if (index.data(FileListModel::kBoldRole).toBool())
        option->font.setBold(true);
    // Only the icon column gets a picture; the model gives an index into the icon list rather than
    // an icon, and AlignCenter centres it in the cell.
    if (column == TFileColumn::colIcon) {
        option->icon = m_icons.Icon(index.data(FileListModel::kIconIndexRole).toInt());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
    }
    if (index.data(FileListModel::kChapterRowRole).toBool())
        option->font.setItalic(true);

    // The check state lives in the colActive column of the same row, so every cell of a row reads
    // it there.
    const QModelIndex active = index.siblingAtColumn(static_cast<int>(TFileColumn::colActive));
    const bool checked = active.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // An unchecked row takes the application's disabled text colour and returns before the outcome
    // lookup, so no outcome colour ever shows on an unchecked row.
    if (!checked) {
        option->palette.setColor(QPalette::Text,
                                 QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return;
    }
    // In the platform look this is the row's text colour; under a style's colours paint replaces
    // Text again with the colour CellColors picks.
    const QColor color = OutcomeColor(index.data(FileListModel::kOutcomeRole).toInt());
    if (color.isValid())
        option->palette.setColor(QPalette::Text, color);
}

std::pair<QColor, QColor> FileListDelegate::CellColors(const QModelIndex& index, bool selected, bool focused,
                                                       int sortColumn) const
{
    // Without a style's colours both colours are invalid; paint does not call this in that case.
    if (!m_colors)
        return {};
    const FileGridColors& c = *m_colors;
    // Selection is tested first, so a selected row ignores the unchecked and outcome colours.
    if (selected)
        return focused ? std::pair{c.selection, c.selectedFont}
                       : std::pair{c.selectionUnfocused, c.selectedFontUnfocused};
    const QModelIndex active = index.siblingAtColumn(static_cast<int>(TFileColumn::colActive));
    if (active.data(Qt::CheckStateRole).toInt() != Qt::Checked)
        return {c.unchecked, c.uncheckedFont};
    // Sort shading wins over number-column shading: a size column that is also the sort column
    // gets sortShading.
    const QColor back = index.column() == sortColumn     ? c.sortShading
                        : IsNumberColumn(index.column()) ? c.numberColumns
                                                         : c.cell;
    const QColor outcome = OutcomeColor(index.data(FileListModel::kOutcomeRole).toInt());
    // The outcome colour is checked against the background chosen just above; with no outcome
    // colour the style's plain font colour is used.
    return {back, outcome.isValid() ? ReadableResult(outcome, back) : c.font};
}

void FileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (!m_colors) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The option arrives const; the copy takes the role-driven font, icon and colours from
    // initStyleOption before the colours below override them.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const auto* view = qobject_cast<const QTableView*>(opt.widget);
    // -1 matches no column, so no cell gets sortShading when the header shows no arrow or the
    // widget is not a table view.
    const int sortColumn = view && view->horizontalHeader()->isSortIndicatorShown()
                               ? view->horizontalHeader()->sortIndicatorSection()
                               : -1;
    // Without a table view, focus is judged by whether the window is active.
    const bool focused = view ? view->hasFocus() : (opt.state & QStyle::State_Active);
    const auto [back, text] = CellColors(index, opt.state & QStyle::State_Selected, focused, sortColumn);
    painter->fillRect(opt.rect, back);
    // The cell is filled here; the style draws only the text and the picture, in our colour.
    opt.state &= ~QStyle::State_Selected;
    // The cleared brush keeps the style from painting its own background over the rectangle filled
    // above.
    opt.backgroundBrush = Qt::NoBrush;
    // All three roles get the same colour, so whichever role the style uses for plain or selected
    // text, the cell's text comes out in it.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::HighlightedText})
        opt.palette.setColor(role, text);
    // The chapter picture is black: on a dark cell it is drawn in the text's colour, like the toolbar's.
    if (!opt.icon.isNull() && index.data(FileListModel::kChapterRowRole).toBool() &&
        RelativeLuminance(FromQColor(back)) < 0.2)
        opt.icon = TintedChapterIcon(opt.icon, text);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style of the cell's widget is used when there is one, so a style sheet on the list still
    // applies to text and picture.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QIcon FileListDelegate::TintedChapterIcon(const QIcon& icon, const QColor& color) const
{
    // Tints again only when the icon's cache key or the colour differs from the last call; one
    // result is kept, so rows sharing icon and colour reuse it, and the mutable members let this
    // const method update it.
    if (icon.cacheKey() != m_chapterIconKey || color != m_chapterTint) {
        m_chapterIconKey = icon.cacheKey();
        m_chapterTint = color;
        m_tintedChapterIcon = TintedIcon(icon, color);
    }
    return m_tintedChapterIcon;
}
