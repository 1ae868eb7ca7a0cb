// The windows' decisions at a conversion's start and end.
#include "app/ConversionDisplay.h"

// Shown unless the job only writes a script, or the run converts automatically with Silent at 1 or
// more; automatic with Silent 0 still shows it.
bool ShowsProgressWindow(bool batchOnly, const TRunParams& run)
{
    return !batchOnly && !(run.bAutoConvert && run.Silent >= 1);
}

TRunEndActions DecideRunEnd(const TRunEnd& end, const TRunParams& run, int afterConversion)
{
    TRunEndActions actions;
    // Every action stays false here, so nothing opens, closes or runs.
    if (end.stoppedEarly || end.checkedCount == 0)
        return actions;
    if (run.bAutoClose) {
        // Silent 2 hides the errors, but the program still closes below.
        if (end.errorCount >= 1 && run.Silent != 2) {
            actions.errorTitle = true;
            actions.showErrorWindow = !end.abortForced;
            actions.modal = true;
        }
        actions.closeProgram = true;
        return actions;
    }
    if (end.errorCount > 0) {
        actions.errorTitle = true;
        actions.showErrorWindow = !end.abortForced;
    }
    // Only a clean run that really converted and was not aborted gets the action.
    if (!end.batchOnly && !end.aborted && end.errorCount == 0 && afterConversion > 0)
        actions.afterAction = afterConversion;
    return actions;
}
