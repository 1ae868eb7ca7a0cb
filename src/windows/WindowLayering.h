// How the main window and the windows it owns sit on the desktop: the tray icon, "Stay on top",
// hiding the main window to the tray and bringing it back.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class QWidget;

/// Marks a window as kept above the others at all times, whatever "Stay on top" says.
void MarkAlwaysOnTop(QWidget* window);

class WindowLayering : public QObject
{
    Q_OBJECT

  public:
    struct Commands
    {
        QAction* stayOnTop;
        QAction* showHideMainWindow;
        QAction* minimizeToTray;
        QAction* exit;
    };
    /// The window must outlive this object; the tray icon and its menu are its children.
    WindowLayering(QMainWindow& window, const Commands& commands);

    /// Keeps the main window above other programs' windows; the secondary windows stay above it.
    void SetStayOnTop(bool on);
    bool StayOnTop() const { return m_stayOnTop; }
    /// Hides the main window to the tray, or shows it again; without a tray it is minimized.
    void ShowHideMainWindow();
    void MinimizeToTray();
    /// The windows the main window owns (command line, progress, errors, ...).
    QList<QWidget*> SecondaryWindows() const;
    /// The tray icon goes away (the program ends).
    void HideTrayIcon();
    /// While a conversion runs, showing the main window again shows its progress window too.
    void SetConverting(bool converting) { m_converting = converting; }

  Q_SIGNALS:
    /// The main window was hidden or shown: the commands' captions change.
    void VisibilityChanged();
    /// The tray menu is about to open.
    void TrayMenuOpening();

  private:
    QMainWindow& m_window;
    Commands m_commands;
    QSystemTrayIcon* m_ti = nullptr;
    QMenu* m_trayMenu = nullptr;
    bool m_stayOnTop = false;
    bool m_converting = false;
};
