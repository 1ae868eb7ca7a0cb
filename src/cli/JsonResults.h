// The -json form of a run's results: one compact object per finished row and one for the whole run,
// each on a line of its own, for scripts that read the tool's output.
#pragma once

#include "TerminalObserver.h"
#include "analysis/FileRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// What one finished row says: its outcome as a fixed word, never the translated status.
struct TRowResult
{
    QString input;
    int chapterNo = -1; // -1: a whole file
    QString chapterTitle;
    QString output; // empty: no file was written
    TRowOutcome outcome = TRowOutcome::NotStarted;
    QString status; // the status cell's text, translated
    QStringList warnings;
    double seconds = 0;
    int jobRow = 0; // a job file's row id (from 1); 0: not a job file's row
};

QString OutcomeWord(TRowOutcome outcome);
QByteArray RowResultJson(const TRowResult& result);
QByteArray SummaryJson(const TerminalObserver::Counts& counts, int exitCode);
