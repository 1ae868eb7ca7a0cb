// A titled panel that folds to its caption bar: the settings area's panels and the metadata panel.
#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

/// Colours of a panel; an invalid colour takes the palette's. The header is a vertical gradient
/// from headerStart to headerEnd; while the pointer is over it the end is lightened by
/// hotLightenPercent (negative darkens). With no border colour no border is drawn.
struct CollapsiblePanelColors
{
    QColor background;
    QColor headerStart;
    QColor headerEnd;
    QColor border;
    QColor borderHot;
    int hotLightenPercent = 0;
    QColor headerText;
    QColor headerTextHot;
    QColor toggle;
    QColor toggleHot;
};

/// A caption bar with a fold triangle over a body. A click on the bar, or Space / Enter while the
/// bar has the focus, folds or unfolds the body; folded, the panel is only as high as the bar.
class CollapsiblePanel : public QWidget
{
    Q_OBJECT

  public:
    explicit CollapsiblePanel(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }

    /// The body's layout: the panel's controls go here.
    QVBoxLayout* bodyLayout() const { return m_bodyLayout; }
    QWidget* body() const { return m_body; }

    bool isExpanded() const { return m_expanded; }
    /// Folds or unfolds; expandedChanged is sent only on a change.
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

    void setColors(const CollapsiblePanelColors& colors);
    CollapsiblePanelColors colors() const { return m_colors; }

    /// Height of the caption bar.
    int headerHeight() const;
    /// The caption bar's rectangle, in the panel's coordinates.
    QRect headerRect() const;

  Q_SIGNALS:
    void expandedChanged(bool expanded);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void SetHot(bool hot);
    void PaintHeader(QPainter& p) const;
    QColor Resolved(const QColor& wanted, const QColor& fallback) const;

    QString m_title;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    bool m_expanded = true;
    bool m_hot = false;
    CollapsiblePanelColors m_colors;
};
