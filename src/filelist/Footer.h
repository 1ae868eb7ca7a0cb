// The file list's footer: row and checked counts, size and duration totals, average bitrate.
#pragma once

#include "filelist/FileColumns.h"
#include "analysis/FileRow.h"

#include <QString>
#include <vector>

/// Footer texts of the columns that have one; all empty is the cleared footer (ClearFooter).
struct TFooterTexts
{
    QString colNo;
    QString colActive;
    QString colSize;
    QString colDuration;
    QString colAudioStreamSize;
    QString colAudioBitrate;

    bool operator==(const TFooterTexts&) const = default;
};

/// The emptied footer.
inline TFooterTexts ClearFooter()
{
    return {};
}

/// Totals over the checked rows (file and chapter rows alike); averageShort is the language's
/// "AVG". The average bitrate counts only positive bitrates and uses the user's decimal mark.
TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort);
/// As CalcFooter with an explicit decimal mark.
TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort, QChar decimalMark);

/// The footer text of one column; empty for columns without a footer.
QString FooterText(const TFooterTexts& footer, TFileColumn column);
