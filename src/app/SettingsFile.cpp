// The settings file "Vorcasta.ini": read once at start-up, written once at shut-down.
#include "app/SettingsFile.h"

#include "app/SettingsFileGuard.h"
#include "app/SettingsKeyTable.h"
#include "common/FileReplace.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "common/IniMerge.h"
#include "lang/LanguageChoice.h"
#include "params/ToolLocator.h"

#include <QFileInfo>

namespace {

// Reading is bounded by kMaxSettingsFileSize; on failure the text is left untouched and callers
// act as if there were no file.
bool ReadSettingsText(const QString& iniName, QString& text)
{
    QByteArray bytes;
    if (!ReadFileBounded(iniName, bytes, nullptr, kMaxSettingsFileSize))
        return false;
    text = IniFile::DecodeText(bytes);
    return true;
}

// The screen is passed to the key reader so stored bounds can be limited to it.
void ReadProgress(const IniFile& ini, ProgressWindowSettings& progress, const QRect& screen)
{
    ReadSettingsKeys(ProgressSettingsKeys(), ini, ProgressKeysInto{progress, screen});
}

} // namespace

// next.read is set only after the text is read, so a missing or unreadable file returns read
// false, no toolsDir and an untouched target.
SettingsFollowUp LoadSettingsFromIni(const QString& iniName, SettingsTarget t, const QRect& screen)
{
    SettingsFollowUp next;
    QString text;
    if (!ReadSettingsText(iniName, text))
        return next;
    next.read = true;
    const IniFile ini = IniFile::FromText(text);
    ReadSettingsKeys(MainSettingsKeys(), ini,
                     MainKeysInto{t.params, t.settings, t.encoder, next, iniName, screen});
    if (t.settings.progress)
        ReadProgress(ini, *t.settings.progress, screen);
    return next;
}

void ApplySettingsFollowUp(const SettingsFollowUp& next, SettingsTarget t)
{
    // Without a file every tool is resolved; a path the file gave stays while it names a file.
    for (const TTool tool : {TTool::FFmpeg, TTool::FFplay, TTool::FFprobe, TTool::MediaInfo}) {
        const QString& path = ConfiguredToolPath(t.params, tool);
        // After a read, only a tool whose path is empty or no longer names a file is resolved
        // again.
        if (!next.read || path.isEmpty() || !QFileInfo(path).isFile())
            StoreOwnToolPath(t.params, tool);
    }
    // Without a read, ToolsDir and the language stay as they were.
    if (!next.read)
        return;
    if (next.toolsDir)
        t.params.ToolsDir = *next.toolsDir;
    // The language is reloaded last, from LangDir and LanguageIni as the read left them.
    ReloadLanguage(t.strings, t.params.LangDir, t.params.LanguageIni);
}

IniFile SettingsKeys(const TAppParams& params, const AppSettings& settings, const EncoderSettings& encoder)
{
    IniFile ini;
    WriteSettingsKeys(MainSettingsKeys(), ini, MainKeysFrom{params, settings, encoder});
    if (settings.progress)
        WriteSettingsKeys(ProgressSettingsKeys(), ini, ProgressKeysFrom{*settings.progress});
    return ini;
}

bool SaveSettingsToIni(const QString& iniName, const TAppParams& params, const AppSettings& settings,
                       const EncoderSettings& encoder, const IniFile* since)
{
    // Keys this program only reads, and anything else a user put in the file, stay as they are.
    IniFile ini = IniFile::Load(iniName);
    // The newly built keys are laid over the loaded file, so the single replacing write carries
    // both.
    WriteChangedKeys(ini, SettingsKeys(params, settings, encoder), since);
    return WriteFileReplacing(iniName, ini.ToText().toUtf8());
}

// Only [PROGRESS] is read; a missing or unreadable file leaves progress as it was.
void LoadProgressSettings(const QString& iniName, ProgressWindowSettings& progress, const QRect& screen)
{
    QString text;
    if (!ReadSettingsText(iniName, text))
        return;
    ReadProgress(IniFile::FromText(text), progress, screen);
}
