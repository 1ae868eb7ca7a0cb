// Output path of one row: folder mode or command-line target, chapter names, the existing-file rule.
#pragma once

#include "job/OutputSettings.h"
#include "params/Types.h"

#include <QString>

class OutputClaims;
struct TFileRow;
struct TMainModuleStrings;

/// Highest counter tried for a free numbered name (name_001 ... name_100000).
inline constexpr int kMaxNumberedName = 100000;

/// What the naming decided for a row.
enum class TNameOutcome {
    New,                 ///< a free name
    Renamed,             ///< the name existed: a free numbered name instead
    Overwritten,         ///< the name exists and the output replaces it
    Skip,                ///< the name exists and the row is left out (the path is that file)
    FolderError,         ///< the unattended output folder cannot be made: the program closes
    NoFreeName,          ///< every numbered name is taken
    OutsideOutputFolder, ///< a link in the kept folder tree leads out of the output folder: the row fails
};

struct TOutputName
{
    QString path;
    TNameOutcome outcome = TNameOutcome::New;
    QString error;                ///< the message with FolderError and OutsideOutputFolder
    bool inKeptSubFolder = false; ///< the path is in a sub-folder of the output folder (kept tree)
};

/// The status text a row shows for the naming outcome (empty for a plain new name).
QString NameStatusText(TNameOutcome outcome, const TMainModuleStrings& strings);

/// Full output path for the row. `Ext` is the extension with its dot; `bChapter` marks a chapter
/// row. The input file is never chosen as the output: overwriting it takes a free numbered name
/// instead. A chapter row's number is as wide as chapterCount, the chapters of its file (at least two
/// digits).
///
/// With `claims` the chosen name is reserved for this run at once (a free name is created, so no
/// other run can take it), and a name that is one of the job's inputs (by file identity) or that
/// this run wrote already is never overwritten: it gets a numbered name (Renamed), and
/// claims->InputClash() names the input it would have replaced.
TOutputName GetOutputFileName(const TFileRow& row, const QString& Ext, bool bChapter,
                              const OutputSettings& output, const TRunParams& runParams,
                              const TMainModuleStrings& strings, OutputClaims* claims = nullptr,
                              int chapterCount = 0);

/// The row's folder below the folder it was added from ("Live/CD 1"), which the output folder gets
/// when the folder tree is kept; empty for a row added by name or from a list file, a file of the
/// added folder itself, and any folder that is not below the added one (the output never climbs
/// out of its folder).
QString KeptSubFolder(const TFileRow& row);

/// The first of path_001.ext ... path_100000.ext that is free (and, with claims, reserved for this
/// run); empty when none is.
QString GetFreeNumberedName(const QString& path, OutputClaims* claims = nullptr);
/// A chapter's number as names and untitled chapters' titles show it: two digits, or as wide as
/// chapterCount past 99.
QString ChapterNumberText(int chapterNo, int chapterCount);
/// The chapter part of an output name: "03 - Intro", "1. Intro", "07 - Chapter 07", "007 - Intro" of
/// 120 chapters, cleaned of characters a file name cannot hold (control characters become blanks).
QString ChapterFileNamePart(const QString& chapterTitle, int chapterNo, int chapterCount = 0);
