// The credits: versions asked of each library and tool when the About window opens.
#include "app/Credits.h"

#include "analysis/MediaInfoLib.h"
#include "params/ToolLocator.h"
#include "process/ToolVersion.h"

#include <taglib/taglib.h>
#include <zlib.h>

QString FFmpegLicence(const QString& versionOutput)
{
    const bool gpl = versionOutput.contains(QStringLiteral("--enable-gpl"));
    const bool version3 = versionOutput.contains(QStringLiteral("--enable-version3"));
    // Checked first: a build configured with both non-free and GPL options is reported as
    // non-free.
    if (versionOutput.contains(QStringLiteral("--enable-nonfree")))
        return QStringLiteral("non-free build, not redistributable");
    if (gpl)
        return version3 ? QStringLiteral("GPL 3 or later") : QStringLiteral("GPL 2 or later");
    // Without --enable-gpl the build counts as LGPL, version 3 when --enable-version3 is present,
    // else 2.1.
    return version3 ? QStringLiteral("LGPL 3 or later") : QStringLiteral("LGPL 2.1 or later");
}

QString FFmpegVersionOf(const QString& firstLine)
{
    const QStringList words = firstLine.split(QChar(' '), Qt::SkipEmptyParts);
    const qsizetype at = words.indexOf(QStringLiteral("version"));
    return at >= 0 && at + 1 < words.size() ? words[at + 1] : firstLine;
}

QList<TCredit> Credits(const TAppParams& params)
{
    const ToolLocator tools(params);
    const QString ffmpegOutput = ToolVersionOutput(tools.GetFFmpegExe());
    // Only the first line, trimmed; an ffmpeg that gives no output leaves the version, the detail
    // and the licence empty.
    const QString ffmpegLine = ffmpegOutput.section(QChar('\n'), 0, 0).trimmed();
    // Empty when the library does not load. Then the version taken from it is empty too, while a
    // text without " - v" is kept whole.
    const QString mediaInfo = LoadMediaInfoLib(tools.GetMediaInfoDll()) ? MediaInfoLibVersion() : QString();
    // "MediaInfoLib - v23.04"
    const QString mediaInfoVersion = mediaInfo.section(QStringLiteral(" - v"), -1).trimmed();
    // Qt and zlib report the versions of the loaded libraries, TagLib the one built in by its
    // macros; none of these three needs a tool or library load.
    return {
        {QStringLiteral("Qt"),
         QString::fromLatin1(qVersion()),
         {},
         QStringLiteral("LGPL 3"),
         QStringLiteral("https://www.qt.io/")},
        {QStringLiteral("TagLib"),
         QStringLiteral("%1.%2.%3")
             .arg(TAGLIB_MAJOR_VERSION)
             .arg(TAGLIB_MINOR_VERSION)
             .arg(TAGLIB_PATCH_VERSION),
         {},
         QStringLiteral("LGPL 2.1 or MPL 1.1"),
         QStringLiteral("https://taglib.org/")},
        {QStringLiteral("MediaInfo"), mediaInfoVersion, mediaInfo, QStringLiteral("BSD 2-Clause"),
         QStringLiteral("https://mediaarea.net/MediaInfo")},
        {QStringLiteral("FFmpeg"), ffmpegLine.isEmpty() ? QString() : FFmpegVersionOf(ffmpegLine), ffmpegLine,
         ffmpegOutput.isEmpty() ? QString() : FFmpegLicence(ffmpegOutput),
         QStringLiteral("https://ffmpeg.org/")},
        {QStringLiteral("zlib"),
         QString::fromLatin1(zlibVersion()),
         {},
         QStringLiteral("zlib licence"),
         QStringLiteral("https://zlib.net/")},
    };
}
