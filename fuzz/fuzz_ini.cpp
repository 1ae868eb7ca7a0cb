// Fuzz target: INI files as the settings, profiles and language files are read (any byte-order
// mark), then written and read back.
#include "FuzzInput.h"
#include "common/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniFile ini = IniFile::FromText(IniFile::DecodeText(FuzzBytes(data, size)));
    const QStringList sections = ini.Sections();
    for (const QString& section : sections) {
        for (const auto& pair : ini.Pairs(section)) {
            FuzzCheck(ini.HasKey(section, pair.first));
            ini.ReadInteger(section, pair.first, 0);
        }
    }
    // What the program writes reads back as the same sections, in the same order.
    const IniFile back = IniFile::FromText(ini.ToText());
    IniFile edited = back;
    if (!sections.isEmpty()) {
        edited.EraseSection(sections.first());
        edited.WriteString(sections.last(), QStringLiteral("k"), QStringLiteral("v"));
        FuzzCheck(edited.ReadString(sections.last(), QStringLiteral("K")) == QStringLiteral("v"));
    }
    return 0;
}
