// The libraries and tools the program is made with, as found at run time, for the About window.
#pragma once

#include "params/Types.h"

#include <QList>
#include <QString>

struct TCredit
{
    QString name;
    QString version; ///< as the library or tool reports it now ("5.1.9-0+deb12u1"); empty when absent
    QString detail;  ///< the whole text it was taken from (ffmpeg's first -version line)
    QString licence;
    QString url;
};

/// The licence an FFmpeg build is under, from its -version output's configuration line.
QString FFmpegLicence(const QString& versionOutput);

/// "5.1.9-0+deb12u1" of "ffmpeg version 5.1.9-0+deb12u1 Copyright ..."; the line when it has no such word.
QString FFmpegVersionOf(const QString& firstLine);

/// Qt, TagLib, the MediaInfo library, the FFmpeg tools and zlib. Asks ffmpeg for -version and loads
/// the MediaInfo library when it is not loaded yet: call it off the window thread.
QList<TCredit> Credits(const TAppParams& params);
