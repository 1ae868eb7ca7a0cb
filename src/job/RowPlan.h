// One row's conversion decided once: its passes as typed commands, its output name, tags, lengths, gain.
#pragma once

#include "analysis/CueSheet.h"
#include "analysis/Metadata.h"
#include "analysis/VideoFileInfo.h"
#include "job/CommandLine.h"
#include "job/EncodingParams.h"
#include "job/Loudness.h"
#include "job/OutputFileName.h"
#include "job/TagSettings.h"

#include <QList>
#include <QString>
#include <optional>

struct TAppParams;
struct TConversionJob;
struct TFileRow;

/// The runs of ffmpeg a row takes, in this order: [Measure] Encode [MeasureOutput] [Verify].
enum class TPassKind {
    Measure,       ///< normalising: the source's loudness, read to its end before the encoder runs
    Encode,        ///< the encoder's run
    MeasureOutput, ///< ReplayGain: the written file's loudness, as players will decode it
    Verify,        ///< the whole written file decoded; anything at the error level fails the row
};

/// One run of ffmpeg. The arguments name the final output path; whoever runs the pass puts its
/// hidden file in its place (CommandLine::ReplacePath).
struct TPlanPass
{
    TPassKind kind = TPassKind::Encode;
    CommandLine args;

    bool operator==(const TPlanPass&) const = default;
};

/// What the tag step writes into the row's output; values only, so it travels with the plan.
struct TPlanTags
{
    bool write = false;        ///< the tag step runs (TagStepApplies; never for a plan that only measures)
    TagSettings settings;      ///< the job's tag settings
    QString coverFile;         ///< the job's own cover when the tags take it (CoverApplies), else empty
    bool loudnessTags = false; ///< gain tags are set (or stale ones removed): the loudness choice is made
    QString paramsAudio;       ///< the encoder's audio arguments, the encoder note's text
    int rowIndex = -1;         ///< position in the list, from 0 (automatic track numbers)
    int rowCount = 0;          ///< rows in the list
    int chapterCount = 0;      ///< chapters of a chapter row's file
    bool chapter = false;      ///< the row is one chapter of its file
    int chapterNo = -1;        ///< a chapter row's number, from 1
    QString chapterTitle;      ///< a chapter row's title as the file names it
    TCueRowFacts cue;          ///< a CUE track row's texts (startFrame -1: none)

    bool operator==(const TPlanTags&) const = default;
};

/// What becomes of the normalising gain.
enum class TGainNote {
    None,         ///< one measured gain (gainDb) brings the row to the target
    NotAsked,     ///< the loudness choice is not normalising
    FormatCannot, ///< a stream copy cannot be normalised
    TooQuiet,     ///< too quiet or too short to measure: converted without normalising
    Dynamic,      ///< one gain (gainDb) would break the true-peak ceiling: loudnorm's dynamic mode instead
    OnePass,      ///< nothing measured (a script): loudnorm's dynamic mode in one pass
    Measuring,    ///< the Measure pass finds the gain; the plan is built again with its result
};

/// Everything one row's conversion needs, decided before it starts. Built by BuildRowPlan only.
/// (Named apart from the command-line view's TRowPlan, which names what that view found.)
struct TRowPlanRec
{
    int index = 0;  ///< in the list
    int fileNo = 0; ///< among the checked rows, from 1
    QString input;
    QString output; ///< the final name; empty for a plan that only measures
    TNameOutcome naming = TNameOutcome::New;
    bool inKeptSubFolder = false;
    QString ffmpeg;
    QList<TPlanPass> passes;
    bool measureOnly = false;    ///< album: the row's audio is only measured, before any row is converted
    bool scriptOnly = false;     ///< the Encode pass goes into the saved script; nothing runs
    int readPasses = 1;          ///< how often the audio is read (normalising: 2), for the progress
    qint64 progressSeconds = 0;  ///< the progress display's length of one read, whole seconds
    double expectedSeconds = -1; ///< what the encoder run encodes, for the time left; -1 unknown
    bool settingsInvalid = false;
    bool normalize = false;                   ///< the Encode pass normalises
    std::optional<TLoudnessMeasure> loudness; ///< the measurement the Encode pass applies
    std::optional<double> gainDb;             ///< the one gain the measurement asks for
    TGainNote gainNote = TGainNote::NotAsked;
    std::optional<double> ceilingDb; ///< normalising: the true-peak ceiling, dBTP
    TPlanTags tags;
    bool verify = false;
    bool keepDates = false; ///< the output gets the source's file times

    bool operator==(const TRowPlanRec&) const = default;
    /// The first pass of this kind; null when the plan has none.
    const TPlanPass* Pass(TPassKind kind) const;
};

/// What a row's plan is decided from.
struct TRowPlanInput
{
    const TConversionJob* job = nullptr;
    const TFileRow* row = nullptr;
    int index = 0;
    int fileNo = 0;
    int rowCount = 0;
    int chapterCount = 0;
    QString input;
    const TVideoFileInfo* info = nullptr; ///< what the analysis found (a large record: not copied)
    TOutputName name;                     ///< name.path empty while only measuring
    TEncodingParams base; ///< the conversion's start values (ffmpeg found once for the whole run)
    const TAppParams* params = nullptr; ///< where the tools are looked up; null: the system's
    /// The command normalises; false once the row measured too quiet (with NormalizeApplies true).
    bool normalize = false;
    std::optional<TLoudnessMeasure> loudness; ///< the row's or the album's measurement, when known
    bool measureOnly = false;
};

/// The row's plan. epOut, when given, gets the encoding parameters the plan was made of.
TRowPlanRec BuildRowPlan(const TRowPlanInput& in, TEncodingParams* epOut = nullptr);

/// A whole written file decoded to nothing through the given filters (a check, a measurement).
CommandLine NullDecodeArgs(const QString& file, const QString& filters, const QString& logLevel = {});
/// A whole written file decoded for the program's own loudness measurement (LoudnessPcmOutput).
CommandLine MeasureDecodeArgs(const QString& file);

/// The plan's tag step on the written file (its hidden name): the row's place rebuilt from the plan,
/// loudnessTags set when the plan asks for gain tags. True when the tags went in or the plan writes
/// none; false with *failure (never empty) when the file stays as the encoder left it.
bool RunPlanTagStep(const TRowPlanRec& plan, const QString& input, const QString& writtenFile,
                    const TTagValues& loudnessTags, QString* failure);
