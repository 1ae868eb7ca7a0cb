// Keys and outcome words are part of the tool's interface: scripts match on them, so they never
// follow the interface language.
#include "JsonResults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// NotStarted, and any value not listed in the switch, falls through to "not-converted".
QString OutcomeWord(TRowOutcome outcome)
{
    switch (outcome) {
    case TRowOutcome::Ok:
        return QStringLiteral("ok");
    case TRowOutcome::OkRenamed:
        return QStringLiteral("ok-renamed");
    case TRowOutcome::OkOverwritten:
        return QStringLiteral("ok-overwritten");
    case TRowOutcome::OkWarnings:
        return QStringLiteral("ok-warnings");
    case TRowOutcome::Skipped:
        return QStringLiteral("skipped");
    case TRowOutcome::Failed:
        return QStringLiteral("failed");
    case TRowOutcome::Aborted:
        return QStringLiteral("aborted");
    case TRowOutcome::NotStarted:
        break;
    }
    return QStringLiteral("not-converted");
}

QByteArray RowResultJson(const TRowResult& result)
{
    // The keys written here are the ones RunJobReport reads back: type, outcome, status and
    // jobRow.
    QJsonObject row{{QStringLiteral("type"), QStringLiteral("row")},
                    {QStringLiteral("input"), result.input},
                    {QStringLiteral("outcome"), OutcomeWord(result.outcome)},
                    {QStringLiteral("status"), result.status},
                    {QStringLiteral("warnings"), QJsonArray::fromStringList(result.warnings)},
                    {QStringLiteral("seconds"), qRound(result.seconds * 1000) / 1000.0}};
    // "chapter" is always present, null for a whole file, while "chapterTitle" appears only for a
    // chapter.
    row.insert(QStringLiteral("chapter"), result.chapterNo > 0 ? QJsonValue(result.chapterNo) : QJsonValue());
    if (result.chapterNo > 0)
        row.insert(QStringLiteral("chapterTitle"), result.chapterTitle);
    row.insert(QStringLiteral("output"), result.output.isEmpty() ? QJsonValue() : QJsonValue(result.output));
    // Left out when 0, so RunJobReport, which keeps only rows with a positive jobRow, ignores
    // results that are not from a job file.
    if (result.jobRow > 0)
        row.insert(QStringLiteral("jobRow"), result.jobRow);
    return QJsonDocument(row).toJson(QJsonDocument::Compact);
}

QByteArray SummaryJson(const TerminalObserver::Counts& counts, int exitCode)
{
    const QJsonObject summary{
        {QStringLiteral("type"), QStringLiteral("summary")}, {QStringLiteral("converted"), counts.converted},
        {QStringLiteral("warnings"), counts.warnings},       {QStringLiteral("skipped"), counts.skipped},
        {QStringLiteral("failed"), counts.failed},           {QStringLiteral("aborted"), counts.aborted},
        {QStringLiteral("notConverted"), counts.notReached}, {QStringLiteral("exitCode"), exitCode}};
    return QJsonDocument(summary).toJson(QJsonDocument::Compact);
}
