// The settings of a run written back as the command line's setting parameters, so that another
// vorcasta-cli (a job file's host) converts with exactly them, whatever its own settings file says.
#pragma once

#include "app/SettingOptions.h"

#include <QStringList>

/// Every setting parameter for these settings ("-format=mp3", "-volume=100" ...), in the order of
/// -help. Tag fields are given when the tag mode writes them (add) or when they go over it; the
/// output folder is left out (a job line names its output). Read by SettingOptions, they give the
/// same settings again.
QStringList SettingArgs(const RunSettings& settings, const QString& autoText);
