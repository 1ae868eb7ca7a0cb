// The job count shared by the analysis pool, the add queue and the conversion.
#include "analysis/AnalysisPool.h"

#include <QThread>

int JobCount(int jobs)
{
    return jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount());
}
