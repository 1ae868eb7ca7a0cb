// The command line of vorcasta-cli: the program's own parameters plus the few of the headless tool.
#pragma once

#include "app/SettingOptions.h"

#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions
{
    QStringList programArgs;       // handed to the program's parameter reader in their order
    QString saveScript;            // -savebat=FILE
    QString saveJobs;              // -savejobs=FILE: a job file for GNU parallel
    bool jobPathsRelative = false; // -jobpaths=relative: job lines for hosts without shared storage
    QString report;                // -report=JOBFILE: the results of a job file's run, merged
    QString jobRow;                // -jobrow=ID/COUNT/TIME: this run is one row of a job file
    QString jobPlace;              // -jobplace=INDEX/ROWS/CHAPTER/CHAPTERS: where that row stood
    bool jobCheck = false;         // -jobcheck=VALUE given (checked against the raw arguments)
    std::optional<int> jobs;       // -jobs=N: rows converted at once (0: one per core)
    std::optional<bool> verify;    // -verify=on|off: decode each written file before it takes its name
    bool json = false;             // -json: the results as JSON objects, one line each
    SettingOptions settings;       // encoder, output and tag settings for this run
    QString mirror;                // -mirror=SOURCE: keep the output folder in step with SOURCE
    bool prune = false;            // -prune=on: a mirror removes the outputs whose source is gone
    bool watch = false;            // -watch: the mirror keeps running and follows SOURCE
    bool pictures = false;         // -pictures=on: a mirror copies the folders' cover pictures too
    bool playlists = false;        // -playlists=on: a mirror keeps a playlist in each output folder
    std::optional<int> settle;     // -settle=SECONDS: a changed file waits this long unchanged
    bool help = false;
    bool version = false;
    bool autoConvert = false;
    QString error; // not empty: the parameters cannot be used (exit code 2); one line per fault
};

/// Splits and checks the arguments. Options are matched without letter case; an option the
/// program does not know, or a known one with a value outside its list, is an error here (the
/// desktop program ignores them, a script wants to hear about them).
CliOptions ParseCliOptions(const QStringList& args);

/// The usage text printed by -help.
QString CliUsage();
