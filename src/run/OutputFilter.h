// Removes ffmpeg's banner and known harmless messages from a run's output before it is logged.
#pragma once

#include <QStringList>

/// Deletes empty lines, banner lines and known noise from the output lines, keeping the order of
/// the rest.
void FilterOutputLines(QStringList& outputLines);
