// Output path of one row: folder mode or command-line target, chapter names, the existing-file rule.
#pragma once

#include "params/Types.h"
#include "job/OutputSettings.h"

#include <QString>

class OutputClaims;
struct TFileRow;
struct TMainModuleStrings;

/// The error text that tells the driver to leave the row out.
inline constexpr const char* kSkipRow = "skip";
/// Highest counter tried for a free numbered name (name_001 ... name_100000).
inline constexpr int kMaxNumberedName = 100000;

/// Full output path for the row. `Ext` is the extension with its dot; `bChapter` marks a chapter
/// row. When the output exists, `sStatus` receives the status text (Skipped, OK - Renamed,
/// OK - Overwritten) for the caller to show (not in batch-script mode); `sErr` receives "skip" for a
/// row to leave out, or the folder message when the unattended output folder cannot be created
/// (then the path is empty and *closeRequested tells the caller to close the program). Otherwise
/// both stay as the caller set them. The input file is never chosen as the output: overwriting it
/// takes a free numbered name instead. An empty path without an error means no free name was left.
///
/// With `claims` the chosen name is reserved for this run at once (a free name is created, so no
/// other run can take it), and a name that is one of the job's inputs (by file identity) or that
/// this run wrote already is never overwritten: it gets a numbered name and the status
/// OK - Renamed, and claims->InputClash() names the input it would have replaced.
QString GetOutputFileName(const TFileRow& row, const QString& Ext, bool bChapter, QString& sStatus,
                          QString& sErr, const OutputSettings& output, const TRunParams& runParams,
                          const TMainModuleStrings& strings, bool* closeRequested = nullptr,
                          OutputClaims* claims = nullptr);

/// The first of path_001.ext ... path_100000.ext that is free (and, with claims, reserved for this
/// run); empty when none is.
QString GetFreeNumberedName(const QString& path, OutputClaims* claims = nullptr);
/// The chapter part of an output name: "03 - Intro", "1. Intro", "07 - Chapter 07", cleaned of
/// characters a file name cannot hold.
QString ChapterFileNamePart(const QString& chapterTitle, int chapterNo);
