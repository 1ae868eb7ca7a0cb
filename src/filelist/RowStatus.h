// What a row's outcome looks like in the list and the progress window: its words and its colour,
// derived from the outcome whenever they are shown.
#pragma once

#include "analysis/FileRow.h"
#include "common/Colors.h"

#include <QString>
#include <optional>

struct TAppParams;
struct TMainModuleStrings;

/// True for the outcomes that make a run fail.
inline bool IsFailure(TRowOutcome outcome)
{
    return outcome == TRowOutcome::Failed || outcome == TRowOutcome::Aborted;
}

/// True for the outcomes with a new output file.
inline bool IsConverted(TRowOutcome outcome)
{
    return outcome == TRowOutcome::Ok || outcome == TRowOutcome::OkRenamed ||
           outcome == TRowOutcome::OkOverwritten || outcome == TRowOutcome::OkWarnings;
}

/// The status cell's text for the outcome; a failure shows the encoder's exit code when it has one.
QString RowStatusText(TRowOutcome outcome, quint32 exitCode, const TMainModuleStrings& strings);

/// A row's status cell in the given language: "Ready" for a listed row that has not run (a row
/// without a status keeps it empty), its outcome's words after a run.
QString StatusCellText(const TFileRow& row, const TMainModuleStrings& strings);

/// The colour of an outcome: the program's OK, warning or error colour; none before a row ran.
std::optional<TColor> OutcomeColor(TRowOutcome outcome, const TAppParams& params);
