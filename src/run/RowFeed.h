// Rows that are still being added when a conversion starts.
#pragma once

#include "analysis/FileRow.h"

#include <QList>
#include <QStringList>

/// The rows of files still under analysis, handed to a conversion that starts before they are all
/// there (the command line's files): the first rows convert while the later ones are analysed.
class RowFeed
{
  public:
    virtual ~RowFeed() = default;
    /// The input files of the rows still to come; no output may take one of their names.
    virtual QStringList PendingInputs() const = 0;
    /// The rows that became ready since the last call, in list order; waits up to waitMs for the
    /// next one when none is ready.
    virtual QList<TFileRow> Take(int waitMs) = 0;
    /// True once every row has been handed out (or dropped by a stop).
    virtual bool Ended() const = 0;
};
