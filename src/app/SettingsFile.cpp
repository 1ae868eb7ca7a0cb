// The settings file "Vorcasta.ini": read once at start-up, written once at shut-down.
#include "app/SettingsFile.h"

#include "app/SettingsFileGuard.h"
#include "common/Conversion.h"
#include "common/FileReplace.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "common/IniMerge.h"
#include "common/Strings.h"
#include "lang/LanguageChoice.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kMain = QStringLiteral("MAIN");
const QString kProgress = QStringLiteral("PROGRESS");

constexpr int kOutputExistsCount = 3;
constexpr int kAfterConversionCount = 3;
bool ReadSettingsText(const QString& iniName, QString& text)
{
    QByteArray bytes;
    if (!ReadFileBounded(iniName, bytes, nullptr, kMaxSettingsFileSize))
        return false;
    text = IniFile::DecodeText(bytes);
    return true;
}

QString FullPath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void ReadTool(const IniFile& ini, const QString& key, TTool tool, TAppParams& params)
{
    QString& field = ConfiguredToolPath(params, tool);
    field = FullPath(ini.ReadString(kMain, key, field));
}

// An index within the box's items; a value outside them keeps the current choice.
int ReadIndex(const IniFile& ini, const QString& key, int current, int count)
{
    const int v = ini.ReadInteger(kMain, key, current);
    return v >= 0 && v < count ? v : current;
}

void ReadToolsAndFolders(const IniFile& ini, TAppParams& p, SettingsFollowUp& next)
{
    ReadTool(ini, QStringLiteral("ffmpeg"), TTool::FFmpeg, p);
    ReadTool(ini, QStringLiteral("ffplay"), TTool::FFplay, p);
    ReadTool(ini, QStringLiteral("ffprobe"), TTool::FFprobe, p);
    ReadTool(ini, QStringLiteral("MediaInfoDll"), TTool::MediaInfo, p);
    // Taken after the tools are resolved, so it does not change how they were resolved in this load.
    const QString toolsDir =
        NormalizeDir(FullPath(ini.ReadString(kMain, QStringLiteral("ToolsDir"), p.ToolsDir)));
    if (DirExists(toolsDir))
        next.toolsDir = toolsDir;
    const QString stylesDir = ini.ReadString(kMain, QStringLiteral("StylesDir"), p.StylesDir);
    if (DirExists(stylesDir))
        p.StylesDir = stylesDir;
}

void ReadPanelsAndTags(const IniFile& ini, AppSettings& s)
{
    PanelStates& ps = s.panels;
    ps.fpOutputExpanded = ini.ReadBool(kMain, QStringLiteral("fpOutputExpanded"), ps.fpOutputExpanded);
    ps.fpProfileExpanded = ini.ReadBool(kMain, QStringLiteral("fpProfileExpanded"), ps.fpProfileExpanded);
    ps.fpAudioExpanded = ini.ReadBool(kMain, QStringLiteral("fpAudioExpanded"), ps.fpAudioExpanded);
    ps.fpAdditionalExpanded =
        ini.ReadBool(kMain, QStringLiteral("fpAdditionalExpanded"), ps.fpAdditionalExpanded);
    ps.fpTagExpanded = ini.ReadBool(kMain, QStringLiteral("fpTagExpanded"), ps.fpTagExpanded);

    TagSettings& t = s.tags;
    t.tagMode = TagModeFromIni(ini.ReadString(kMain, QStringLiteral("TagSettings"), QStringLiteral("COPY")));
    t.addEncoderInfo = ini.ReadBool(kMain, QStringLiteral("TagAddEncoderInfo"), t.addEncoderInfo);
    t.autoNumbering = ini.ReadBool(kMain, QStringLiteral("TagAutoNumbering"), t.autoNumbering);
    t.mp3TagsToWrite = Mp3TagsFromIni(
        ini.ReadString(kMain, QStringLiteral("MP3TagsToWrite"), QStringLiteral("ID3V1+ID3V2")));
    t.aacTagsToWrite =
        AacTagsFromIni(ini.ReadString(kMain, QStringLiteral("AACTagsToWrite"), QStringLiteral("APE")));
    t.coverFile = ini.ReadString(kMain, QStringLiteral("TagCoverFile"), t.coverFile);
}

// A window size no larger than the screen; one of no size keeps the current one.
int ReadExtent(const IniFile& ini, const QString& section, const QString& key, int current, int screenExtent)
{
    const int v = ini.ReadInteger(section, key, current);
    if (v <= 0)
        return current;
    return screenExtent > 0 ? std::min(v, screenExtent) : v;
}

