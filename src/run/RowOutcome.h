// How one row of a conversion ended: decided once by the driver, shown as text by the front ends.
#pragma once

#include "analysis/FileRow.h"
#include "job/OutputFileName.h"
#include "run/EncoderVerdict.h"

#include <QString>

struct TMainModuleStrings;

// TRowOutcome itself is declared with the row record, which keeps it for the list.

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

/// The outcome of a row whose encoder ran (or was to run): an abort wins, then the verdict on
/// the output, then whether its tags were written (an output kept without them is a failure the
/// user must see), then doubts about the result, then how the output was named.
TRowOutcome DecideRowOutcome(bool aborted, const TEncoderVerdict& verdict, TNameOutcome naming,
                             bool tagsWritten = true, bool warnings = false);

/// The status cell's text for the outcome; a failure shows the encoder's exit code when it has one.
QString RowStatusText(TRowOutcome outcome, quint32 exitCode, const TMainModuleStrings& strings);
