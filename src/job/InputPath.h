// The input path a conversion or a preview reads for a list row.
#pragma once

#include <QString>

struct TFileRow;

/// The row's full path as the tools get it. On Windows a leading backslash is dropped and doubled
/// backslashes are made single (list files written by hand may hold them); on other systems a
/// backslash is an ordinary file-name character and the path is used as it stands.
QString ConversionInputPath(const TFileRow& row);
