// The steps of one row: prepare (analyse, name, build its command) -> measure -> encode -> judge ->
// tag -> verify -> finish (the output takes its name or is dropped, the outcome is reported).
#pragma once

#include "job/BatchScript.h"
#include "job/ConversionJob.h"
#include "job/EncodingParams.h"
#include "job/JobFile.h"
#include "job/OutputClaims.h"
#include "params/AppParams.h"
#include "run/ConversionObserver.h"
#include "run/RowRun.h"

#include <functional>
#include <memory>

class TAppStrings;
class RowAnalysis;
class RowOrderLog;
class SerialObserver;

/// What a row's steps need of the run around them (the scheduler).
class RowHost
{
  public:
    virtual ~RowHost() = default;
    virtual bool Aborting() const = 0;
    /// The checked rows known so far (it grows while rows are still being added).
    virtual int CheckedCount() const = 0;
    /// The media seconds the row will read (all its passes), for the time left.
    virtual void ExpectSeconds(int row, double seconds) = 0;
    /// The row's encoder has ended: its slot is free for the next row.
    virtual void EncoderEnded(RowRun& run) = 0;
};

/// One conversion's pipeline: Prepare and Finish run on the converting thread, Run on the row's own
/// thread, OnLine on whichever thread reads the row's tool.
class RowPipeline
{
  public:
    struct Shared
    {
        const TConversionJob& job;
        const TAppParams& params;
        const TAppStrings& strings;
        SerialObserver& observer;
        const TEncodingParams& baseEp; // the job's parameters before a row fills them
        OutputClaims& claims;
        BatchScript& script;
        JobFile& jobFile;
        RowAnalysis& analysis;
        RowOrderLog& log;
        RowHost& host;
    };
    enum class Prepared { Run, Done, Stop };

    explicit RowPipeline(Shared shared) : m_s(shared) {}

    /// Analyses the row's file, claims its output name and builds its command. Done: nothing to run
    /// (skipped, or written into the script).
    Prepared Prepare(RowRun& run);
    /// The row's tool runs: measure, encode, judge, tag, verify, into its hidden file.
    void Run(RowRun& run);
    /// The finished row's file takes its name or is dropped; its log entries and outcome are
    /// reported. True when the file was kept.
    bool Finish(RowRun& run);
    /// A line of the row's running tool: the encoder's banner may tell its streams.
    void OnLine(RowRun& run, const QString& line);

  private:
    /// The row's plan, made anew from what is known of it now, and the commands it runs.
    void BuildCommand(RowRun& run);
    /// A job file's line for the row. False when the row cannot have one (it failed, and says why).
    bool AddJobLine(RowRun& run);
    /// A pass of the plan as the row runs it: into its hidden file.
    static CommandLine PassArgs(const RowRun& run, TPassKind kind);
    void ReadStreamsFromBanner(RowRun& run);
    /// One pass of the row (the measuring or the encoder run, args being the row's own command), read
    /// for the streams on the way and run once more when the banner asked for another command.
    quint32 RunPass(RowRun& run, const CommandLine& args);
    /// Runs ffmpeg with the row's runner (nothing after an Abort); output lines into `lines`, or the row's.
    quint32 RunCommand(RowRun& run, const CommandLine& args, QStringList* lines = nullptr);
    /// Normalising's first pass: the row's loudness, then its encoder command with it. False when
    /// the row ends here (aborted, or its source did not read through).
    bool MeasureLoudness(RowRun& run);
    /// Runs a measuring pass with its decoded audio going into a new meter, which it returns.
    static std::shared_ptr<const LoudnessMeter> Metered(RowRun& run, const std::function<quint32()>& pass,
                                                        quint32* code);
    void NoteDynamicNormalizing(RowRun& run);
    /// ReplayGain: the written file's loudness. False only when aborted.
    bool MeasureOutput(RowRun& run);
    bool VerifyOutput(RowRun& run);
    /// The written file's length as its packets tell it; -1 when it could not be read.
    qint64 OutputLengthMs(RowRun& run);
    /// Everything after a good encoder run: doubts, loudness tags, tags, the check, the dates.
    void AfterEncoder(RowRun& run);
    void LogFailure(RowRun& run);
    /// A file kept without its tags is a warning of its row, named in every report.
    static QString TagFailureText(const RowRun& run);
    void NoteInputClash(const RowRun& run);
    void Problem(TRunProblemKind kind, const QString& message);
    bool Aborting() const { return m_s.host.Aborting(); }

    Shared m_s;
};
