// A row's outcome in words and colour.
#include "filelist/RowStatus.h"

#include "lang/AppStrings.h"
#include "params/Types.h"

QString RowStatusText(TRowOutcome outcome, quint32 exitCode, const TMainModuleStrings& strings)
{
    // Ok and NotStarted show nothing. Failed leaves the switch to get the error text with its
    // code: code 3 gives the error text followed by " (3)".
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

QString StatusCellText(const TFileRow& row, const TMainModuleStrings& strings)
{
    // After a run, the outcome decides the text. Before one, "Ready" appears only when the row
    // already has a status text.
    if (row.outcome != TRowOutcome::NotStarted)
        return RowStatusText(row.outcome, row.exitCode, strings);
    return row.colStatus.isEmpty() ? QString() : strings.Ready;
}

std::optional<TColor> OutcomeColor(TRowOutcome outcome, const TAppParams& params)
{
    // The checks run in this order, so Ok and Skipped share the OK colour, Aborted gets the error
    // colour, and only OkWarnings gets the warning colour.
    if (outcome == TRowOutcome::NotStarted)
        return std::nullopt;
    if (IsFailure(outcome))
        return params.ColorError;
    return outcome == TRowOutcome::OkWarnings ? params.ColorWarning : params.ColorOK;
}
