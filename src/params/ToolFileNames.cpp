// The file names of the tools and of their version files on this platform.
#include "params/ToolFileNames.h"

#include "common/Strings.h"

QString ToolVerFileName(const QString& tool)
{
    // Each name is compared in its UpperTrim form against upper-case literals. A name matching
    // none of them gets no version file name.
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
    // On Windows the programs take ".exe", and MediaInfo is a DLL rather than a shared library.
    const QString suffix = QStringLiteral(".exe");
#else
    if (upper == QStringLiteral("MEDIAINFO"))
        return QStringLiteral("libmediainfo.so.0");
    // The suffix is empty on other platforms, so the program name stands alone.
    const QString suffix;
#endif
    if (upper == QStringLiteral("FFMPEG") || upper == QStringLiteral("FFPLAY") ||
        upper == QStringLiteral("FFPROBE"))
        return upper.toLower() + suffix;
    return {};
}
