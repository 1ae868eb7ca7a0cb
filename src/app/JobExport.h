// A conversion job made into a job file for GNU parallel: what the desktop window and vorcasta-cli
// both do before the rows are named and written as lines.
#pragma once

#include "job/ConversionJob.h"

#include <QString>

/// How the job file is written.
struct TJobExport
{
    QString fileName;
    QString program;       ///< vorcasta-cli as the hosts start it
    bool relative = false; ///< names relative to baseDir (no shared storage)
    QString baseDir;
    bool splitChapters = true;
};

enum class TJobExportProblem {
    None,
    AlbumMode, ///< album normalising or album ReplayGain: every file is measured before any is converted
    LineBreak, ///< a setting's text holds a line break, which a job line cannot carry
};

/// Turns the job into an export of a job file (batchOnly with its job file set up: every setting as
/// a parameter, the time of export). On a problem the job is left as it was; *option names the
/// setting parameter concerned ("-albumgain", "-comment").
TJobExportProblem PrepareJobExport(TConversionJob& job, const TJobExport& how, QString* option = nullptr);
