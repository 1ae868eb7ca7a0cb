// Small files that tests write as input and read back to check what the program wrote.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

/// Writes the bytes as the whole file, making its folder first; fails the calling test when the
/// file cannot be opened.
inline void WriteText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// The text as UTF-8.
inline void WriteText(const QString& path, const QString& text)
{
    WriteText(path, text.toUtf8());
}

inline void WriteText(const QString& path, const char* text)
{
    WriteText(path, QByteArray(text));
}

/// An empty file, its folder made first.
inline void Touch(const QString& path)
{
    WriteText(path, QByteArray());
}

/// The whole file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef Q_OS_LINUX
#include <csignal>
#include <functional>
#include <sys/resource.h>

/// Runs the step with a file-size limit of `bytes`: every write past it fails as on a full disk,
/// also for root (whom read-only files do not stop). Returns the step's result.
inline bool WithFullDisk(rlim_t bytes, const std::function<bool()>& step)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = step();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    return result;
}
#endif
