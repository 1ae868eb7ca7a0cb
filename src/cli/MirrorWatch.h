// -watch: a mirror that keeps running. Each pass is a run of the tool itself without -watch,
// started once the source has been quiet for the settling time.
#pragma once

#include <QStringList>

class StopSignals;

/// Runs a first pass (what changed while nothing watched is caught up), then one after
/// every quiet spell that follows a change, until a stop signal; returns the signal's exit code.
/// args: the tool's arguments without -watch.
int WatchMirror(const QStringList& args, const QString& source, int settleSeconds, StopSignals& stop);

/// The arguments without -watch (in any of its forms).
QStringList WithoutWatch(const QStringList& args);
