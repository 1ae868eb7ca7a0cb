// Footer totals of the file list.
#include "filelist/Footer.h"

#include "common/Conversion.h"
#include "common/DateTime.h"

#include <limits>

TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort)
{
    // This overload takes the decimal mark from the locale.
    return CalcFooter(rows, averageShort, LocaleDecimalSeparator());
}

TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort, QChar decimalMark)
{
    return FooterOfTotals(FooterTotals(rows), averageShort, decimalMark);
}

void TFooterTotals::Count(const TFileRow& row, int sign)
{
    // Every row counts toward rows, but only checked rows add to the sums. Count(row, -1) undoes
    // an earlier Count(row, +1) only while the row is unchanged between the two calls.
    rows += sign;
    if (!row.colActive)
        return;
    checked += sign;
    size += sign * static_cast<long double>(row.colSize);
    duration += sign * static_cast<long double>(row.colDuration);
    if (row.colAudioStreamSize > 0)
        streamSize += sign * static_cast<long double>(row.colAudioStreamSize);
    // Rows with no positive bitrate add neither to the sum nor to the count, so the average covers
    // known bitrates only.
    if (row.colAudioBitrate > 0) {
        bitrateSum += sign * qint64(row.colAudioBitrate);
        bitrateCount += sign;
    }
    if (checked == 0) // nothing checked is exactly nothing, whatever rounding the sums went through
        *this = TFooterTotals{rows};
}

TFooterTotals FooterTotals(const std::vector<TFileRow>& rows)
{
    TFooterTotals totals;
    for (const TFileRow& row : rows)
        totals.Count(row, +1);
    return totals;
}

TFooterTexts FooterOfTotals(const TFooterTotals& totals, const QString& averageShort)
{
    return FooterOfTotals(totals, averageShort, LocaleDecimalSeparator());
}

TFooterTexts FooterOfTotals(const TFooterTotals& totals, const QString& averageShort, QChar decimalMark)
{
    TFooterTexts footer;
    // With no rows every footer text stays empty.
    if (totals.rows <= 0)
        return footer;
    const QChar blank = QLatin1Char(' ');
    const double sizeSum = static_cast<double>(totals.size);
    const double durationSum = static_cast<double>(totals.duration);
    const double streamSizeSum = static_cast<double>(totals.streamSize);
    footer.colNo = InsertNumSeparators(totals.rows, blank);
    footer.colActive = InsertNumSeparators(totals.checked, blank);
    if (sizeSum > 0)
        footer.colSize = GetFileSizeStr(RoundHalfEven(sizeSum));
    if (durationSum > 0) {
        // The sum is capped at the int maximum because MsToTimeStr takes an int.
        const qint64 ms = qMin<qint64>(RoundHalfEven(durationSum), std::numeric_limits<int>::max());
        footer.colDuration = MsToTimeStr(static_cast<int>(ms), true);
    }
    if (streamSizeSum > 0)
        footer.colAudioStreamSize = GetFileSizeStr(RoundHalfEven(streamSizeSum));
    if (totals.bitrateCount > 0 && totals.bitrateSum > 0) {
        // The average has two decimals and its '.' is replaced by decimalMark: 384 over 3 rows
        // gives "128.00", or "128,00" with a comma.
        QString avg = QString::number(static_cast<double>(totals.bitrateSum) / totals.bitrateCount, 'f', 2);
        avg.replace(QLatin1Char('.'), decimalMark);
        footer.colAudioBitrate = averageShort + QStringLiteral("  ") + avg;
    }
    return footer;
}

QString FooterText(const TFooterTexts& footer, TFileColumn column)
{
    switch (column) {
    case TFileColumn::colNo:
        return footer.colNo;
    case TFileColumn::colActive:
        return footer.colActive;
    case TFileColumn::colSize:
        return footer.colSize;
    case TFileColumn::colDuration:
        return footer.colDuration;
    case TFileColumn::colAudioStreamSize:
        return footer.colAudioStreamSize;
    case TFileColumn::colAudioBitrate:
        return footer.colAudioBitrate;
    default:
        // Columns without a footer value get an empty text.
        return {};
    }
}
