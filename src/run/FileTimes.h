// Keeping a source file's dates on its output file.
#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

/// The dates of a file that can be carried over. Linux cannot set a creation time, so the access
/// and modification times (with nanoseconds) are what travels.
struct TFileTimes
{
    qint64 accessSec = 0;
    long accessNsec = 0;
    qint64 modifySec = 0;
    long modifyNsec = 0;
};

/// The file's times; empty when the file cannot be read.
std::optional<TFileTimes> ReadFileTimes(const QString& path);
/// Sets the access and modification times; false when the file cannot be changed.
bool WriteFileTimes(const QString& path, const TFileTimes& times);
