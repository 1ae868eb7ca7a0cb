// The player's arguments for previewing a file with the chosen range and volume.
#pragma once

#include "job/CommandLine.h"

#include <QString>

struct TEncodingParams;

/// Window title of the player: "Vorcasta - <file name> - Press Q to exit!".
QString FFplayWindowTitle(const QString& inputPath);
/// ffplay's arguments from fIn, StartOffsetMs, DurationMs and AudioVolume of a finished build.
CommandLine GetFFplayParams(const TEncodingParams& ep);
/// The same arguments as display text (note its leading blank).
QString GetFFplayParamsStr(const TEncodingParams& ep);
