// Reading the input banner that `ffmpeg -i FILE` prints: duration, start, bitrate, stream lines.
#pragma once

#include "analysis/VideoFileInfo.h"

#include <QString>
#include <QStringList>

/// "hh:mm:ss.ff" to seconds; "." and "," both count as the decimal mark, blanks are ignored.
/// A text without ":" (such as "N/A") gives 0.
double MediaTimeStrToSec(const QString& text);

/// Fills the record from the banner lines: the duration line (duration, start, playing time, an
/// estimate of the first video bitrate), the raw stream lines, then the video and audio entries
/// parsed from those lines. Streams beyond the record's entries are counted, not stored.
void ParseFFmpegBanner(const QStringList& lines, TVideoFileInfo& info);

/// The stream's number in the container from a line such as "Stream #0:1[0x2](eng): Audio: ...";
/// false when the line has no "#" or no number follows the first ":".
bool ParseBannerStreamIndex(const QString& line, int& index);
