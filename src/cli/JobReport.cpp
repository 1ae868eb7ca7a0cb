// The merged report of a job file's run. A row's last object wins: a row redone after a lost host
// reports once, with its new outcome.
#include "JobReport.h"

#include "job/JobLine.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace {

// One joblog entry for a row, both fields kept as the joblog's text; a default entry has an empty
// host, which RunJobReport reads as "no joblog line for this row".
struct LogEntry
{
    QString host;
    QString exitValue;
};

// Both maps are keyed by row id and an assignment replaces the entry, so the line read last for a
// row wins, across the outputs in the order they were given.
struct Collected
{
    QMap<int, QJsonObject> results; // by row id
    QMap<int, LogEntry> log;        // by row id: the joblog's last entry
};

// A line of GNU parallel's --joblog: Seq Host Starttime JobRuntime Send Receive Exitval Signal Command.
void TakeJoblogLine(const QString& line, Collected& into)
{
    // The fields are tab separated; the command, from the ninth field on, may hold tabs itself, so
    // it is joined back before it is parsed.
    const QStringList fields = line.split(QChar('\t'));
    if (fields.size() < 9)
        return;
    bool number = false;
    // The joblog's header line has the word Exitval here, not a number, so it is dropped by this
    // check.
    fields[6].toInt(&number);
    if (!number)
        return;
    // Only a command that parses as a job line counts; any other command leaves the log unchanged.
    const auto row = JobRowFromLine(fields.mid(8).join(QChar('\t')));
    if (row)
        into.log[row->id] = {fields[1], fields[6]};
}

void TakeLine(const QString& line, Collected& into)
{
    // Anything not starting with a brace goes to the joblog parser, whose checks drop lines that
    // are neither JSON nor joblog lines.
    if (!line.startsWith(QChar('{'))) {
        TakeJoblogLine(line, into);
        return;
    }
    // Unparsable JSON gives an empty object, so its id is 0 and it is not kept; summary objects
    // and rows without a positive jobRow are not kept either.
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    const int id = object.value(QStringLiteral("jobRow")).toInt();
    if (object.value(QStringLiteral("type")).toString() == QLatin1String("row") && id > 0)
        into.results[id] = object;
}

// False when the file cannot be opened, after naming it on err; the lines it could read are
// already merged into into.
bool ReadOutput(const QString& name, Collected& into, QTextStream& err)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        err << name << ": " << file.errorString() << Qt::endl;
        return false;
    }
    // Each line is trimmed first, so a trailing newline or carriage return does not end up in the
    // fields or in the JSON text.
    while (!file.atEnd())
        TakeLine(QString::fromUtf8(file.readLine()).trimmed(), into);
    return true;
}

struct Counts
{
    int converted = 0;
    int warnings = 0;
    int skipped = 0;
    int failed = 0;
    int aborted = 0;
    int missing = 0;
};

// Every word starting with "ok" counts as converted, and only "ok-warnings" adds a warning; any
// word not listed here, such as "not-converted", counts as failed.
void Count(const QString& outcome, Counts& counts)
{
    if (outcome.startsWith(QLatin1String("ok"))) {
        ++counts.converted;
        counts.warnings += outcome == QLatin1String("ok-warnings");
    } else if (outcome == QLatin1String("skipped")) {
        ++counts.skipped;
    } else if (outcome == QLatin1String("aborted")) {
        ++counts.aborted;
    } else {
        ++counts.failed;
    }
}

// With 5 converted, 1 with warnings, 2 skipped and nothing else, this gives "5 converted (1 with
// warnings), 2 skipped, 0 failed, 0 never reported".
QString SummaryText(const Counts& c)
{
    QString text = QStringLiteral("%1 converted").arg(c.converted);
    if (c.warnings > 0)
        text += QStringLiteral(" (%1 with warnings)").arg(c.warnings);
    text += QStringLiteral(", %1 skipped, %2 failed").arg(c.skipped).arg(c.failed);
    if (c.aborted > 0)
        text += QStringLiteral(", %1 aborted").arg(c.aborted);
    return text + QStringLiteral(", %1 never reported").arg(c.missing);
}

QByteArray Compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

int RunJobReport(const QString& jobFile, const QStringList& outputs, bool json, QTextStream& out,
                 QTextStream& err)
{
    QFile file(jobFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err << jobFile << ": " << file.errorString() << Qt::endl;
        return 2;
    }
    // Keyed by id: a repeated id keeps its last line, and the loop below reports in ascending id
    // order.
    QMap<int, TJobRow> rows;
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        // A line that is not a job line is named on err but does not change the exit code.
        const auto row = JobRowFromLine(line);
        if (row)
            rows.insert(row->id, *row);
        else
            err << jobFile << ", line " << lineNo << ": not a job line (left out of the report)" << Qt::endl;
    }
    Collected collected;
    bool allRead = true;
    // The read comes before the && so that each output is still read after one has failed.
    for (const QString& output : outputs)
        allRead = ReadOutput(output, collected, err) && allRead;

    Counts counts;
    for (const TJobRow& row : std::as_const(rows)) {
        const auto result = collected.results.constFind(row.id);
        if (result == collected.results.cend()) {
            ++counts.missing;
            // value() gives a default entry when the joblog never named the row, and then no exit
            // code is added to the text.
            const LogEntry last = collected.log.value(row.id);
            QString text =
                QStringLiteral("Never reported: row %1, %2 -> %3").arg(row.id).arg(row.input, row.output);
            if (!last.host.isEmpty())
                text += QStringLiteral(" (last run on %1 ended with exit code %2)")
                            .arg(last.host, last.exitValue);
            if (json)
                out << Compact({{QStringLiteral("type"), QStringLiteral("missing")},
                                {QStringLiteral("jobRow"), row.id},
                                {QStringLiteral("input"), row.input},
                                {QStringLiteral("output"), row.output}})
                    << Qt::endl;
            else
                out << text << Qt::endl;
            continue;
        }
        const QString outcome = result->value(QStringLiteral("outcome")).toString();
        Count(outcome, counts);
        if (json)
            out << Compact(*result) << Qt::endl;
        else if (!outcome.startsWith(QLatin1String("ok")) && outcome != QLatin1String("skipped"))
            out << outcome << '\t' << row.input << '\t' << result->value(QStringLiteral("status")).toString()
                << Qt::endl;
    }
    const bool failed = counts.failed > 0 || counts.aborted > 0 || counts.missing > 0 || !allRead;
    // A failure outranks warnings: 3 rows with warnings and 1 never reported give 1; warnings
    // alone give 3.
    const int exitCode = failed ? 1 : counts.warnings > 0 ? 3 : 0;
    if (json)
        out << Compact({{QStringLiteral("type"), QStringLiteral("summary")},
                        {QStringLiteral("converted"), counts.converted},
                        {QStringLiteral("warnings"), counts.warnings},
                        {QStringLiteral("skipped"), counts.skipped},
                        {QStringLiteral("failed"), counts.failed},
                        {QStringLiteral("aborted"), counts.aborted},
                        {QStringLiteral("neverReported"), counts.missing},
                        {QStringLiteral("exitCode"), exitCode}})
            << Qt::endl;
    else
        out << SummaryText(counts) << Qt::endl;
    return exitCode;
}
