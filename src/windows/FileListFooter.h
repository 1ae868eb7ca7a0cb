// The file list's footer: the totals drawn under the columns they belong to, following the columns
// as they are resized, moved, hidden and scrolled, with the list's horizontal scroll bar below them.
#pragma once

#include "filelist/Footer.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollBar;
class QTableView;

class FileListFooter : public QWidget
{
    Q_OBJECT

  public:
    /// Follows the view's columns; place it right under the view in the same layout.
    explicit FileListFooter(QTableView& view, QWidget* parent = nullptr);

    /// A style's colours for the band; without them the footer looks like the list's header.
    struct Colors
    {
        QColor background;
        QColor splitter;
        QColor border;
        QColor text;
    };
    void SetColors(const std::optional<Colors>& colors);

    void SetTexts(const TFooterTexts& texts);
    const TFooterTexts& Texts() const { return m_texts; }

    /// Shown: the footer row under the rows, and the list's horizontal scroll bar taken below it.
    /// Hidden: the footer goes and the list gets its own scroll bar back.
    void SetShown(bool shown);
    bool Shown() const { return m_shown; }

    /// Where a column's total is drawn, in this widget's coordinates (empty for a hidden column).
    QRect CellRect(int column) const;
    /// The footer row's height: one row of the list.
    int RowHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FollowView();
    void PaintStyled(const Colors& colors);
    /// Calls paint for each column cell that shows in the viewport, in visual order, with its text
    /// and horizontal alignment.
    void ForEachShownCell(const std::function<void(int column, const QRect& rect, const QString& text,
                                                   Qt::Alignment align)>& paint) const;
    void PlaceScrollBar();
    void SyncScrollBar();
    /// Distance from this widget's left edge to the list's first column at scroll position 0.
    int ViewportLeft() const;

    QPointer<QTableView> m_view;
    QScrollBar* m_scrollBar;
    TFooterTexts m_texts;
    bool m_shown = true;
    std::optional<Colors> m_colors;
};
