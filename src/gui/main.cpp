// The desktop program's entry: checks for a display, then builds the program and runs the window.
#include "gui/DesktopApp.h"
#include "gui/DesktopUsage.h"
#include "gui/ExitSignals.h"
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
    // Help and version need no display: answered before Qt looks for one.
    if (const auto text = DesktopInfoText(argc, argv)) {
        std::fputs(text->toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Without a display Qt would abort with a long message; say what to use instead.
    if (!HasDisplay()) {
        std::fputs("vorcasta: no display found; use vorcasta-cli to convert files without a window\n",
                   stderr);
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
    // Caught before any worker thread starts, so no signal ends the program half-way.
    ExitSignals exitSignals;
    DesktopApp program(env);
    QObject::connect(&exitSignals, &ExitSignals::Received, &exitSignals,
                     [&program](int signal) { program.StopForSignal(signal); });
    // The program ends when its window closes, also while an error window or a progress window
    // is still up, and after a conversion that a close request waited for.
    program.SetQuit([&program] { QCoreApplication::exit(program.ExitCode()); });
    // An unattended conversion runs before the window shows (DesktopApp shows it at the end
    // unless the program closes then).
    if (!program.Session().params.RunParams.bAutoConvert)
        program.Window().show();
    program.Window().UpdateActions();
    const int code = app.exec();
    return code != 0 ? code : program.ExitCode();
}
