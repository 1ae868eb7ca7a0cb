// Where the four external tools are: looked up afresh at each use, without writing anything.
#include "params/ToolLocator.h"

#include "params/AppParams.h"
#include "params/VerFileListing.h"

#include "common/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A tool's name as the file names and version files know it, paired with the build its version
// file must name.
struct ToolRow
{
    const char* name;
    const char* version;
};

// The default branch covers FFmpeg and any other enum value.
ToolRow RowOf(TTool tool)
{
    switch (tool) {
    case TTool::FFplay:
        return {"ffplay", kFFmpegToolsVersion};
    case TTool::FFprobe:
        return {"ffprobe", kFFmpegToolsVersion};
    case TTool::MediaInfo:
        return {"MediaInfo", kMediaInfoToolsVersion};
    default:
        return {"ffmpeg", kFFmpegToolsVersion};
    }
}

// Only an existing regular file counts; an empty path or a folder does not.
bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The multiarch subfolder for the architecture this is compiled for. It is empty elsewhere, and
// the caller then skips those folders.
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
    // The programs are searched along PATH. MediaInfo is a library, so it is looked for only in
    // the system library folders.
    if (tool.compare(QStringLiteral("MediaInfo"), Qt::CaseInsensitive) != 0)
        return QStandardPaths::findExecutable(fileName);
    for (const QString& folder : SystemLibraryFolders()) {
        const QString path = folder + u'/' + fileName;
        if (IsFile(path))
            return path;
    }
    return {};
}

} // namespace

QStringList SystemLibraryFolders()
{
#ifdef Q_OS_WIN
    return {};
#else
    const QString triplet = MultiarchTriplet();
    // The order is /usr/local/lib, /usr/lib/<triplet>, /usr/lib, then /lib/<triplet>, and the
    // first existing file wins in FindSystemTool.
    QStringList folders{QStringLiteral("/usr/local/lib")};
    if (!triplet.isEmpty())
        folders << QStringLiteral("/usr/lib/") + triplet;
    folders << QStringLiteral("/usr/lib");
    if (!triplet.isEmpty())
        folders << QStringLiteral("/lib/") + triplet;
    return folders;
#endif
}

ToolLocator::ToolLocator(const TAppParams& params)
    : m_configured{params.ffmpeg, params.ffplay, params.ffprobe, params.MediaInfoDll},
      m_toolsDir(params.ToolsDir), m_verFiles(params.VerFiles)
{
    // A record that was never filled by InitAppParams has no listing. The locator then lists the
    // version files of AppDir, or of the executable's folder when AppDir is empty.
    if (!m_verFiles)
        m_verFiles =
            std::make_shared<const VerFileListing>(params.AppDir.isEmpty() ? GetAppDir() : params.AppDir);
}

QString ToolLocator::LocateOwn(TTool tool) const
{
    const ToolRow row = RowOf(tool);
    const QString name = QString::fromLatin1(row.name);
    // m_configured is indexed by the enum's value. The constructor's order must therefore follow
    // TTool: FFmpeg, FFplay, FFprobe, MediaInfo.
    const QString& configured = m_configured[static_cast<size_t>(tool)];
    // A relative configured path is resolved against the current directory at each call, so a
    // change of directory changes the result.
    const QString candidate =
        configured.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(configured));
    if (IsFile(candidate))
        return candidate;
    const QString inToolsDir = DefaultToolPath(m_toolsDir, name);
    if (IsFile(inToolsDir))
        return inToolsDir;
    // The version files are tried last, and they must name the 64-bit build and this tool's
    // version.
    const QString byVersion =
        m_verFiles->Find(name, QString::fromLatin1(kToolsBits), QString::fromLatin1(row.version));
    return IsFile(byVersion) ? byVersion : QString();
}

QString ToolLocator::Locate(TTool tool) const
{
    const QString own = LocateOwn(tool);
    // The system's copy is looked for only when the program's own chain finds nothing.
    return own.isEmpty() ? FindSystemTool(QString::fromLatin1(RowOf(tool).name)) : own;
}

// Returns a reference into the record, so a caller can write the path. Any value other than the
// three named tools maps to ffmpeg.
QString& ConfiguredToolPath(TAppParams& params, TTool tool)
{
    switch (tool) {
    case TTool::FFplay:
        return params.ffplay;
    case TTool::FFprobe:
        return params.ffprobe;
    case TTool::MediaInfo:
        return params.MediaInfoDll;
    default:
        return params.ffmpeg;
    }
}

// When the own chain finds nothing, this stores an empty path and clears the earlier configured
// one.
void StoreOwnToolPath(TAppParams& params, TTool tool)
{
    // The system's copy is never kept: kept, it would read as a configured path at the next lookup
    // and hide a tools folder set after it.
    ConfiguredToolPath(params, tool) = ToolLocator(params).LocateOwn(tool);
}
