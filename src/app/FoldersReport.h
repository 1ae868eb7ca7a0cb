// The lines that tell a user which folders a start of the program uses (for --version).
#pragma once

#include "params/Types.h"

#include <QString>

/// Mode (portable or installed), program folder, settings file, profiles, languages and styles,
/// one per line.
QString FoldersReport(const TAppParams& params);
