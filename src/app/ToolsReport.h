// The plain-text report on the external tools: paths, sizes, CRC-32, binary type, version, and the
// FFmpeg libraries the ffmpeg program uses.
#pragma once

#include "params/Types.h"

#include <QString>

/// The labels of a file block are right-aligned in this many characters.
inline constexpr int kToolsReportLabelWidth = 18;

/// The report on ffmpeg, ffplay, ffprobe, the MediaInfo library and the FFmpeg libraries. Reads every
/// file whole for its CRC-32 and asks each program for -version: build it off the window thread.
/// Throws std::runtime_error (path and reason) when a listed file exists but cannot be read.
QString BuildToolsReport(const TAppParams& params, int labelWidth = kToolsReportLabelWidth);

/// One file's block: name, size, CRC-32, binary type when the file is an executable ("unknown" when
/// its headers are cut or lie), and the version text when one is given. Empty for a missing file.
QString ToolFileBlock(const QString& path, int labelWidth, const QString& version = {});

/// The FFmpeg libraries beside the ffmpeg program (Windows builds: av*.dll, sw*.dll, post*.dll) and
/// those the program asks the loader for (libav*, libsw*, libpostproc*), each once, as real files.
QStringList FFmpegLibraryFiles(const QString& ffmpegPath);
