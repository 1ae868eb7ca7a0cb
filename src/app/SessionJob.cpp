// The conversion job a front end starts.
#include "app/SessionJob.h"

#include "app/AppLifecycle.h"

TConversionJob SessionJob(const AppSession& session, const TJobFrontEnd& frontEnd)
{
    TConversionJob job;
    job.encoder = session.encoder;
    job.output = session.settings.output;
    job.tags = session.settings.tags;
    job.keepFileDates = session.settings.keepFileDates;
    job.rowPauses = frontEnd.desktop;
    job.jobs = frontEnd.jobs.value_or(session.settings.jobs);
    job.verifyOutputs = frontEnd.verifyOutputs.value_or(session.params.VerifyOutputs);
    // A headless run ends by itself; closing or powering off the machine is the desktop's business.
    if (!frontEnd.desktop)
        job.encoder.afterConversion = acDoNothing;
    return job;
}
