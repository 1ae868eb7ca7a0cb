// A label that opens an address (a web page, a file or a folder) when it is clicked.
#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>
#include <functional>

/// Colours of a link; an invalid colour takes the default (blue, purple once visited).
struct LinkLabelColors
{
    QColor normal;
    QColor hot;
    QColor disabled;
    QColor visited;
    QColor visitedHot;
};

/// Shows its text in the link colour, underlined while the pointer is over it. A left click, or
/// Space / Enter while it has the focus, opens the address with the desktop's handler and marks
/// the link visited. Without an address the click only sends activated.
class LinkLabel : public QLabel
{
    Q_OBJECT

  public:
    /// Opens an address; the default is the desktop's handler (QDesktopServices::openUrl).
    using Opener = std::function<bool(const QUrl&)>;

    explicit LinkLabel(QWidget* parent = nullptr);
    LinkLabel(const QString& text, const QUrl& url, QWidget* parent = nullptr);

    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }

    bool isVisited() const { return m_visited; }
    void setVisited(bool visited);

    void setColors(const LinkLabelColors& colors);
    LinkLabelColors colors() const { return m_colors; }

    /// Replaces the way addresses are opened (tests, or a window that opens files itself).
    void setOpener(Opener opener);

    /// The colour the text is drawn in now.
    QColor currentColor() const;

  Q_SIGNALS:
    /// Sent on every activation, before the address is opened.
    void activated(const QUrl& url);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Activate();
    void ApplyLook();

    QUrl m_url;
    bool m_visited = false;
    bool m_hot = false;
    LinkLabelColors m_colors;
    Opener m_opener;
};
