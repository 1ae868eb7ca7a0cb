// File times through stat/utimensat, which keep nanoseconds that QFileInfo would round.
#include "run/FileTimes.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

std::optional<TFileTimes> ReadFileTimes(const QString& path)
{
    struct stat st
    {
    };
    // stat follows a symbolic link, so the times read are those of the file it points to.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return TFileTimes{st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool WriteFileTimes(const QString& path, const TFileTimes& times)
{
    // Index 0 is the access time and index 1 the modification time, the order utimensat takes them
    // in.
    const timespec ts[2] = {{time_t(times.accessSec), times.accessNsec},
                            {time_t(times.modifySec), times.modifyNsec}};
    // Flags 0 follows a symbolic link, and a relative path is taken from the current folder.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, 0) == 0;
}
