// How one row of a conversion ended: decided once, here; the front ends show it in words and colour.
#pragma once

#include "analysis/FileRow.h"
#include "job/OutputFileName.h"
#include "run/EncoderVerdict.h"

#include <QString>

// TRowOutcome itself is declared with the row record, which keeps it for the list.

/// The outcome of a row whose encoder ran (or was to run): an abort wins, then the verdict on
/// the output, then doubts about the result or tags that could not be written (an output kept
/// without them is named and ends with warnings), then how the output was named.
TRowOutcome DecideRowOutcome(bool aborted, const TEncoderVerdict& verdict, TNameOutcome naming,
                             bool tagsWritten = true, bool warnings = false);
