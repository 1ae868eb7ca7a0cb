// Program folders and the defaults of the external tools, the version-file search, first-run flag.
#pragma once

#include "params/ToolFileNames.h"
#include "params/Types.h"

#include <QString>

/// True until a settings file with [MAIN] Left=0 is seen (set by CheckIniFile).
extern bool FirstRunLanguage;

/// Build of the tools the version files must name.
inline constexpr const char* kFFmpegToolsVersion = "N-90709-ga56580b117";
inline constexpr const char* kMediaInfoToolsVersion = "18.05.0.0";
inline constexpr const char* kToolsBits = "64";

struct TProgramFolders;

/// Fills the record with its initial values for the program folder GetAppDir(), portable or
/// installed as that folder says (FindProgramFolders).
void InitAppParams(TAppParams& params);
/// Same for a given portable program folder. Creates no folder and touches no file.
void InitAppParams(TAppParams& params, const QString& appDir);
/// Same for folders already decided: settings under their config folder, languages, styles and
/// data under their data folder.
void InitAppParams(TAppParams& params, const TProgramFolders& folders);

/// The version-file search of one program folder (see VerFileListing), listed for this call alone.
QString FindToolByVerFiles(const QString& startDir, const QString& tool, const QString& bits,
                           const QString& version);

/// Where the program's own copy of a tool lies under a tools folder ("<toolsDir>/FFmpeg64/ffmpeg").
QString DefaultToolPath(const QString& toolsDir, const QString& tool);

/// Sets FirstRunLanguage from the settings file (true unless [MAIN] Left reads 0) and returns it.
bool CheckIniFile(const TAppParams& params);

/// The tool-missing message: the language text with its escapes expanded and the placeholders
/// filled with the portable archive's name and the program's name.
QString ToolMissingMsgText(const QString& ffmpegNotExistsTemplate);
