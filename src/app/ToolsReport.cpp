// The tools report.
#include "app/ToolsReport.h"

#include "analysis/MediaInfoLib.h"
#include "common/Conversion.h"
#include "common/ElfFile.h"
#include "common/FileSearch.h"
#include "common/Files.h"
#include "common/PeFile.h"
#include "common/Strings.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "process/ToolVersion.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A newline followed by 83 dashes. It closes each tool section and each library block.
const QString kSeparator = QStringLiteral("\n") + QString(83, QChar('-'));
// The groups are listed in this order: all av libraries, then sw, then post.
const char* const kLibraryPrefixes[] = {"av", "sw", "post"};

// Example: "File name:" has 10 characters, so at width 18 it gets 8 leading spaces.
QString Label(const char* text, int width)
{
    return PadLeft(QString::fromLatin1(text), width, QChar(' '));
}

// PE headers are tried first, then ELF. "unknown" appears only when neither reader found a valid
// header and at least one found damage. An empty result drops the binary-type line.
QString BinaryType(const QString& path)
{
    TPeFile pe;
    pe.FileName = path;
    pe.ReadFileInfo();
    if (pe.Verdict == TBinaryVerdict::Valid)
        return QStringLiteral("%1-bit %2").arg(pe.Bits).arg(pe.InfoStr);
    TElfFile elf;
    elf.FileName = path;
    elf.ReadFileInfo();
    if (elf.Verdict == TBinaryVerdict::Valid)
        return QStringLiteral("%1-bit %2").arg(elf.Bits).arg(elf.InfoStr);
    if (pe.Verdict == TBinaryVerdict::Damaged || elf.Verdict == TBinaryVerdict::Damaged)
        return QStringLiteral("unknown");
    return {};
}

QString Section(const char* name, const QString& block)
{
    return QString::fromLatin1(name) + QChar('\n') + block + kSeparator;
}

// A Linux library name "libavcodec.so.59" belongs to the group of "av".
bool InGroup(const QString& fileName, const char* prefix)
{
    // Case-insensitive. Example: "av" matches both "AVcodec-59.dll" and "libavcodec.so.59".
    const QString group = QString::fromLatin1(prefix);
    return fileName.startsWith(group, Qt::CaseInsensitive) ||
           fileName.startsWith(QStringLiteral("lib") + group, Qt::CaseInsensitive);
}

QString FindLibrary(const QString& name, const QString& programDir)
{
    // A name containing a slash is not searched.
    if (name.contains(QChar('/')))
        return {};
    // The program's folder is searched first, then the system folders, and the first regular file
    // wins. canonicalFilePath resolves links, so two names for one library end up as one path for
    // the duplicate removal below.
    for (const QString& folder : QStringList{programDir} + SystemLibraryFolders()) {
        const QFileInfo info(folder + QChar('/') + name);
        if (info.isFile())
            return info.canonicalFilePath();
    }
    return {};
}

// A configured location the lookup passed over, and why: otherwise the report would show another
// copy of the tool as if it were the one the user chose.
QString ConfiguredNote(const TAppParams& params, TTool tool, const QString& used, int labelWidth)
{
    // The copy exists because ConfiguredToolPath takes a non-const TAppParams.
    TAppParams copy = params;
    const QString configured = ConfiguredToolPath(copy, tool).trimmed();
    if (configured.isEmpty())
        return {};
    // The path is resolved against the current folder, as the settings read does.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(configured));
    const QFileInfo info(path);
    // No note is made when the configured path is a regular file, or when it is the path in use.
    if (info.isFile() || path == used)
        return {};
    const QString why = info.isDir()    ? QStringLiteral("a folder, not the program file")
                        : info.exists() ? QStringLiteral("not a regular file")
                                        : QStringLiteral("no such file");
    return Label("Configured:", labelWidth) + QChar(' ') + path + QStringLiteral(" (not used: ") + why +
           QChar(')');
}

// A tool's section: what was configured and not used, then the file that is used.
QString ToolSection(const char* name, const TAppParams& params, TTool tool, const QString& path,
                    int labelWidth, const QString& version)
{
    const QString note = ConfiguredNote(params, tool, path, labelWidth);
    const QString block = ToolFileBlock(path, labelWidth, version);
    if (note.isEmpty())
        return Section(name, block);
    // A tool that was not found has an empty block, so its section shows only the note.
    return Section(name, block.isEmpty() ? note : note + QChar('\n') + block);
}

} // namespace

