// Saving over a file another copy of the program may have written since this one read it.
#pragma once

#include "common/IniFile.h"

/// Writes the keys of `now` into `file`. With `since` (the same keys as they were when this copy
/// read the file), only the keys whose value differs from it are written, so a key this copy left
/// alone keeps whatever another copy stored meanwhile. A key missing from `since` or from `file`
/// is written.
void WriteChangedKeys(IniFile& file, const IniFile& now, const IniFile* since);
