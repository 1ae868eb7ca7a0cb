// Folders of the operating system that a search beside the program folder must not walk through.
#pragma once

#include <QString>

/// True for a folder that holds the system's own trees ("/", "/usr", "/usr/lib", "/usr/local",
/// "/opt" and the home folder on Linux): walking it several levels deep reads thousands of folders.
bool IsSystemFolder(const QString& folder);
