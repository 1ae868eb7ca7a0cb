// A row's outcome is decided here and nowhere else; its text follows from it.
#include "run/RowOutcome.h"

#include "lang/AppStrings.h"

TRowOutcome DecideRowOutcome(bool aborted, const TEncoderVerdict& verdict, TNameOutcome naming,
                             bool tagsWritten, bool warnings)
{
    if (aborted)
        return TRowOutcome::Aborted;
    if (!verdict.Ok() || !tagsWritten)
        return TRowOutcome::Failed;
    if (warnings)
        return TRowOutcome::OkWarnings;
    if (naming == TNameOutcome::Renamed)
        return TRowOutcome::OkRenamed;
    if (naming == TNameOutcome::Overwritten)
        return TRowOutcome::OkOverwritten;
    return TRowOutcome::Ok;
}

QString RowStatusText(TRowOutcome outcome, quint32 exitCode, const TMainModuleStrings& strings)
{
    switch (outcome) {
    case TRowOutcome::Ok:
    case TRowOutcome::NotStarted:
        return {};
    case TRowOutcome::OkRenamed:
        return strings.OK_Renamed;
    case TRowOutcome::OkOverwritten:
        return strings.OK_Overwritten;
    case TRowOutcome::OkWarnings:
        return strings.OK_Warnings;
    case TRowOutcome::Skipped:
        return strings.Skipped;
    case TRowOutcome::Aborted:
        return strings.Aborted;
    case TRowOutcome::Failed:
        break;
    }
    // Failures found in a run that ended with code 0 have no code worth showing.
    return exitCode != 0 ? strings.Error + QStringLiteral(" (%1)").arg(exitCode) : strings.Error;
}
