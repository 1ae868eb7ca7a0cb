// The file list's row indicator: a narrow column left of the rows that marks the current row.
#pragma once

#include <QHeaderView>

/// A vertical header without numbers: an arrow on the current row, plain boxes elsewhere.
class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT

  public:
    explicit RowIndicatorHeader(QWidget* parent = nullptr);

    /// The row that carries the arrow (-1: none).
    void SetCurrentRow(int row);
    int CurrentRow() const { return m_currentRow; }
    /// The arrow's colour (invalid: the palette's button text).
    void SetArrowColor(const QColor& color);

    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    int m_currentRow = -1;
    QColor m_arrow;
};
