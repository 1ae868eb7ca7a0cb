// File-list rows for tests that need a row of a file without adding it through the analysis.
#pragma once

#include "analysis/FileRow.h"

#include <QFileInfo>
#include <QString>

/// A checked file row with the name cells filled from the path and nothing analysed.
inline TFileRow RowFor(const QString& path)
{
    TFileRow row;
    const QFileInfo info(path);
    row.colFileName = info.fileName();
    row.colDirectory = info.absolutePath();
    row.colFullFileName = info.absoluteFilePath();
    row.colActive = true;
    return row;
}
