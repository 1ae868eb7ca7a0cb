// The desktop program's entry: checks for a display, then builds the program and runs the window.
#include "gui/DesktopApp.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>

namespace {

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display Qt would abort with a long message; say what to use instead.
    if (!HasDisplay()) {
        std::fputs("vorcasta: no display found; use vorcasta-cli to convert files without a window\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorcasta"));
    QApplication::setDesktopFileName(QStringLiteral("vorcasta"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorcasta")));

    StartUpEnv env;
    env.args = app.arguments().mid(1);
    if (const QScreen* screen = QApplication::primaryScreen())
        env.screen = screen->availableGeometry();
    DesktopApp program(env);
    // The window may be closed while it is hidden in the tray, and a hidden window's close does not
    // end Qt's event loop: the accepted close itself ends the program.
    QObject::connect(&program.Window(), &MainWindow::Closing, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.Window().show();
    program.Window().UpdateActions();
    return app.exec();
}
