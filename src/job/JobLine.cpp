// One row of a job file for GNU parallel: its command, the check that travels with it, and the line
// read back for the merged report.
#include "job/JobLine.h"

#include "job/CommandLine.h"

#include <QCryptographicHash>

namespace {

const QLatin1String kRowOption("-jobrow=");
const QLatin1String kPlaceOption("-jobplace=");
const QLatin1String kCheckOption("-jobcheck=");
const QLatin1String kOutFileOption("-outfile=");

// Numbers separated by "/", each at least `minimum`; none when the text has another shape.
std::optional<QList<qint64>> Numbers(const QString& text, int count, qint64 minimum)
{
    // Each part must parse on its own, so an empty part refuses the text. For example, with count
    // 3, "3/10/0" gives {3, 10, 0}, while "3/10" and "3//0" give none.
    const QStringList parts = text.split(QChar('/'));
    if (parts.size() != count)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (!ok || n < minimum)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

} // namespace

QStringList JobRowArguments(const TJobRow& row)
{
    const TJobPlace& p = row.place;
    // The order matters: the check covers every argument before it, and JobRowFromLine stops
    // reading at -jobcheck. An argument appended after the check would make JobCheckProblem refuse
    // the line.
    QStringList args{
        kRowOption + QStringLiteral("%1/%2/%3").arg(row.id).arg(row.count).arg(row.exportTime),
        kPlaceOption +
            QStringLiteral("%1/%2/%3/%4").arg(p.index).arg(p.rowCount).arg(p.chapterNo).arg(p.chapterCount),
        QStringLiteral("-autoconvert"),
        QStringLiteral("-json"),
        QStringLiteral("-silent=1"),
        QStringLiteral("-overwrite=overwrite"),
        kOutFileOption + row.output};
    args << row.settings;
    // A name that starts with "-" would be read as an option: "./" keeps it a file.
    args << (row.input.startsWith(QChar('-')) ? QStringLiteral("./") + row.input : row.input);
    // The check value is computed over all the arguments gathered so far and then appended last,
    // where JobCheckProblem looks for it.
    args << kCheckOption + JobCheckValue(args);
    return args;
}

QString JobLineText(const QString& program, const QStringList& arguments)
{
    // Any argument with a line break makes the whole text empty, not just that word.
    QStringList words{QuoteArgument(program, TQuoting::PosixSingle)};
    for (const QString& arg : arguments) {
        if (arg.contains(QChar('\n')) || arg.contains(QChar('\r')))
            return {};
        words << QuoteArgument(arg, TQuoting::PosixSingle);
    }
    return words.join(QChar(' '));
}

QString JobCheckValue(const QStringList& argumentsBefore)
{
    // The arguments are joined with NUL characters so that ["ab","c"] and ["a","bc"] hash
    // differently. Only the first 16 hex digits of the SHA-256 digest are kept, behind the version
    // and a colon.
    const QByteArray digest =
        QCryptographicHash::hash(argumentsBefore.join(QChar(0)).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("%1:%2").arg(kJobLineVersion).arg(QString::fromLatin1(digest.toHex().left(16)));
}

QString JobCheckProblem(const QStringList& arguments)
{
    // The problems are tested in this order: a missing check, then the version, then the digest. A
    // line of another version therefore gets the version message rather than a mismatch.
    if (arguments.isEmpty() || !arguments.last().startsWith(kCheckOption))
        return QStringLiteral("the job line is cut short: it does not end with its -jobcheck");
    const QString value = arguments.last().mid(kCheckOption.size());
    const QString version = value.section(QChar(':'), 0, 0);
    if (version != QString::number(kJobLineVersion))
        return QStringLiteral("the job line was written by another version of vorcasta-cli (job line "
                              "version %1; this one runs version %2): export the job again")
            .arg(version, QString::number(kJobLineVersion));
    // The digest is recomputed over every argument except the check itself, just as
    // JobRowArguments computed it.
    if (value != JobCheckValue(arguments.mid(0, arguments.size() - 1)))
        return QStringLiteral("the job line was changed after export (its -jobcheck does not match): "
                              "export the job again");
    return {};
}

std::optional<TJobRow> JobRowFromOptions(const QString& rowValue, const QString& placeValue)
{
    const auto row = Numbers(rowValue, 3, 0);
    const auto place = Numbers(placeValue, 4, 0);
    // The id must lie in 1..count and the list must have at least one row. Negatives are already
    // refused by Numbers with minimum 0. For example, "0/5/0" and "6/5/0" are refused.
    if (!row || !place || (*row)[0] < 1 || (*row)[0] > (*row)[1] || (*place)[1] < 1)
        return std::nullopt;
    TJobRow job;
    job.id = int((*row)[0]);
    job.count = int((*row)[1]);
    job.exportTime = (*row)[2];
    job.place = {int((*place)[0]), int((*place)[1]), int((*place)[2]), int((*place)[3])};
    return job;
}

// Quoted text is taken literally, and pieces that touch join into one word: 'a'\''b' gives a'b.
// Runs of blanks or tabs separate words, and a backslash at the very end gives none.
std::optional<QStringList> ShellWords(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QChar('\'')) {
            const qsizetype end = line.indexOf(QChar('\''), i + 1);
            if (end < 0)
                return std::nullopt;
            word += line.mid(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == QChar('\\')) {
            if (i + 1 >= line.size())
                return std::nullopt;
            word += line[++i];
            inWord = true;
        } else if (c == QChar(' ') || c == QChar('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

std::optional<TJobRow> JobRowFromLine(const QString& line)
{
    const auto words = ShellWords(line);
    if (!words)
        return std::nullopt;
    QString rowValue;
    QString placeValue;
    QString output;
    QString input;
    // The input ends up as the last bare word before the check. The program is bare too, but it
    // comes first and is overwritten. An input starting with "-" was written as "./-…", so it
    // still counts. Settings start with "-" and are skipped.
    for (const QString& word : *words) {
        if (word.startsWith(kRowOption))
            rowValue = word.mid(kRowOption.size());
        else if (word.startsWith(kPlaceOption))
            placeValue = word.mid(kPlaceOption.size());
        else if (word.startsWith(kOutFileOption))
            output = word.mid(kOutFileOption.size());
        else if (word.startsWith(kCheckOption))
            break;
        else if (!word.startsWith(QChar('-')))
            input = word; // the program comes first, the row's file last
    }
    // A missing -jobrow or -jobplace leaves an empty string, which fails Numbers' part count, so
    // the line gives none.
    std::optional<TJobRow> row = JobRowFromOptions(rowValue, placeValue);
    if (!row)
        return std::nullopt;
    row->input = input;
    row->output = output;
    return row;
}
