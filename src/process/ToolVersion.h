// What an FFmpeg tool says about its own build: the first line of "TOOL -version".
#pragma once

#include <QString>

/// How long a tool may take to answer -version before it is given up (and killed).
inline constexpr int kToolVersionTimeoutMs = 10000;

/// Everything the program prints for -version (at most 64 KiB); empty when it cannot be started or
/// does not end in time. Blocks the calling thread: call it off the window thread.
QString ToolVersionOutput(const QString& program, int timeoutMs = kToolVersionTimeoutMs);

/// The first line the program prints for -version, trimmed; empty when it cannot be started, prints
/// nothing or does not end in time. Blocks the calling thread: call it off the window thread.
QString ToolVersionLine(const QString& program, int timeoutMs = kToolVersionTimeoutMs);
