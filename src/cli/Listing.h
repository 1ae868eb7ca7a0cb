// The listing of vorcasta-cli: each row with the command that -autoconvert would run for it.
#pragma once

#include <QList>

struct AppSession;
struct TConversionJob;
struct TFileRow;
class ConRun;
class QTextStream;
class StopSignals;

/// Analyses every row again and prints it with the command the conversion would run: one per
/// chapter row of a split file, with the output file it would write. Stops between rows (and its
/// running analysis is ended by the stop action) once a stop signal came.
void ListRows(AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job, ConRun& runner,
              const StopSignals& stop, QTextStream& out, QTextStream& err);