void ReadWindow(const IniFile& ini, MainWindowBounds& w, const QRect& screen)
{
    w.left = ini.ReadInteger(kMain, QStringLiteral("Left"), w.left);
    if (w.left > screen.width() || w.left < -screen.width())
        w.left = 0;
    w.top = ini.ReadInteger(kMain, QStringLiteral("Top"), w.top);
    if (w.top < 0 || w.top > screen.height())
        w.top = 0;
    w.width = ReadExtent(ini, kMain, QStringLiteral("Width"), w.width, screen.width());
    w.height = ReadExtent(ini, kMain, QStringLiteral("Height"), w.height, screen.height());
    w.maximized = ini.ReadBool(kMain, QStringLiteral("Maximized"), w.maximized);
    w.rightPanelCollapsed = ini.ReadBool(kMain, QStringLiteral("RightPanelCollapsed"), false);
}

// The custom output folder, made absolute once: a relative one is taken from the settings file's
// own folder (where the user keeps it, whatever folder the program is started in), so the folder
// the conversion creates is the one ffmpeg writes to. An empty one is the desktop, the folder box's
// text before any setting.
QString CustomOutDir(const QString& value, const QString& iniName)
{
    if (TrimBlanks(value).isEmpty())
        return GetDesktopDir();
    return QDir::cleanPath(QFileInfo(iniName).absoluteDir().absoluteFilePath(value));
}

void ReadOutput(const IniFile& ini, const QString& iniName, SettingsTarget& t)
{
    OutputSettings& o = t.settings.output;
    o.outputExists = static_cast<TOverwriteParams>(
        ReadIndex(ini, QStringLiteral("cbOutputExists"), o.outputExists, kOutputExistsCount));
    t.encoder.afterConversion = static_cast<TAfterConversion>(ReadIndex(
        ini, QStringLiteral("cbAfterConversion"), t.encoder.afterConversion, kAfterConversionCount));
    o.outDirMode = OutDirModeFromIni(ini.ReadString(kMain, QStringLiteral("OutDirMode")));
    o.outDir = CustomOutDir(ini.ReadString(kMain, QStringLiteral("OutDir"), o.outDir), iniName);
    o.keepFolderTree = ini.ReadBool(kMain, QStringLiteral("KeepFolderTree"), o.keepFolderTree);
    t.settings.keepFileDates = ini.ReadBool(kMain, QStringLiteral("KeepFileDates"), t.settings.keepFileDates);
    t.settings.jobs = std::max(0, ini.ReadInteger(kMain, QStringLiteral("Jobs"), t.settings.jobs));
    // Upper-cased but not trimmed: " quick" reads as Full.
    t.params.FileAnalysis =
        FileAnalysisFromIni(ini.ReadRawString(kMain, QStringLiteral("FileAnalysis"), QStringLiteral("FULL")));
    t.params.SplitChapters = ini.ReadBool(kMain, QStringLiteral("SplitChapters"), t.params.SplitChapters);
    t.params.VerifyOutputs = ini.ReadBool(kMain, QStringLiteral("VerifyOutputs"), t.params.VerifyOutputs);
}

void ReadFileList(const IniFile& ini, FileListLayout& l)
{
    for (TColumnInfo& column : l.columns) {
        if (column.Tag != 0 || !ini.HasKey(kMain, column.Name))
            continue;
        ngTryIniStrToColumnInfo(ini.ReadString(kMain, column.Name), column);
    }
    l.rowHeight = ClampInt(ini.ReadInteger(kMain, QStringLiteral("RowHeight"), l.rowHeight), kMinRowHeight,
                           kMaxRowHeight);
    l.fontName = ini.ReadString(kMain, QStringLiteral("ListFontName"), l.fontName);
    l.fontSize = ClampInt(ini.ReadInteger(kMain, QStringLiteral("ListFontSize"), l.fontSize),
                          kMinListFontSize, kMaxListFontSize);
    l.gridLines = ini.ReadBool(kMain, QStringLiteral("GridLines"), true);
    l.rowIndicator = ini.ReadBool(kMain, QStringLiteral("RowIndicator"), l.rowIndicator);
    l.gridFooter = ini.ReadBool(kMain, QStringLiteral("GridFooter"), l.gridFooter);
    l.allowRowMoving = ini.ReadBool(kMain, QStringLiteral("AllowRowMoving"), l.allowRowMoving);
    l.allowColumnMoving = ini.ReadBool(kMain, QStringLiteral("AllowColumnMoving"), l.allowColumnMoving);
}

