// One row of a conversion from its naming to its outcome: what its steps found and decided.
#pragma once

#include "analysis/AnalysisSources.h"
#include "analysis/FileRow.h"
#include "analysis/VideoFileInfo.h"
#include "job/CommandLine.h"
#include "job/EncodingParams.h"
#include "job/Loudness.h"
#include "job/OutputFileName.h"
#include "job/RowPlan.h"
#include "process/ConRun.h"
#include "run/EncoderVerdict.h"
#include "run/FileTimes.h"
#include "run/LoudnessMeter.h"
#include "run/ProgressParser.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>

struct RowRun
{
    int index = 0;  // in the list
    int fileNo = 0; // among the checked rows, from 1
    int rowCount = 0;
    int chapterCount = 0; // of a chapter row's file
    TFileRow row;
    QString input;
    TVideoFileInfo info;
    TSharedSources sources;  // what info was made of; its MediaInfo view serves the banner read later
    TRowPlanRec plan;        // what the row does, decided again whenever its analysis or measure changes
    TEncodingParams ep;      // what the plan was made of (the result check reads it)
    CommandLine measureArgs; // normalising: the first pass over the row's audio
    TOutputName name;
    QString temp;
    QString tempError;
    CommandLine args;
    qint64 expectedSeconds = 0;
    std::optional<TFileTimes> times;
    ConRun runner;
    bool streamsPending = false;              // info is MediaInfo's alone until the encoder's banner is read
    bool redo = false;                        // the banner asked for another command than the one running
    bool normalize = false;                   // the command normalises (not for audio too quiet to measure)
    bool measureOnly = false;                 // album: this run only measures, before any row is converted
    std::optional<TLoudnessMeasure> loudness; // what the encoder run applies: the row's or the album's
    int pass = 1;                             // of `passes`: normalising reads the audio twice
    int passes = 1;
    int basePercent = 0;             // album: the row's share already counted by the measuring phase
    QStringList lines;               // written by the encoder thread only
    ProgressScanner progressScanner; // the progress display's reading of lines

    // Written by the encoder thread before `done`, read by the driver's thread after it.
    quint32 exitCode = 0;
    TEncoderVerdict verdict;
    QString tagFailure;                               // why the tag step left the encoder's file untagged
    QStringList warnings;                             // doubts about a good run's result, one log text each
    std::optional<TLoudnessMeasure> outputLoudness;   // ReplayGain: the written file's
    std::shared_ptr<LoudnessMeter> measuring;         // takes the decoded audio while a measure runs
    std::shared_ptr<const LoudnessMeter> meter;       // the source's blocks, kept for the album
    std::shared_ptr<const LoudnessMeter> outputMeter; // ReplayGain: the written file's blocks
    double measuredSeconds = 0;                       // the length the first pass read
    bool aborted = false;
    std::optional<QString> startFailure;
    std::thread thread;

    // Guarded by the driver's run lock.
    bool encoded = false; // the encoder has ended: its slot is free for the next row
    bool done = false;
    int percent = 0;
    QString speed;
};
