// The main window's place on the desktop: tray, "Stay on top", hidden and shown again.
#include "windows/WindowLayering.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QSystemTrayIcon>

namespace {

const char* const kAlwaysOnTop = "vorcastaAlwaysOnTop";

bool AlwaysOnTop(const QWidget* window)
{
    return window->property(kAlwaysOnTop).toBool();
}

// Changing a window's flags hides it: a shown window is shown again where it was.
void KeepOnTop(QWidget* window, bool on)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show();
}

} // namespace

void MarkAlwaysOnTop(QWidget* window)
{
    window->setProperty(kAlwaysOnTop, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

WindowLayering::WindowLayering(QMainWindow& window, const Commands& commands)
    : QObject(&window), m_window(window), m_commands(commands)
{
    m_ti = new QSystemTrayIcon(&window);
    m_ti->setObjectName(QStringLiteral("ti"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = window.style()->standardIcon(QStyle::SP_MediaVolume);
    m_ti->setIcon(icon);
    m_ti->setToolTip(QStringLiteral("Vorcasta"));
    m_trayMenu = new QMenu(&window);
    m_trayMenu->setObjectName(QStringLiteral("pmTray"));
    m_trayMenu->addActions({commands.showHideMainWindow, commands.exit});
    m_ti->setContextMenu(m_trayMenu);
    connect(m_trayMenu, &QMenu::aboutToShow, this, &WindowLayering::TrayMenuOpening);
    connect(m_ti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Context && !m_window.isVisible())
            ShowHideMainWindow();
    });
    connect(commands.stayOnTop, &QAction::toggled, this, &WindowLayering::SetStayOnTop);
    connect(commands.minimizeToTray, &QAction::triggered, this, &WindowLayering::MinimizeToTray);
    connect(commands.showHideMainWindow, &QAction::triggered, this, &WindowLayering::ShowHideMainWindow);
}

QList<QWidget*> WindowLayering::SecondaryWindows() const
{
    QList<QWidget*> windows;
    for (QWidget* child : m_window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->windowType() != Qt::Popup && child->windowType() != Qt::ToolTip)
            windows << child;
    return windows;
}

void WindowLayering::SetStayOnTop(bool on)
{
    m_stayOnTop = on;
    KeepOnTop(&m_window, on);
    // The secondary windows are transient for the main one, which keeps them above it; while it is
    // above everything they join its layer, or they would fall behind it. Those kept on top at all
    // times stay there when it leaves.
    for (QWidget* window : SecondaryWindows())
        KeepOnTop(window, on || AlwaysOnTop(window));
    const QSignalBlocker block(m_commands.stayOnTop);
    m_commands.stayOnTop->setChecked(on);
}

void WindowLayering::ShowHideMainWindow()
{
    if (m_window.isVisible()) {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            // Without a tray a hidden window could not be brought back.
            m_window.showMinimized();
            Q_EMIT VisibilityChanged();
            return;
        }
        for (QWidget* window : SecondaryWindows())
            if (window->objectName() == QLatin1String("FormOptions") ||
                window->objectName() == QLatin1String("FormProgress") ||
                window->objectName() == QLatin1String("FormAbout"))
                window->hide();
        m_window.hide();
    } else {
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
        if (m_converting)
            if (auto* progress =
                    m_window.findChild<QWidget*>(QStringLiteral("FormProgress"), Qt::FindDirectChildrenOnly))
                progress->show();
    }
    m_ti->setVisible(!m_window.isVisible() && QSystemTrayIcon::isSystemTrayAvailable());
    Q_EMIT VisibilityChanged();
}

void WindowLayering::MinimizeToTray()
{
    if (m_window.isVisible())
        ShowHideMainWindow();
}

void WindowLayering::HideTrayIcon()
{
    m_ti->hide();
}