QString ToolFileBlock(const QString& path, int labelWidth, const QString& version)
{
    const QFileInfo info(path);
    // An empty path or a path that is not a regular file gives an empty block.
    if (path.isEmpty() || !info.isFile())
        return {};
    const qint64 size = GetFileSizeInt(path);
    QString block = Label("File name:", labelWidth) + QChar(' ') + info.absoluteFilePath();
    block += QChar('\n') + Label("File size:", labelWidth) + QChar(' ') +
             InsertNumSeparators(size, QChar(' ')) + QStringLiteral(" bytes (") +
             GetFileSizeStr(size).trimmed() + QChar(')');
    // The checksum is shown as 8 uppercase hexadecimal digits after "$". For example, 0x1a2b
    // prints as $00001A2B.
    block += QChar('\n') + Label("File CRC32:", labelWidth) + QStringLiteral(" $") +
             QStringLiteral("%1").arg(GetFileCrc32(path), 8, 16, QChar('0')).toUpper();
    if (const QString type = BinaryType(path); !type.isEmpty())
        block += QChar('\n') + Label("Binary type:", labelWidth) + QChar(' ') + type;
    if (!version.isEmpty())
        block += QChar('\n') + Label("Product version:", labelWidth) + QChar(' ') + version;
    return block;
}

QStringList FFmpegLibraryFiles(const QString& ffmpegPath)
{
    const QString dir = QFileInfo(ffmpegPath).absolutePath();
    TElfFile program;
    program.FileName = ffmpegPath;
    program.ReadFileInfo();
    QStringList files;
    for (const char* prefix : kLibraryPrefixes) {
        QStringList group;
        // Finds the files matching, for example, "av*.dll" in the program's folder.
        SearchFiles(QString::fromLatin1(prefix) + QStringLiteral("*.dll"), dir, group, 0);
        // These are the library names the ELF reader lists as needed by the program.
        for (const QString& name : program.Needed)
            if (InGroup(name, prefix))
                if (const QString path = FindLibrary(name, dir); !path.isEmpty())
                    group << path;
        // Each group is de-duplicated and then sorted by file name, ignoring case.
        group.removeDuplicates();
        std::sort(group.begin(), group.end(), [](const QString& a, const QString& b) {
            return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
        });
        // A path taken by an earlier group is not listed again.
        for (const QString& path : group)
            if (!files.contains(path))
                files << path;
    }
    return files;
}

QString BuildToolsReport(const TAppParams& params, int labelWidth)
{
    const ToolLocator tools(params);
    const QString ffmpeg = tools.GetFFmpegExe();
    const QString ffplay = tools.GetFFplayExe();
    const QString ffprobe = tools.GetFFprobeExe();
    const QString mediaInfo = tools.GetMediaInfoDll();
    // The MediaInfo version line appears only when the library loads. Otherwise the version is
    // empty and the line is dropped.
    const QString mediaInfoVersion = LoadMediaInfoLib(mediaInfo) ? MediaInfoLibVersion() : QString();

    QString report =
        ToolSection("FFmpeg", params, TTool::FFmpeg, ffmpeg, labelWidth, ToolVersionLine(ffmpeg));
    report += QChar('\n') +
              ToolSection("FFplay", params, TTool::FFplay, ffplay, labelWidth, ToolVersionLine(ffplay));
    report += QChar('\n') +
              ToolSection("FFprobe", params, TTool::FFprobe, ffprobe, labelWidth, ToolVersionLine(ffprobe));
    report += QChar('\n') +
              ToolSection("MediaInfo", params, TTool::MediaInfo, mediaInfo, labelWidth, mediaInfoVersion);
    // The library section is added only when ffmpeg was found and its folder exists.
    if (ffmpeg.isEmpty() || !QFileInfo(QFileInfo(ffmpeg).absolutePath()).isDir())
        return report;
    report += QStringLiteral("\nFFMPEG LIBRARIES");
    for (const QString& library : FFmpegLibraryFiles(ffmpeg))
        report += QChar('\n') + ToolFileBlock(library, labelWidth) + kSeparator;
    return report;
}
