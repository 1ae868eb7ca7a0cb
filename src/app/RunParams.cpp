// The command line: tool paths, files and list files, profile, output and unattended options.
#include "app/RunParams.h"

#include "common/Files.h"
#include "params/AppParams.h"
#include "profiles/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An empty path is refused before the file system is asked. A folder is not a file, so a folder
// parameter falls through to addOther.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Both '/' and the native separator count as a folder part. Where they differ, "sub\x.ini" and
// "sub/x.ini" are both taken as paths and are never looked up in the profiles folder.
bool HasFolderPart(const QString& path)
{
    return path.contains(QChar('/')) || path.contains(QDir::separator());
}

// The tool path changes only when the value names an existing file; otherwise the earlier setting
// stays.
void TakeToolIfExists(QString& field, const QString& path)
{
    if (IsFile(path))
        field = path;
}

// A folder that does not exist changes nothing, not even ToolsDir. Inside an existing folder each
// tool is replaced on its own, so a folder holding only FFmpeg keeps the earlier MediaInfo path.
void ApplyToolsFolder(TAppParams& p, const QString& value)
{
    const QString folder = NormalizeDir(value);
    if (!DirExists(folder))
        return;
    p.ToolsDir = folder;
    // The tools folder of the command line keeps its tools in "FFmpeg" and "MediaInfo"; ffprobe
    // is left as it was.
    TakeToolIfExists(p.ffmpeg, folder + "/FFmpeg/" + ToolFileName("ffmpeg"));
    TakeToolIfExists(p.ffplay, folder + "/FFmpeg/" + ToolFileName("ffplay"));
    TakeToolIfExists(p.MediaInfoDll, folder + "/MediaInfo/" + ToolFileName("MediaInfo"));
}

