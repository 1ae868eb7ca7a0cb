// Forced end of the encoder: kills the children of this process that run a given executable.
#pragma once

#include <QString>

/// Kills every direct child of this process whose executable is appPath (a path without a folder
/// is taken relative to the current directory; links are resolved on both sides). True when at
/// least one was killed.
bool TerminateApp(const QString& appPath);
