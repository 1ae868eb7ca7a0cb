// How a job's settings shape its run: how often a row's audio is read, how many rows run at once,
// what waits for the whole list, and what each row weighs in the progress.
#pragma once

#include "analysis/FileRow.h"
#include "job/ConversionJob.h"

#include <QString>

/// ffmpeg's view of the streams can wait for the encoder's own banner: the output name and the
/// stream choice do not hang on it (the bitrate taken from the source may, which a redo mends).
bool StreamsFromEncoder(const TConversionJob& job);
/// Normalising reads a row's audio twice: once to measure it, once to convert it.
int Passes(const TConversionJob& job);
/// Album normalising measures every row before the first is converted, for the one gain of them all.
bool MeasuresAlbumFirst(const TConversionJob& job);
/// Rows converted at once.
int EffectiveJobs(const TConversionJob& job);
/// A row's share of the overall progress; a row without a known duration still counts.
double RowWeightMs(const TFileRow& row);
/// The media seconds a row is expected to encode, before its own analysis: its chapter, or the
/// range within its length; negative when not known.
double PlannedSeconds(const TFileRow& row, const EncoderSettings& settings);
/// Why the job's own cover picture cannot be used; empty when it can (or there is none). Checked
/// before the first row, so a wrong picture never leaves half a batch without covers.
QString UnusableCover(const TConversionJob& job);
/// One of the two short pauses per row that let the desktop window catch up; none for the CLI.
void RowPause(const TConversionJob& job);
