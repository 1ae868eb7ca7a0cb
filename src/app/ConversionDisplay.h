// What the desktop program shows of a conversion when it starts and when it ends: decided from what
// the run reports and how the program was started.
#pragma once

#include "params/Types.h"

/// The progress window appears for a conversion, unless it only writes a script or the unattended
/// run was asked to be silent.
bool ShowsProgressWindow(bool batchOnly, const TRunParams& run);

/// How a conversion ended, as far as the windows care.
struct TRunEnd
{
    int checkedCount = 0;
    int errorCount = 0;
    bool aborted = false;
    bool abortForced = false;
    bool stoppedEarly = false;
    bool batchOnly = false;
};

struct TRunEndActions
{
    bool errorTitle = false;      ///< the error window's title shows the error count
    bool showErrorWindow = false; ///< the error window opens
    bool modal = false;           ///< ... and the unattended run waits for it
    int afterAction = 0;          ///< the after-conversion action to run (0: none)
    bool closeProgram = false;    ///< the unattended run ends: the program closes
};

/// A run that stopped early or had no rows only restores the window; an unattended one closes the
/// program (after showing its errors unless silenced); otherwise errors open the log, and a clean
/// conversion runs the chosen after-conversion action. A script run never closes or powers off.
TRunEndActions DecideRunEnd(const TRunEnd& end, const TRunParams& run, int afterConversion);
