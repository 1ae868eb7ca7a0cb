// Persisted column state and its settings-file value ("Position,Width,Visible").
#pragma once

#include "filelist/FileColumns.h"

#include <QString>

/// One column's persisted state; only Position, Width and Visible are stored.
struct TColumnInfo
{
    QString Name;
    qint32 Index = 0;
    qint32 Position = 0; // display position, 0 = leftmost
    qint32 Tag = 0;
    QString TagString;
    bool Visible = true;
    qint32 Width = 0; // pixels
};

/// The default state of a column (its place in the table is both index and position).
TColumnInfo DefaultColumnInfo(TFileColumn column);

/// The width a column has before anyone sizes it: its own default, else the grid's default.
qint32 DefaultColumnWidth(const QString& columnName);

/// "Position,Width,Visible" with Visible as "1" or "0", e.g. "4,220,1". A width of 0 or less (no
/// width known) is written as the column's default width, never as 0.
QString ngColumnInfoToIniStr(const TColumnInfo& info);

/// Reads a layout value: blanks removed, exactly three integer parts. On success sets Position,
/// Width and Visible (any value but 0 is visible) and leaves the other fields; on failure leaves info.
/// A stored width of 0 or less, which earlier versions wrote for "the grid's default", gives the
/// column's default width, so no column comes back zero pixels wide.
bool ngTryIniStrToColumnInfo(const QString& iniValue, TColumnInfo& info);
