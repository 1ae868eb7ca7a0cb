// The file names of the tools and of their version files on this platform.
#pragma once

#include <QString>

/// File name of a tool on this platform ("ffmpeg", "libmediainfo.so.0"; ".exe"/".dll" on Windows).
/// tool is "ffmpeg", "ffplay", "ffprobe" or "MediaInfo" (any case); empty for other names.
QString ToolFileName(const QString& tool);
/// Version file name of a tool ("ffmpeg.ver", "MediaInfo.ver"); empty for unknown tools.
QString ToolVerFileName(const QString& tool);