// The profiles folder's file of that name; letter case is ignored as on the file systems the profile
// names were first typed for.
QString FindInProfilesDir(const QString& profilesDir, const QString& name)
{
    // The exact name is tried first, then the sorted file list is scanned for a case-insensitive
    // match. With no match the exact path is still returned, so the caller's IsFile fails and the
    // value is reported as missing.
    const QDir dir(profilesDir);
    if (IsFile(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

// "default" in any case resets the encoder settings and selects list entry 1. Otherwise ".ini" is
// added unless the suffix already is ini in any case: "rock" becomes "rock.ini", while "rock.INI"
// stays. A bare name that does not exist relative to the current folder is looked up in
// ProfilesDir. The loaded file is recorded; on failure the value as given is.
void ApplyProfile(const QString& value, RunParamsTarget& t, RunParamsResult& result)
{
    if (value.toUpper() == QLatin1String("DEFAULT")) {
        SetDefaultParams(t.encoder, t.autoText);
        result.profileEntry = 1;
        return;
    }
    QString file = value;
    if (QFileInfo(file).suffix().toUpper() != QLatin1String("INI"))
        file += QStringLiteral(".ini");
    if (!IsFile(file) && !HasFolderPart(file))
        file = FindInProfilesDir(t.params.ProfilesDir, file);
    if (IsFile(file) && LoadProfile(file, t.encoder))
        result.loadedProfiles << file;
    else
        result.missingProfiles << value;
}

// The whole upper-cased, trimmed parameter is compared, so "-overwrite=skip" matches kSkip. An
// unknown value such as "-overwrite=maybe" returns false and leaves the parameter to the later
// branches. bOverwriteParams records that the command line chose the mode.
bool SetOverwrite(const QString& upper, TRunParams& rp)
{
    static const QStringList kRename{"-OVERWRITE=0", "-OVERWRITE=FALSE", "-OVERWRITE=RENAME"};
    static const QStringList kOverwrite{"-OVERWRITE=1", "-OVERWRITE=TRUE", "-OVERWRITE=OVERWRITE"};
    static const QStringList kSkip{"-OVERWRITE=2", "-OVERWRITE=SKIP"};
    TOverwriteParams value = opRename;
    if (kRename.contains(upper))
        value = opRename;
    else if (kOverwrite.contains(upper))
        value = opOverwrite;
    else if (kSkip.contains(upper))
        value = opSkip;
    else
        return false;
    rp.bOverwriteParams = true;
    rp.Overwrite = value;
    return true;
}

// A bare "-silent" means no progress display, the same as "-silent=1". Anything unlisted returns
// false and is handled by the later branches.
bool SetSilent(const QString& upper, TRunParams& rp)
{
    static const QStringList kNormal{"-SILENT=0", "-SILENT=FALSE"};
    static const QStringList kQuiet{"-SILENT", "-SILENT=1", "-SILENT=TRUE"};
    static const QStringList kNoErrors{"-SILENT=2", "-SILENT=NOERRORS"};
    if (kNormal.contains(upper))
        rp.Silent = slNormal;
    else if (kQuiet.contains(upper))
        rp.Silent = slNoProgress;
    else if (kNoErrors.contains(upper))
        rp.Silent = slNoErrors;
    else
        return false;
    return true;
}

// This receives the parameter with its blanks, because a file name is taken exactly. When no file
// exists, the parameter goes to addOther, unless it is empty or starts with '-' after its leading
// blanks; such an unknown option is dropped. An existing ".lst" file (any case) goes to
// loadFileList, and any other file goes to addFile. A missing callback ignores it.
void AddNamedFile(const QString& param, RunParamsTarget& t)
{
    const QString file = ExistingNamedFile(param);
    if (file.isEmpty()) {
        if (t.addOther && !param.isEmpty() && !WithoutLeadingBlanks(param).startsWith(QChar('-')))
            t.addOther(param);
        return;
    }
    const bool isList = QFileInfo(file).suffix().toUpper() == QLatin1String("LST");
    const auto& action = isList ? t.loadFileList : t.addFile;
    if (action)
        action(file);
}

// An option is recognised with the blanks around it dropped; a file name is taken exactly as given.
void ParseOne(const QString& given, RunParamsTarget& t, RunParamsResult& result)
{
    // Options are recognised with leading blanks removed; `upper` also drops trailing blanks for
    // the whole-word options.
    const QString param = WithoutLeadingBlanks(given);
    const QString upper = param.trimmed().toUpper();
    TAppParams& p = t.params;
    TRunParams& rp = p.RunParams;
    // Prefixes are compared on the parameter itself so the value starts right after them.
    auto starts = [&](const char* prefix) {
        return param.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    // The prefix length counts from the first non-blank character. RunParamValue strips the
    // leading blanks again, so the offset lands right after the "=". For example, `
    // -outdir="C:/x"` gives C:/x.
    auto ValueAfter = [](const QString& option, const char* prefix) {
        return RunParamValue(option, qsizetype(qstrlen(prefix)));
    };

    // The first matching branch wins. The overwrite and silent words are tried before -OUTDIR and
    // -OUTFILE, and whatever matches no option is handled as a file or name.
    if (starts("-FFMPEG="))
        TakeToolIfExists(p.ffmpeg, ValueAfter(param, "-FFMPEG="));
    else if (starts("-FFPLAY="))
        TakeToolIfExists(p.ffplay, ValueAfter(param, "-FFPLAY="));
    else if (starts("-MEDIAINFO="))
        TakeToolIfExists(p.MediaInfoDll, ValueAfter(param, "-MEDIAINFO="));
    else if (starts("-TOOLS="))
        ApplyToolsFolder(p, ValueAfter(param, "-TOOLS="));
    else if (upper == QLatin1String("-AUTOCONVERT"))
        rp.bAutoConvert = true;
    else if (upper == QLatin1String("-AUTOCLOSE"))
        rp.bAutoClose = true;
    else if (starts("-PROFILE="))
        ApplyProfile(ValueAfter(param, "-PROFILE="), t, result);
    else if (SetOverwrite(upper, rp) || SetSilent(upper, rp))
        return;
    else if (starts("-OUTDIR="))
        rp.OutDir = NormalizeDir(ValueAfter(param, "-OUTDIR="));
    else if (starts("-OUTFILE="))
        rp.OutFile = ValueAfter(param, "-OUTFILE=");
    else
        AddNamedFile(given, t);
}

} // namespace

// Only leading blanks go, and any Unicode space, tabs included, counts. Trailing blanks stay part
// of the text.
QString WithoutLeadingBlanks(const QString& param)
{
    qsizetype start = 0;
    while (start < param.size() && param.at(start).isSpace())
        ++start;
    return param.mid(start);
}

// Every double quote in the value is removed, not just the enclosing pair. For example,
// `-outfile="a b".mp3` with prefixLength 9 gives "a b.mp3".
QString RunParamValue(const QString& param, qsizetype prefixLength)
{
    QString value = WithoutLeadingBlanks(param).mid(prefixLength);
    value.remove(QChar('"'));
    return value;
}

QString ExistingNamedFile(const QString& param)
{
    // The system has already taken the quotes off; a name that only exists without them is a
    // parameter quoted twice.
    if (IsFile(param))
        return param;
    // The quotes are removed from a copy, because param is const.
    const QString unquoted = QString(param).remove(QChar('"'));
    return IsFile(unquoted) ? unquoted : QString();
}

// The target is passed by value, but its params and encoder are references, so every change
// reaches the caller's objects. The callbacks are copies of the caller's.
RunParamsResult ParseRunParams(const QStringList& args, RunParamsTarget target)
{
    RunParamsResult result;
    for (const QString& arg : args)
        ParseOne(arg, target, result);
    return result;
}