void ReadLastOptions(const IniFile& ini, SettingsTarget& t)
{
    TAppParams& p = t.params;
    p.OpenFileAfterIconClick =
        ini.ReadBool(kMain, QStringLiteral("OpenFileAfterIconClick"), p.OpenFileAfterIconClick);
    const QString lastDir = ini.ReadString(kMain, QStringLiteral("LastDir"), t.settings.lastDir);
    if (DirExists(lastDir))
        t.settings.lastDir = lastDir;
    p.DragAcceptDirectories =
        ini.ReadBool(kMain, QStringLiteral("DragAcceptDirectories"), p.DragAcceptDirectories);
    p.StyleName = ini.ReadString(kMain, QStringLiteral("StyleName"), p.StyleName);
}

void WriteMain(IniFile& ini, const TAppParams& p, const AppSettings& s, const EncoderSettings& e)
{
    ini.WriteString(kMain, QStringLiteral("StylesDir"), p.StylesDir);
    ini.WriteBool(kMain, QStringLiteral("fpOutputExpanded"), s.panels.fpOutputExpanded);
    ini.WriteBool(kMain, QStringLiteral("fpProfileExpanded"), s.panels.fpProfileExpanded);
    ini.WriteBool(kMain, QStringLiteral("fpAudioExpanded"), s.panels.fpAudioExpanded);
    ini.WriteBool(kMain, QStringLiteral("fpAdditionalExpanded"), s.panels.fpAdditionalExpanded);
    ini.WriteBool(kMain, QStringLiteral("fpTagExpanded"), s.panels.fpTagExpanded);
    ini.WriteString(kMain, QStringLiteral("TagSettings"), TagModeToIni(s.tags.tagMode));
    ini.WriteBool(kMain, QStringLiteral("TagAddEncoderInfo"), s.tags.addEncoderInfo);
    ini.WriteBool(kMain, QStringLiteral("TagAutoNumbering"), s.tags.autoNumbering);
    ini.WriteString(kMain, QStringLiteral("MP3TagsToWrite"), Mp3TagsToIni(s.tags.mp3TagsToWrite));
    ini.WriteString(kMain, QStringLiteral("AACTagsToWrite"), AacTagsToIni(s.tags.aacTagsToWrite));
    ini.WriteString(kMain, QStringLiteral("TagCoverFile"), s.tags.coverFile);
    ini.WriteString(kMain, QStringLiteral("LanguageIni"), p.LanguageIni);
    // While maximised the file keeps the last normal position and size.
    if (!s.window.maximized) {
        ini.WriteInteger(kMain, QStringLiteral("Left"), s.window.left);
        ini.WriteInteger(kMain, QStringLiteral("Top"), s.window.top);
        ini.WriteInteger(kMain, QStringLiteral("Width"), s.window.width);
        ini.WriteInteger(kMain, QStringLiteral("Height"), s.window.height);
    }
    ini.WriteBool(kMain, QStringLiteral("Maximized"), s.window.maximized);
    ini.WriteBool(kMain, QStringLiteral("RightPanelCollapsed"), s.window.rightPanelCollapsed);
    ini.WriteInteger(kMain, QStringLiteral("cbOutputExists"), s.output.outputExists);
    ini.WriteInteger(kMain, QStringLiteral("cbAfterConversion"), e.afterConversion);
    ini.WriteString(kMain, QStringLiteral("OutDirMode"), OutDirModeToIni(s.output.outDirMode));
    ini.WriteString(kMain, QStringLiteral("OutDir"), s.output.outDir);
    ini.WriteBool(kMain, QStringLiteral("KeepFolderTree"), s.output.keepFolderTree);
    ini.WriteBool(kMain, QStringLiteral("KeepFileDates"), s.keepFileDates);
    ini.WriteInteger(kMain, QStringLiteral("Jobs"), s.jobs);
    const FileListLayout& l = s.fileList;
    ini.WriteBool(kMain, QStringLiteral("GridLines"), l.gridLines);
    ini.WriteBool(kMain, QStringLiteral("RowIndicator"), l.rowIndicator);
    ini.WriteBool(kMain, QStringLiteral("GridFooter"), l.gridFooter);
    ini.WriteInteger(kMain, QStringLiteral("RowHeight"), l.rowHeight);
    ini.WriteBool(kMain, QStringLiteral("AllowRowMoving"), l.allowRowMoving);
    ini.WriteBool(kMain, QStringLiteral("AllowColumnMoving"), l.allowColumnMoving);
    ini.WriteString(kMain, QStringLiteral("ListFontName"), l.fontName);
    ini.WriteInteger(kMain, QStringLiteral("ListFontSize"), l.fontSize);
    ini.WriteString(kMain, QStringLiteral("FileAnalysis"), FileAnalysisToIni(p.FileAnalysis));
    ini.WriteBool(kMain, QStringLiteral("OpenFileAfterIconClick"), p.OpenFileAfterIconClick);
    ini.WriteString(kMain, QStringLiteral("LastDir"), s.lastDir);
    ini.WriteBool(kMain, QStringLiteral("DragAcceptDirectories"), p.DragAcceptDirectories);
    if (s.styleManagerStyle)
        ini.WriteString(kMain, QStringLiteral("StyleName"), *s.styleManagerStyle);
    ini.WriteBool(kMain, QStringLiteral("SplitChapters"), p.SplitChapters);
    ini.WriteBool(kMain, QStringLiteral("VerifyOutputs"), p.VerifyOutputs);
    for (const TColumnInfo& column : l.columns)
        if (column.Tag == 0)
            ini.WriteString(kMain, column.Name, ngColumnInfoToIniStr(column));
}

