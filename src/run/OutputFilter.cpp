// The noise lists are ffmpeg's messages that say nothing about why a file failed. Lines that do say
// why ("Invalid data found when processing input", "No space left on device") stay.
#include "run/OutputFilter.h"

#include <array>
#include <utility>

namespace {

// Leading and trailing blanks belong to the prefixes: ffmpeg indents its library lines by two.
constexpr std::array kNoisePrefixes = {
    "FFmpeg version",
    "  configuration:",
    "  libavutil ",
    "  libavcodec ",
    "  libavformat ",
    "  libavdevice ",
    "  libswscale",
    "  libpostproc",
    "  built on ",
    "  built with ",
    "  libavcore ",
    "  libavfilter ",
    "  libswresample ",
    "Unable to parse option value",
    "Multiple frames in a packet from stream",
    "[mpeg4 @ 01478BD0]",
    "-async is forwarded",
    "Press [q] to stop",
};

// Fragments match anywhere in a line and with case, while the prefixes above must start the line
// but ignore case.
constexpr std::array kNoiseFragments = {
    "Note: libopencore_amrnb supports dtx",
    "The requested thread algorithm is not supported with this thread library.",
    "Buffering several frames is not supported. Please consume all available",
    "Warning, extension is not",
    "ff asf skip",
    "ff asf bad header",
    "freeing incomplete packet size",
    "Last message repeated",
    "Invalid and inefficient vfw-avi packed B frames detected",
    "100 buffers queued in output stream",
    "Header missing",
    "start time is not set in estimate_timings_from_pts",
    "Consider increasing the value for the",
    "Application provided invalid, non monotonically increasing",
    "Non-monotonous DTS in output stream",
    "Queue input is backward in time",
    "Not yet implemented in FFmpeg, patches welcome",
    "Update your FFmpeg version to the newest one from Git",
    "Using AVStream.codec to pass codec parameters to muxers is deprecated",
    "video_delay is larger in decoder than demuxer 1 > 0.",
    "If you want to help, upload a sample",
    "pts has no value",
};

// A line is noise only when it holds both texts of one pair, anywhere and with case: a line
// holding "mpeg4" and "concealing" is dropped, while a line with "concealing" alone stays.
constexpr std::array<std::pair<const char*, const char*>, 9> kNoisePairs = {{
    {"h263 @", "warning, clipping"},
    {"vcd", "buffer underflow"},
    {"mpeg4", "Error at MB:"},
    {"mpeg4", "concealing"},
    {"mpeg @", "Invalid timestamps"},
    {"mpegts", "hdmv_pgs_subtitle"},
    {"amrnb", "Corrupt bitstream"},
    {"warning", "dct coefficients to"},
    {"overread", "enddists:"},
}};

bool IsNoise(const QString& line)
{
    // Empty lines and lines of blanks only count as noise, so they are dropped too.
    if (line.trimmed().isEmpty())
        return true;
    // Matched without case, so "FFmpeg version" also takes a line starting "ffmpeg version".
    for (const char* prefix : kNoisePrefixes)
        if (line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    for (const char* fragment : kNoiseFragments)
        if (line.contains(QLatin1String(fragment)))
            return true;
    // Checked last, since a pair needs two searches per line while a prefix or fragment needs one.
    for (const auto& [first, second] : kNoisePairs)
        if (line.contains(QLatin1String(first)) && line.contains(QLatin1String(second)))
            return true;
    return false;
}

} // namespace

void FilterOutputLines(QStringList& outputLines)
{
    // The list is changed in place; the lines that stay keep their order.
    outputLines.removeIf(IsNoise);
}
