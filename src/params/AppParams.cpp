// Program folders and the paths of the external tools.
#include "params/AppParams.h"

#include "params/ProgramFolders.h"
#include "params/VerFileListing.h"

#include "common/Files.h"
#include "common/IniFile.h"
#include "common/Strings.h"
#include "lang/FormatMsg.h"

#include <QDir>
#include <QFileInfo>

// CheckIniFile resets this to true before it reads anything. It therefore ends false only when a
// settings file exists and its [MAIN] Left entry reads false.
bool FirstRunLanguage = true;

void InitAppParams(TAppParams& params)
{
    // Looks at the running executable's folder to decide between portable and installed, then
    // fills the record for those folders.
    InitAppParams(params, FindProgramFolders(GetAppDir()));
}

void InitAppParams(TAppParams& params, const QString& appDir)
{
    // A program folder given by name is always taken as portable, so settings, data and shipped
    // files all lie in it.
    InitAppParams(params, TProgramFolders{fmPortable, appDir, appDir, appDir});
}

void InitAppParams(TAppParams& params, const TProgramFolders& folders)
{
    const QString& appDir = folders.appDir;
    const QString& config = folders.configDir;
    // The record is reset first, so nothing from an earlier fill survives, VerFiles included. The
    // assignments below then replace the defaults.
    params = TAppParams{};
    params.ToolsDir = appDir + QStringLiteral("/tools");
    params.LangDir = folders.shareDir + QStringLiteral("/lang");
    params.DataDir = folders.shareDir + QStringLiteral("/data");
    params.StylesDir = folders.shareDir + QStringLiteral("/styles");
    // These are only default places under the program's tools folder. ToolLocator checks at each
    // use whether a file is there.
    params.ffmpeg = DefaultToolPath(params.ToolsDir, QStringLiteral("ffmpeg"));
    params.ffplay = DefaultToolPath(params.ToolsDir, QStringLiteral("ffplay"));
    params.ffprobe = DefaultToolPath(params.ToolsDir, QStringLiteral("ffprobe"));
    params.MediaInfoDll = DefaultToolPath(params.ToolsDir, QStringLiteral("MediaInfo"));
    // The folder list is written at exit: it belongs with the settings, not the shipped data.
    params.ListFile_Directories =
        (folders.mode == fmPortable ? params.DataDir : config) + QStringLiteral("/directories.ini");
    // Unlike ListFile_Directories, this file is always looked for in the program folder, even when
    // installed.
    params.DirListFile = appDir + QStringLiteral("/directories.txt");
    params.LanguageIni.clear();
    // When portable, config is the program folder, so settings and profiles lie beside the
    // executable. When installed, they go to the user's configuration folder.
    params.IniName = config + QStringLiteral("/Vorcasta.ini");
    params.AudioBitratesFile = params.DataDir + QStringLiteral("/audio_bitrates.txt");
    params.ProfilesDir = config + QStringLiteral("/profiles");
    params.LastProfileFile = params.ProfilesDir + QStringLiteral("/__Last.ini");
    params.LogDir = config;
    params.ColorProgressDark = 0x683F2D;
    params.ColorProgressLight = 0xFF0000;
    params.ColorOK = 0xE06C1F;
    params.ColorError = 0x1D35E2;
    params.ColorWarning = 0x0080E0; // orange, apart from both
    params.DeleteIncomplete = false;
    // Every media file by default; 0 in the settings limits adding to Flash video.
    params.AcceptAllMediaFiles = true;
    params.DragAcceptDirectories = true;
    params.OpenFileAfterIconClick = true;
    params.FileAnalysis = faFull;
    params.SplitChapters = true;
    // The command-line options are reset to their defaults, and only the HTML log is then switched
    // on.
    params.RunParams = TRunParams{};
    params.RunParams.bSaveHtml = true;
    params.StyleName = QStringLiteral("Windows");
    params.AppDir = appDir;
    params.FolderMode = folders.mode;
    params.ConfigDir = config;
    // The version files are listed once here and shared by every copy of the record. ToolLocator
    // lists its own only when this pointer is null.
    params.VerFiles = std::make_shared<const VerFileListing>(appDir);
}

QString DefaultToolPath(const QString& toolsDir, const QString& tool)
{
    // Only MediaInfo lives under MediaInfo64; every other name goes under FFmpeg64. For example,
    // "ffprobe" on Linux gives "<toolsDir>/FFmpeg64/ffprobe". An unknown name has an empty file
    // name, so the result ends with "/FFmpeg64/".
    const QString folder = tool.compare(QStringLiteral("MediaInfo"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("/MediaInfo64/")
                               : QStringLiteral("/FFmpeg64/");
    return toolsDir + folder + ToolFileName(tool);
}

QString FindToolByVerFiles(const QString& startDir, const QString& tool, const QString& bits,
                           const QString& version)
{
    // Lists startDir's version files afresh on each call, rather than using the listing shared
    // through the record.
    return VerFileListing(startDir).Find(tool, bits, version);
}

bool CheckIniFile(const TAppParams& params)
{
    // Reset first, so that a missing settings file leaves the flag true.
    FirstRunLanguage = true;
    if (QFileInfo(params.IniName).isFile()) {
        const IniFile ini = IniFile::Load(params.IniName);
        // The default of true means a settings file without the Left entry still counts as a first
        // run.
        FirstRunLanguage = ini.ReadBool(QStringLiteral("MAIN"), QStringLiteral("Left"), true);
    }
    return FirstRunLanguage;
}

QString ToolMissingMsgText(const QString& ffmpegNotExistsTemplate)
{
    return FormatMsg(ffmpegNotExistsTemplate, QStringLiteral("Vorcasta_PORTABLE.zip"),
                     QStringLiteral("Vorcasta"));
}
