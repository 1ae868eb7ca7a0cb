// Saving over a file another copy of the program may have written since this one read it.
#include "common/IniMerge.h"

void WriteChangedKeys(IniFile& file, const IniFile& now, const IniFile* since)
{
    for (const QString& section : now.Sections()) {
        for (const auto& [key, value] : now.Pairs(section)) {
            // A key the file lacks is written all the same: the file is complete after a save.
            if (since && file.HasKey(section, key) && since->HasKey(section, key) &&
                since->ReadString(section, key) == value)
                continue;
            file.WriteString(section, key, value);
        }
    }
}
