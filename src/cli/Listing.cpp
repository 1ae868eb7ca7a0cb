// The listing of vorcasta-cli: each row with the command that -autoconvert would run for it.
#include "Listing.h"

#include "StopSignals.h"

#include "analysis/FileRow.h"
#include "app/AppLifecycle.h"
#include "common/DateTime.h"
#include "params/ToolLocator.h"
#include "run/ConversionDriver.h"
#include "job/InputPath.h"
#include "job/RowCommandView.h"

#include <QTextStream>

namespace {

void PrintRowHeader(const TFileRow& row, QTextStream& out)
{
    out << (IsChapterRow(row)
                ? QStringLiteral("  Chapter %1: %2").arg(row.colChapterNo).arg(row.colChapterTitle)
                : ConversionInputPath(row))
        << Qt::endl;
    out << "  Duration: " << MsToTimeStr(int(row.colDuration), true);
    if (!row.colAudio.isEmpty())
        out << "  Audio: " << row.colAudio;
    if (!row.colVideo.isEmpty())
        out << "  Video: " << row.colVideo;
    out << Qt::endl;
    if (row.colAudio.isEmpty() && !row.colVideo.isEmpty())
        out << "  The file has no audio stream: it cannot be converted." << Qt::endl;
}

} // namespace

void ListRows(AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job, ConRun& runner,
              const StopSignals& stop, QTextStream& out, QTextStream& err)
{
    for (const TFileRow& row : rows) {
        if (stop.Stopped())
            return;
        PrintRowHeader(row, out);
        if (!row.colActive) {
            out << (row.colMenu == 1 ? QStringLiteral("  Split into %1 chapters, converted one by one:")
                                           .arg(row.colChapterCount)
                                     : QStringLiteral("  Not checked: not converted"))
                << Qt::endl;
            continue;
        }
        // The output the row would get from -autoconvert with the same parameters.
        TRunParams run = session.params.RunParams;
        run.bAutoConvert = true;
        const TRowCommandView view = BuildRowCommandView(
            row, job.encoder, job.output, run, session.strings.Main, ToolLocator(session.params), runner);
        if (!view.analysisError.isEmpty())
            err << "The analysis could not run: " << view.analysisError << Qt::endl;
        if (stop.Stopped())
            return;
        switch (view.plan) {
        case TRowPlan::OutputExists:
            out << "  " << view.status << ": " << view.output << " exists" << Qt::endl;
            break;
        case TRowPlan::NoOutput:
            out << "  " << (view.text.isEmpty() ? QStringLiteral("No free output name") : view.text)
                << Qt::endl;
            break;
        case TRowPlan::Command:
            out << "  " << view.text << Qt::endl;
            break;
        }
    }
}
