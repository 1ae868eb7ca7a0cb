// Footer totals of the file list.
#include "filelist/Footer.h"

#include "common/Conversion.h"
#include "common/DateTime.h"

#include <limits>

TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort)
{
    return CalcFooter(rows, averageShort, LocaleDecimalSeparator());
}

TFooterTexts CalcFooter(const std::vector<TFileRow>& rows, const QString& averageShort, QChar decimalMark)
{
    TFooterTexts footer;
    if (rows.empty())
        return footer;
    const QChar blank = QLatin1Char(' ');
    double sizeSum = 0;
    double durationSum = 0;
    double streamSizeSum = 0;
    qint64 bitrateSum = 0;
    int bitrateCount = 0;
    int checked = 0;
    for (const TFileRow& row : rows) {
        if (!row.colActive)
            continue;
        ++checked;
        sizeSum += row.colSize;
        durationSum += row.colDuration;
        if (row.colAudioStreamSize > 0)
            streamSizeSum += row.colAudioStreamSize;
        if (row.colAudioBitrate > 0) {
            bitrateSum += row.colAudioBitrate;
            ++bitrateCount;
        }
    }
    footer.colNo = InsertNumSeparators(static_cast<qint64>(rows.size()), blank);
    footer.colActive = InsertNumSeparators(checked, blank);
    if (sizeSum > 0)
        footer.colSize = GetFileSizeStr(RoundHalfEven(sizeSum));
    if (durationSum > 0) {
        const qint64 ms = qMin<qint64>(RoundHalfEven(durationSum), std::numeric_limits<int>::max());
        footer.colDuration = MsToTimeStr(static_cast<int>(ms), true);
    }
    if (streamSizeSum > 0)
        footer.colAudioStreamSize = GetFileSizeStr(RoundHalfEven(streamSizeSum));
    if (bitrateCount > 0 && bitrateSum > 0) {
        QString avg = QString::number(static_cast<double>(bitrateSum) / bitrateCount, 'f', 2);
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
        return {};
    }
}
