// One row of a job file for GNU parallel: the vorcasta-cli command that converts that row alone on
// whichever host runs it, written as a shell line, and the same line read back.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The version of the job line; a line of another version is refused by the host that runs it.
inline constexpr int kJobLineVersion = 1;

/// Where a row stands in the list it was exported from: what automatic track numbers are made of.
struct TJobPlace
{
    int index = 0;        ///< in the list, from 0
    int rowCount = 1;     ///< rows in the list
    int chapterNo = 0;    ///< a chapter row's number, from 1; 0: the whole file
    int chapterCount = 0; ///< chapters of a chapter row's file

    bool operator==(const TJobPlace&) const = default;
};

/// What one job line says about its row.
struct TJobRow
{
    int id = 0;            ///< from 1, unique in its job file
    int count = 0;         ///< rows in the job file
    qint64 exportTime = 0; ///< seconds since 1970 (UTC): an output newer than this is this job's
    TJobPlace place;
    QString input;
    QString output;       ///< the name claimed at export
    QStringList settings; ///< the setting parameters ("-format=mp3" ...), the same on every line

    bool operator==(const TJobRow&) const = default;
};

/// The program's arguments for the row, ending with the check that covers all before it.
QStringList JobRowArguments(const TJobRow& row);
/// The shell line: the program and every argument single-quoted, so nothing in a file name or tag
/// text is read by the shell. Empty when an argument holds a line break (a job file holds one
/// command per line).
QString JobLineText(const QString& program, const QStringList& arguments);

/// The check value the last argument carries: the line's version and a digest of the arguments.
QString JobCheckValue(const QStringList& argumentsBefore);
/// Empty when the arguments end with a check that matches them; else why the line cannot be run.
QString JobCheckProblem(const QStringList& arguments);

/// "-jobrow=ID/COUNT/TIME" and "-jobplace=INDEX/ROWS/CHAPTER/CHAPTERS" read back; none when malformed.
std::optional<TJobRow> JobRowFromOptions(const QString& rowValue, const QString& placeValue);

/// The words of a shell line as the shell would split it, for lines of the single-quoted form
/// (bare words, '...' and backslash escapes); none for anything else (unterminated quotes).
std::optional<QStringList> ShellWords(const QString& line);
/// The row a job line runs (its -jobrow, -jobplace, -outfile and the file after "--"); none when the
/// line is not a job line.
std::optional<TJobRow> JobRowFromLine(const QString& line);
