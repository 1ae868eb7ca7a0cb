// The listing of vorcasta-cli: each row with the command that -autoconvert would run for it.
#pragma once

#include <QList>
#include <atomic>

struct AppSession;
struct TConversionJob;
struct TFileRow;
class QTextStream;

/// Analyses every row again, on up to job.jobs threads (0: one per processor core), and prints the
/// rows in order with the command the conversion would run: one per chapter row of a split file,
/// with the output file it would write. Once stop is set, the running analyses are ended and
/// nothing more is printed. False when a checked row's file could not be read as media.
bool ListRows(const AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job,
              const std::atomic_bool& stop, QTextStream& out, QTextStream& err);
