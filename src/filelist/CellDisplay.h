// What each file-list cell holds and how it is shown: raw values for sorting, texts for drawing.
#pragma once

#include "analysis/FileRow.h"
#include "filelist/FileColumns.h"

#include <QString>
#include <QVariant>

struct TMainModuleStrings;

/// The cell's own value (int, double, bool or QString) as the row stores it.
QVariant CellValue(const TFileRow& row, TFileColumn column);

/// The text drawn for the cell: numbers grouped, sizes and times formatted, empty where the value
/// means "nothing" (0 or less, a chapter time below 0). yesText is shown for a split file's colMenu.
/// colActive and colIcon are drawn as pictures and give an empty text.
QString CellDisplayText(const TFileRow& row, TFileColumn column, const QString& yesText);

/// True when the cell's text is drawn bold: the file-name columns, except a chapter row's name
/// (which starts with a blank).
bool CellIsBold(const TFileRow& row, TFileColumn column);

/// The header text of a column in the current language; empty for the picture and internal columns.
QString ColumnHeaderCaption(TFileColumn column, const TMainModuleStrings& strings);
