// Program folders and the paths of the external tools.
#include "params/AppParams.h"

#include "common/FileSearch.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "common/Strings.h"
#include "lang/FormatMsg.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool FirstRunLanguage = true;

namespace {

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString DefaultToolPath(const QString& toolsDir, const QString& tool)
{
    const QString folder = tool.compare(QStringLiteral("MediaInfo"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("/MediaInfo64/")
                               : QStringLiteral("/FFmpeg64/");
    return toolsDir + folder + ToolFileName(tool);
}

QString MultiarchTriplet()
{
#if defined(__x86_64__)
    return QStringLiteral("x86_64-linux-gnu");
#elif defined(__aarch64__)
    return QStringLiteral("aarch64-linux-gnu");
#elif defined(__i386__)
    return QStringLiteral("i386-linux-gnu");
#elif defined(__arm__)
    return QStringLiteral("arm-linux-gnueabihf");
#else
    return {};
#endif
}

/// Where a system install keeps the tool: PATH for the programs, the library folders for MediaInfo.
QString FindSystemTool(const QString& tool)
{
    const QString fileName = ToolFileName(tool);
    if (tool.compare(QStringLiteral("MediaInfo"), Qt::CaseInsensitive) != 0)
        return QStandardPaths::findExecutable(fileName);
#ifdef Q_OS_WIN
    return {};
#else
    const QString triplet = MultiarchTriplet();
    QStringList folders{QStringLiteral("/usr/local/lib")};
    if (!triplet.isEmpty())
        folders << QStringLiteral("/usr/lib/") + triplet;
    folders << QStringLiteral("/usr/lib");
    if (!triplet.isEmpty())
        folders << QStringLiteral("/lib/") + triplet;
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + fileName;
        if (IsFile(path))
            return path;
    }
    return {};
#endif
}

QString ResolveTool(const TAppParams& params, QString& field, const QString& tool, const QString& version)
{
    const QString appDir = params.AppDir.isEmpty() ? GetAppDir() : params.AppDir;
    QString candidate =
        field.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(field));
    if (!IsFile(candidate)) {
        candidate = DefaultToolPath(params.ToolsDir, tool);
        if (!IsFile(candidate))
            candidate = FindToolByVerFiles(appDir, tool, QString::fromLatin1(kToolsBits), version);
    }
    if (!IsFile(candidate))
        candidate.clear();
    field = candidate;
    // The system's copy is looked up afresh each time and never kept in the field: kept, it would
    // read as a configured path at the next lookup and hide a tools folder set after it.
    return candidate.isEmpty() ? FindSystemTool(tool) : candidate;
}

QString SearchVerFiles(const QString& folder, const QString& verFileName, const QString& tool,
                       const QString& bits, const QString& version)
{
    QStringList verFiles;
    SearchFiles(verFileName, folder, verFiles, 3);
    for (const QString& verFile : verFiles) {
        bool ok = false;
        const IniFile ini = IniFile::Load(verFile, &ok);
        if (!ok || !ini.HasSection(QStringLiteral("MAIN")))
            continue;
        if (UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("tool"))) != tool ||
            UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("bits"))) != bits ||
            UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("ver"))) != version)
            continue;
        const QString toolFile = QFileInfo(verFile).absolutePath() + u'/' + ToolFileName(tool);
        return IsFile(toolFile) ? toolFile : QString();
    }
    return {};
}

} // namespace

void InitAppParams(TAppParams& params)
{
    InitAppParams(params, GetAppDir());
}

void InitAppParams(TAppParams& params, const QString& appDir)
{
    params = TAppParams{};
    params.ToolsDir = appDir + QStringLiteral("/tools");
    params.LangDir = appDir + QStringLiteral("/lang");
    params.DataDir = appDir + QStringLiteral("/data");
    params.StylesDir = appDir + QStringLiteral("/styles");
    params.ffmpeg = DefaultToolPath(params.ToolsDir, QStringLiteral("ffmpeg"));
    params.ffplay = DefaultToolPath(params.ToolsDir, QStringLiteral("ffplay"));
    params.ffprobe = DefaultToolPath(params.ToolsDir, QStringLiteral("ffprobe"));
    params.MediaInfoDll = DefaultToolPath(params.ToolsDir, QStringLiteral("MediaInfo"));
    params.ListFile_Directories = params.DataDir + QStringLiteral("/directories.ini");
    params.DirListFile = appDir + QStringLiteral("/directories.txt");
    params.LastDir = appDir;
    params.LanguageIni.clear();
    params.IniName = appDir + QStringLiteral("/Vorcasta.ini");
    params.AudioBitratesFile = params.DataDir + QStringLiteral("/audio_bitrates.txt");
    params.ProfilesDir = appDir + QStringLiteral("/profiles");
    params.LastProfileFile = params.ProfilesDir + QStringLiteral("/__Last.ini");
    params.ColorProgressDark = 0x683F2D;
    params.ColorProgressLight = 0xFF0000;
    params.ColorOK = 0xE06C1F;
    params.ColorError = 0x1D35E2;
    params.DeleteIncomplete = false;
    params.AcceptAllMediaFiles = false;
    params.DragAcceptDirectories = true;
    params.OpenFileAfterIconClick = true;
    params.FileAnalysis = faFull;
    params.MP3TagsToWrite = mttwBoth;
    params.AACTagsToWrite = attwAPE;
    params.SplitChapters = true;
    params.KeepFileDates = false;
    params.RunParams = TRunParams{};
    params.RunParams.bSaveHtml = true;
    params.StyleName = QStringLiteral("Windows");
    params.AppDir = appDir;
}

