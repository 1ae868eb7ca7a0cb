// One row's command-line view: its file analysed now, the output it would get and the command that
// would write it. The command-line tool's listing and the command-line window both show it.
#pragma once

#include "analysis/VideoFileInfo.h"
#include "job/CommandLine.h"
#include "params/Types.h"

#include <QString>

struct EncoderSettings;
struct OutputSettings;
struct TFileRow;
struct TMainModuleStrings;
class ConRun;
class ToolLocator;

/// What the view found for the row.
enum class TRowPlan {
    Command,      ///< text is the command the conversion would run
    OutputExists, ///< the output exists and the row would be skipped; status says so
    NoOutput,     ///< no output name: text is the naming's message (empty: no free name)
};

struct TRowCommandView
{
    TVideoFileInfo info;   ///< the row's file: what adding found while unchanged, else analysed afresh
    QString analysisError; ///< why the analysis could not run (a tool that cannot start), else empty
    TRowPlan plan = TRowPlan::NoOutput;
    QString output; ///< the file the row would write
    QString status; ///< the naming's status text
    QString text;   ///< the command, or the naming's message
};

/// Analyses the row's file (what adding found serves while the file is unchanged) and names its output as the
/// conversion would with these settings, then builds the command for it (one per chapter row). An output
/// folder that does not exist yet is not made: a stand-in empty folder names the output the same way. A stop
/// request of the runner ends the analysis early; the caller decides whether to show the result. A
/// chapter row's colChapterCount, when the caller fills it, is the chapters of its file: it sets
/// how wide the chapter numbers in the name are.
TRowCommandView BuildRowCommandView(const TFileRow& row, const EncoderSettings& encoder,
                                    const OutputSettings& output, const TRunParams& run,
                                    const TMainModuleStrings& texts, const ToolLocator& tools, ConRun& runner,
                                    TQuoting quoting = NativeDisplayQuoting());
