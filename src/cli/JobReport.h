// The merged report of a job file's run: the -json objects its rows printed, wherever they ran,
// matched to the job's rows, and the rows that never reported named.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

/// Reads the job file and the outputs (what GNU parallel printed, and its --joblog), prints the
/// failed and the missing rows and the summary (a JSON object with json), and returns the exit code
/// a local run would have had: 1 when a row failed or never reported, 3 for warnings, 2 when the
/// job file cannot be read.
int RunJobReport(const QString& jobFile, const QStringList& outputs, bool json, QTextStream& out,
                 QTextStream& err);
