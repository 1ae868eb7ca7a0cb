// The volume track bar: a filled track with ticks, end signs and a thumb.
#include "widgets/VolumeBar.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kThumbHeight = 14;
constexpr int kThumbWidth = 8;
constexpr int kTrackHeight = 6;
constexpr int kSignWidth = 10; // room for "-" and "+" at the ends
// Ticks fall at 50, 100, ..., 300; 0 is below kMinimum and is skipped.
constexpr int kTickStep = 50;
constexpr int kTickHeight = 3;

} // namespace

VolumeBar::VolumeBar(QWidget* parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setRange(kMinimum, kMaximum);
    setSingleStep(1);
    setPageStep(10);
    setValue(kDefault);
    // Tab or a click gives it the focus, so the arrow, page and Home/End keys reach
    // QAbstractSlider.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VolumeBar::setColors(const VolumeBarColors& colors)
{
    m_colors = colors;
    update();
}

QSize VolumeBar::sizeHint() const
{
    return {200, kThumbHeight + 2 * kTickHeight + 6};
}

QSize VolumeBar::minimumSizeHint() const
{
    return {2 * kSignWidth + 60, kThumbHeight + 2 * kTickHeight + 6};
}

QRect VolumeBar::TrackRect() const
{
    // The track is inset by the sign room plus half a thumb, so the thumb at either end stays
    // clear of the signs: a 200-pixel bar has its track start at x 14, 172 pixels wide.
    const int left = kSignWidth + kThumbWidth / 2;
    // At least 1 pixel, so the track keeps a width in a widget that is too narrow.
    const int w = qMax(1, width() - 2 * left);
    return QRect(left, (height() - kTrackHeight) / 2, w, kTrackHeight);
}

int VolumeBar::positionOf(int v) const
{
    const QRect track = TrackRect();
    const int span = maximum() - minimum();
    // An empty range would divide by zero; every value then sits at the track's left.
    if (span <= 0)
        return track.left();
    // Rounded both ways (here and in valueAt), so a click lands on the value drawn under the pointer.
    const qint64 pixels = track.width() - 1;
    // Adding half the divisor before dividing rounds to the nearest pixel, and qint64 keeps the
    // products from overflowing. Value 100 on the 200-pixel bar: (99 * 171 * 2 + 299) / 598 = 57,
    // so x = 71.
    return track.left() + int((qint64(v - minimum()) * pixels * 2 + span) / (2 * span));
}

int VolumeBar::valueAt(int x) const
{
    const QRect track = TrackRect();
    const int span = maximum() - minimum();
    // Clamped, so a click left or right of the track gives 1 or 300.
    const int offset = qBound(0, x - track.left(), track.width() - 1);
    if (track.width() <= 1)
        return minimum();
    const qint64 pixels = track.width() - 1;
    // Rounded the same way: at the track's right end, offset 171 on the 200-pixel bar, (171 * 299
    // * 2 + 171) / 342 = 299, which gives 300.
    return minimum() + int((qint64(offset) * span * 2 + pixels) / (2 * pixels));
}

QRect VolumeBar::ThumbRect() const
{
    const int cx = positionOf(value());
    return QRect(cx - kThumbWidth / 2, (height() - kThumbHeight) / 2, kThumbWidth, kThumbHeight);
}

QColor VolumeBar::Resolved(const QColor& wanted, const QColor& fallback) const
{
    return wanted.isValid() ? wanted : fallback;
}

void VolumeBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const QRect track = TrackRect();

    // Ticks above and below the track; the one at 100 % is longer.
    p.setPen(Resolved(m_colors.ticks, pal.color(QPalette::Mid)));
    // Counts from 0, so ticks fall on multiples of 50 whatever the minimum is.
    for (int v = 0; v <= maximum(); v += kTickStep) {
        if (v < minimum())
            continue;
        const int x = positionOf(v);
        const int len = v == kDefault ? kTickHeight + 2 : kTickHeight;
        p.drawLine(x, track.top() - 2 - len, x, track.top() - 2);
        p.drawLine(x, track.bottom() + 2, x, track.bottom() + 2 + len);
    }

    const QColor trackColor = Resolved(m_colors.track, pal.color(QPalette::Base));
    p.setPen(Resolved(m_colors.trackBorder, pal.color(QPalette::Mid)));
    p.setBrush(trackColor);
    // Shrunk by one so the 1-pixel border stays inside the track rectangle.
    p.drawRect(track.adjusted(0, 0, -1, -1));

    QColor progress = Resolved(m_colors.progress, pal.color(QPalette::Highlight));
    // When disabled, the fill is always the palette's disabled grey, whatever colour was set.
    if (!enabled)
        progress = pal.color(QPalette::Disabled, QPalette::Mid);
    // Starts inside the border and runs to the thumb's centre: 57 pixels for 100 % on the
    // 200-pixel bar.
    const QRect filled(track.left() + 1, track.top() + 1, positionOf(value()) - track.left(),
                       track.height() - 2);
    // The gradient spans only the filled part, so it always reaches the full progress colour at
    // the thumb.
    if (m_colors.fill == VolumeBarColors::Fill::Gradient) {
        QLinearGradient g(filled.topLeft(), filled.topRight());
        g.setColorAt(0, trackColor);
        g.setColorAt(1, progress);
        p.fillRect(filled, g);
    } else {
        p.fillRect(filled, progress);
    }

    // End signs: quieter on the left, louder on the right.
    p.setPen(Resolved(m_colors.signs,
                      pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText)));
    const int cy = height() / 2;
    p.drawLine(2, cy, kSignWidth - 4, cy);
    // The plus is a horizontal stroke from width - 7 to width - 3 crossed at its middle by a
    // vertical one of the same length; on a 200-pixel bar that is x 193 to 197, crossing at x 195
    // from cy - 2 to cy + 2.
    const int px = width() - kSignWidth + 3;
    p.drawLine(px, cy, width() - 3, cy);
    p.drawLine((px + width() - 3) / 2, cy - (width() - 3 - px) / 2, (px + width() - 3) / 2,
               cy + (width() - 3 - px) / 2);

    // The thumb also looks hot while it is dragged or while the bar has the focus.
    const bool hot = m_hot || m_dragging || hasFocus();
    const QColor thumb = Resolved(hot ? m_colors.thumbHot : m_colors.thumb,
                                  pal.color(hot ? QPalette::Light : QPalette::Button));
    const QColor thumbBorder = Resolved(hot ? m_colors.thumbHotBorder : m_colors.thumbBorder,
                                        hot ? pal.color(QPalette::Highlight) : pal.color(QPalette::Dark));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(thumbBorder);
    p.setBrush(enabled ? thumb : pal.color(QPalette::Disabled, QPalette::Button));
    // Inset by half a pixel so the antialiased 1-pixel border lands on whole pixels.
    p.drawRoundedRect(QRectF(ThumbRect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void VolumeBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    // The slider goes down before the position is set, so QAbstractSlider reports the jump to the
    // click as a slider move.
    m_dragging = true;
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().toPoint().x()));
    event->accept();
}

void VolumeBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging) {
        setSliderPosition(valueAt(at.x()));
    } else if (ThumbRect().contains(at) != m_hot) {
        m_hot = !m_hot;
        update();
    }
    event->accept();
}

void VolumeBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release not preceded by this widget's own press goes to the base class.
    if (!m_dragging) {
        QAbstractSlider::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    // Letting the slider up makes QAbstractSlider send sliderReleased and apply the dragged
    // position if it differs from the value.
    setSliderDown(false);
    // Repainted, since the thumb's hot look depends on m_dragging.
    update();
    event->accept();
}

void VolumeBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of a double click has already moved the value; this puts it back to 100 %.
    setValue(kDefault);
    event->accept();
}

void VolumeBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        setValue(kDefault);
        return;
    }
    QAbstractSlider::keyPressEvent(event);
}

void VolumeBar::leaveEvent(QEvent* event)
{
    // Clears the thumb's hover look when the pointer leaves the bar.
    m_hot = false;
    update();
    QAbstractSlider::leaveEvent(event);
}