QString GetFFmpegExe(TAppParams& params)
{
    return ResolveTool(params, params.ffmpeg, QStringLiteral("ffmpeg"),
                       QString::fromLatin1(kFFmpegToolsVersion));
}

QString GetFFplayExe(TAppParams& params)
{
    return ResolveTool(params, params.ffplay, QStringLiteral("ffplay"),
                       QString::fromLatin1(kFFmpegToolsVersion));
}

QString GetFFprobeExe(TAppParams& params)
{
    return ResolveTool(params, params.ffprobe, QStringLiteral("ffprobe"),
                       QString::fromLatin1(kFFmpegToolsVersion));
}

QString GetMediaInfoDll(TAppParams& params)
{
    return ResolveTool(params, params.MediaInfoDll, QStringLiteral("MediaInfo"),
                       QString::fromLatin1(kMediaInfoToolsVersion));
}

QString ToolVerFileName(const QString& tool)
{
    const QString upper = UpperTrim(tool);
    if (upper == QStringLiteral("FFMPEG"))
        return QStringLiteral("ffmpeg.ver");
    if (upper == QStringLiteral("MEDIAINFO"))
        return QStringLiteral("MediaInfo.ver");
    if (upper == QStringLiteral("FFPLAY"))
        return QStringLiteral("ffplay.ver");
    if (upper == QStringLiteral("FFPROBE"))
        return QStringLiteral("ffprobe.ver");
    return {};
}

QString ToolFileName(const QString& tool)
{
    const QString upper = UpperTrim(tool);
#ifdef Q_OS_WIN
    if (upper == QStringLiteral("MEDIAINFO"))
        return QStringLiteral("MediaInfo.dll");
    const QString suffix = QStringLiteral(".exe");
#else
    if (upper == QStringLiteral("MEDIAINFO"))
        return QStringLiteral("libmediainfo.so.0");
    const QString suffix;
#endif
    if (upper == QStringLiteral("FFMPEG") || upper == QStringLiteral("FFPLAY") ||
        upper == QStringLiteral("FFPROBE"))
        return upper.toLower() + suffix;
    return {};
}

QString FindToolByVerFiles(const QString& startDir, const QString& tool, const QString& bits,
                           const QString& version)
{
    const QString verFileName = ToolVerFileName(tool);
    if (verFileName.isEmpty())
        return {};
    const QString wantedTool = UpperTrim(tool);
    const QString wantedBits = UpperTrim(bits);
    const QString wantedVersion = UpperTrim(version);

    QString base = NormalizeDir(startDir);
    const int cut = LastCharPos(base, u'/');
    if (cut > 0)
        base = base.left(cut - 1);
    // A program folder right under "/" has "" as its parent; search the root, never the current dir.
    const QString searchBase = base.isEmpty() && cut > 0 ? QString(u'/') : base;
    if (searchBase.isEmpty())
        return {};

    const QString found =
        SearchVerFiles(base + QStringLiteral("/_common"), verFileName, wantedTool, wantedBits, wantedVersion);
    if (!found.isEmpty())
        return found;
    return SearchVerFiles(searchBase, verFileName, wantedTool, wantedBits, wantedVersion);
}

bool CheckIniFile(const TAppParams& params)
{
    FirstRunLanguage = true;
    if (IsFile(params.IniName)) {
        const IniFile ini = IniFile::Load(params.IniName);
        FirstRunLanguage = ini.ReadBool(QStringLiteral("MAIN"), QStringLiteral("Left"), true);
    }
    return FirstRunLanguage;
}

QString ToolMissingMsgText(const QString& ffmpegNotExistsTemplate)
{
    return FormatMsg(ffmpegNotExistsTemplate, QStringLiteral("Vorcasta_PORTABLE.zip"),
                     QStringLiteral("Vorcasta"));
}
