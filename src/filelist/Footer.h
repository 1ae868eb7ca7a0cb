// The file list's footer: row and checked counts, size and duration totals, average bitrate.
#pragma once

#include "analysis/FileRow.h"
#include "filelist/FileColumns.h"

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

/// The sums behind the footer, kept up to date row by row by the file list so the footer never
/// walks a long list. Sums are kept wide: adding and taking away the same rows gives them back.
struct TFooterTotals
{
    qint64 rows = 0;
    qint64 checked = 0;
    long double size = 0;
    long double duration = 0;
    long double streamSize = 0;
    qint64 bitrateSum = 0;
    qint64 bitrateCount = 0;

    /// Counts one row (sign +1) or takes it away again (sign -1).
    void Count(const TFileRow& row, int sign);
    bool operator==(const TFooterTotals&) const = default;
};

/// The totals of the rows.
TFooterTotals FooterTotals(const std::vector<TFileRow>& rows);
/// The footer of the totals (see CalcFooter).
TFooterTexts FooterOfTotals(const TFooterTotals& totals, const QString& averageShort, QChar decimalMark);
TFooterTexts FooterOfTotals(const TFooterTotals& totals, const QString& averageShort);

/// Totals over the checked rows (file and chapter rows alike); averageShort is the language's
/// "AVG". The average bitrate counts only positive bitrates and uses the user's decimal mark.
TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort);
/// As CalcFooter with an explicit decimal mark.
TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort, QChar decimalMark);

/// The footer text of one column; empty for columns without a footer.
QString FooterText(const TFooterTexts& footer, TFileColumn column);
