// A row's outcome is decided here and nowhere else; its text follows from it.
#include "run/RowOutcome.h"

TRowOutcome DecideRowOutcome(bool aborted, const TEncoderVerdict& verdict, TNameOutcome naming,
                             bool tagsWritten, bool warnings)
{
    if (aborted)
        return TRowOutcome::Aborted;
    if (!verdict.Ok())
        return TRowOutcome::Failed;
    if (warnings || !tagsWritten)
        return TRowOutcome::OkWarnings;
    if (naming == TNameOutcome::Renamed)
        return TRowOutcome::OkRenamed;
    if (naming == TNameOutcome::Overwritten)
        return TRowOutcome::OkOverwritten;
    return TRowOutcome::Ok;
}
