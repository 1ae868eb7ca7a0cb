// The conversion job a front end starts: the session's settings as they stand when it starts.
#pragma once

#include "job/ConversionJob.h"

#include <optional>

struct AppSession;

/// What a front end sets of its own over the session's settings.
struct TJobFrontEnd
{
    /// The desktop program pauses briefly per row so its window keeps up; a headless run does not.
    bool desktop = true;
    std::optional<int> jobs;           ///< a run's own choice over the stored one
    std::optional<bool> verifyOutputs; ///< a run's own choice over the stored one
};

/// The one place a job is made from the session, for the window and the command line alike.
TConversionJob SessionJob(const AppSession& session, const TJobFrontEnd& frontEnd);
