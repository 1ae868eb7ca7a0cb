// The volume track bar of the Audio panel: a percentage from 1 to 300 drawn as a filled track.
#pragma once

#include <QAbstractSlider>
#include <QColor>

/// Colours of the bar; an invalid colour takes the palette's.
struct VolumeBarColors
{
    QColor progress; ///< the track up to the thumb
    QColor track;
    QColor trackBorder;
    QColor thumb;
    QColor thumbBorder;
    QColor thumbHot;
    QColor thumbHotBorder;
    QColor ticks;
    QColor signs; ///< the "-" and "+" at the two ends
    /// Solid fills the track with one colour; Gradient shades it from the track colour to progress.
    enum class Fill { Solid, Gradient } fill = Fill::Solid;
};

/// A horizontal slider over percent, 1 to 300 in steps of 1 (page 10), 100 by default. Ticks mark
/// every 50 %, a longer one 100 % (the unchanged volume). The arrow keys, Page Up/Down, Home/End,
/// the wheel, a click or a drag move it; a double click or Delete returns to 100 %.
class VolumeBar : public QAbstractSlider
{
    Q_OBJECT

  public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 300;
    static constexpr int kDefault = 100;

    explicit VolumeBar(QWidget* parent = nullptr);

    void setColors(const VolumeBarColors& colors);
    VolumeBarColors colors() const { return m_colors; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The value at a point of the widget (used for clicks and drags).
    int valueAt(int x) const;
    /// Where the thumb's centre stands for a value.
    int positionOf(int value) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRect TrackRect() const;
    QRect ThumbRect() const;
    QColor Resolved(const QColor& wanted, const QColor& fallback) const;

    VolumeBarColors m_colors;
    bool m_dragging = false;
    bool m_hot = false;
};
