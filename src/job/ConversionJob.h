// The settings a conversion runs with, taken once when it starts.
#pragma once

#include "job/EncoderSettings.h"
#include "job/JobFile.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"

#include <QString>
#include <optional>

/// The window's settings at the moment Convert is pressed.
struct TConversionJob
{
    EncoderSettings encoder;
    OutputSettings output;
    TagSettings tags;
    bool keepFileDates = false; // chKeepDates
    /// The two short pauses per row that let the desktop window catch up; the CLI skips them.
    bool rowPauses = true;
    /// Analyse the next rows' files while the current ones are encoded.
    bool prefetchAnalysis = true;
    /// A row whose command does not hang on ffmpeg's view of the streams (not a stream copy, no
    /// chosen track) reads them from the banner its own encoder run prints, instead of a separate
    /// ffmpeg start before it; when that view asks for another command the run is redone with it.
    /// False: every row is analysed by an ffmpeg start of its own first.
    bool streamsFromEncoder = true;
    /// Rows converted at once: 1 one after another, 0 one per processor core.
    int jobs = 1;
    /// Decode each finished file completely before it takes its name; one that does not decode
    /// cleanly fails its row and is not kept.
    bool verifyOutputs = false;
    /// Save BAT: build the script into batchFileName instead of converting.
    bool batchOnly = false;
    QString batchFileName;
    /// With batchOnly: a job file for GNU parallel instead of the script (its file name set). The
    /// output names are claimed on disk as for a real run.
    TJobFileSetup jobFile;
    /// A row of a job file run on its own: where it stood in the exported list (track numbers).
    std::optional<TJobPlace> jobPlace;
};