void ReadProgress(const IniFile& ini, ProgressWindowSettings& progress, const QRect& screen)
{
    progress.closeAfterConversion =
        ini.ReadBool(kProgress, QStringLiteral("CloseAfterConversion"), progress.closeAfterConversion);
    progress.width = ReadExtent(ini, kProgress, QStringLiteral("Width"), progress.width, screen.width());
}

void WriteProgress(IniFile& ini, const ProgressWindowSettings& pw)
{
    ini.WriteBool(kProgress, QStringLiteral("CloseAfterConversion"), pw.closeAfterConversion);
    ini.WriteInteger(kProgress, QStringLiteral("Left"), pw.left);
    ini.WriteInteger(kProgress, QStringLiteral("Top"), pw.top);
    ini.WriteInteger(kProgress, QStringLiteral("Width"), pw.width);
    ini.WriteInteger(kProgress, QStringLiteral("Height"), pw.height);
}

} // namespace

SettingsFollowUp LoadSettingsFromIni(const QString& iniName, SettingsTarget t, const QRect& screen)
{
    SettingsFollowUp next;
    QString text;
    if (!ReadSettingsText(iniName, text))
        return next;
    next.read = true;
    const IniFile ini = IniFile::FromText(text);
    t.settings.escExit = ini.ReadBool(kMain, QStringLiteral("EscExit"), false);
    t.settings.updateCheckUrl =
        ini.ReadString(kMain, QStringLiteral("UpdateCheckUrl"), QString::fromLatin1(kDefaultVersionFileUrl))
            .trimmed();
    t.params.AcceptAllMediaFiles = ini.ReadBool(kMain, QStringLiteral("AcceptAllMediaFiles"), false);
    ReadToolsAndFolders(ini, t.params, next);
    ReadPanelsAndTags(ini, t.settings);
    t.params.LanguageIni = ini.ReadString(kMain, QStringLiteral("LanguageIni"), t.params.LanguageIni);
    ReadWindow(ini, t.settings.window, screen);
    ReadOutput(ini, iniName, t);
    ReadFileList(ini, t.settings.fileList);
    ReadLastOptions(ini, t);
    if (t.settings.progress)
        ReadProgress(ini, *t.settings.progress, screen);
    return next;
}

void ApplySettingsFollowUp(const SettingsFollowUp& next, SettingsTarget t)
{
    // Without a file every tool is resolved; a path the file gave stays while it names a file.
    for (const TTool tool : {TTool::FFmpeg, TTool::FFplay, TTool::FFprobe, TTool::MediaInfo}) {
        const QString& path = ConfiguredToolPath(t.params, tool);
        if (!next.read || path.isEmpty() || !QFileInfo(path).isFile())
            StoreOwnToolPath(t.params, tool);
    }
    if (!next.read)
        return;
    if (next.toolsDir)
        t.params.ToolsDir = *next.toolsDir;
    ReloadLanguage(t.strings, t.params.LangDir, t.params.LanguageIni);
}

IniFile SettingsKeys(const TAppParams& params, const AppSettings& settings, const EncoderSettings& encoder)
{
    IniFile ini;
    WriteMain(ini, params, settings, encoder);
    if (settings.progress)
        WriteProgress(ini, *settings.progress);
    return ini;
}

bool SaveSettingsToIni(const QString& iniName, const TAppParams& params, const AppSettings& settings,
                       const EncoderSettings& encoder, const IniFile* since)
{
    // Keys this program only reads, and anything else a user put in the file, stay as they are.
    IniFile ini = IniFile::Load(iniName);
    WriteChangedKeys(ini, SettingsKeys(params, settings, encoder), since);
    return WriteFileReplacing(iniName, ini.ToText().toUtf8());
}

void LoadProgressSettings(const QString& iniName, ProgressWindowSettings& progress, const QRect& screen)
{
    QString text;
    if (!ReadSettingsText(iniName, text))
        return;
    ReadProgress(IniFile::FromText(text), progress, screen);
}
