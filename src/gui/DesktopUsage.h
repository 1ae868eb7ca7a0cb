// What the desktop program prints for --help and --version, without a display.
#pragma once

#include <QString>
#include <optional>

/// The text for a --help / -help or --version / -version among the arguments (after the program
/// name); nothing when there is none, and the window starts.
std::optional<QString> DesktopInfoText(int argc, char** argv);
