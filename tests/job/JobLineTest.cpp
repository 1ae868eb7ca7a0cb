// Job lines: what the shell makes of a line is exactly the arguments it was written from, and a line
// that was changed, cut or written by another version is told apart from a good one.
#include "job/JobLine.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Every kind of character the shell treats specially appears at least once: quotes, `$`,
// backticks, backslash, separators, globs, `~`, a tab and non-ASCII letters. There is also an
// empty setting value and a path part beginning with a dash.
TJobRow HostileRow()
{
    TJobRow row;
    row.id = 2;
    row.count = 5;
    row.exportTime = 1797295349;
    row.place = {4, 7, 2, 3};
    row.input = QStringLiteral("/in/-it's $HOME `touch x` \"q\" \\ ; & | * ? ~ ünï\t.wav");
    row.output = QStringLiteral("/out/it's $(touch y).mp3");
    row.settings = {QStringLiteral("-title=It's 'quoted' $PATH"), QStringLiteral("-comment=")};
    return row;
}

// The words /bin/sh hands to a command for the line, separated by NUL.
QStringList ShellSplit(const QString& line)
{
    // `printf '%s\0'` prints each word the shell produced, after its own quoting and expansion,
    // followed by a NUL. Any unquoted `$HOME` or glob would therefore show up as a changed word.
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + line});
    sh.waitForFinished();
    // The final NUL leaves an empty element after splitting, which `removeLast` drops.
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

} // namespace

TEST(JobLine, TheShellAndTheReportReadBackEveryArgumentAsWritten)
{
    const TJobRow row = HostileRow();
    const QStringList args = JobRowArguments(row);
    const QString line = JobLineText(QStringLiteral("/usr/bin/vorcasta-cli"), args);
    ASSERT_FALSE(line.isEmpty());
    // The program path is the first word. `ShellWords` must split the line exactly as `/bin/sh`
    // does.
    EXPECT_EQ(ShellSplit(line), QStringList{QStringLiteral("/usr/bin/vorcasta-cli")} + args);
    EXPECT_EQ(ShellWords(line), QStringList{QStringLiteral("/usr/bin/vorcasta-cli")} + args);
    EXPECT_TRUE(JobCheckProblem(args).isEmpty());

    // Reading the line back must restore each field of the row, including the hostile input and
    // output paths.
    const std::optional<TJobRow> back = JobRowFromLine(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, row.id);
    EXPECT_EQ(back->count, row.count);
    EXPECT_EQ(back->exportTime, row.exportTime);
    EXPECT_EQ(back->place, row.place);
    EXPECT_EQ(back->output, row.output);
    EXPECT_EQ(back->input, row.input);
}

TEST(JobLine, ARelativeNameWithALeadingDashStaysAFile)
{
    TJobRow row = HostileRow();
    // A bare relative name starting with a dash would be read as an option, so it gets a `./`
    // prefix.
    row.input = QStringLiteral("-x.wav");
    EXPECT_TRUE(JobRowArguments(row).contains(QStringLiteral("./-x.wav")));
}

TEST(JobLine, ALineBreakCannotBeALine)
{
    // A CR or LF inside any argument would split the job line, so the whole line is refused as
    // empty text.
    EXPECT_TRUE(JobLineText(QStringLiteral("p"), {QStringLiteral("a\nb")}).isEmpty());
    EXPECT_TRUE(JobLineText(QStringLiteral("p"), {QStringLiteral("a\rb")}).isEmpty());
}

TEST(JobLine, ChangedCutAndForeignLinesAreRefusedWithTheirReason)
{
    const QStringList args = JobRowArguments(HostileRow());
    QStringList edited = args;
    // The exported arguments contain `-silent=1`. Flipping it changes them after the check was
    // written.
    edited.replace(edited.indexOf(QStringLiteral("-silent=1")), QStringLiteral("-silent=0"));
    QStringList foreign = args;
    // The check is the last argument and starts with `-jobcheck=1:`. Raising that number makes the
    // line look written by another version.
    foreign.last().replace(QStringLiteral("-jobcheck=1:"), QStringLiteral("-jobcheck=2:"));
    const struct
    {
        const char* name;
        QStringList args;
        const char* says;
    } cases[] = {{"edited", edited, "changed after export"},
                 {"cut", args.mid(0, args.size() - 2), "cut short"},
                 {"empty", {}, "cut short"},
                 {"another version", foreign, "another version"}};
    // Each case must be refused with its own reason, matched as a substring of the message.
    for (const auto& c : cases)
        EXPECT_TRUE(JobCheckProblem(c.args).contains(QLatin1String(c.says))) << c.name;
}

TEST(JobLine, MalformedRowOptionsAreNoRow)
{
    // Rows are three slash-separated numbers and places four. A first row number of 0 or above the
    // second, a missing or non-numeric field, a zero second place field, and a negative place are
    // all refused.
    for (const auto& [row, place] :
         {std::pair{"0/3/5", "0/1/0/0"}, std::pair{"4/3/5", "0/1/0/0"}, std::pair{"1/3", "0/1/0/0"},
          std::pair{"1/3/5", "0/0/0/0"}, std::pair{"1/3/x", "0/1/0/0"}, std::pair{"1/3/5", "-1/1/0/0"}})
        EXPECT_FALSE(JobRowFromOptions(QLatin1String(row), QLatin1String(place)).has_value())
            << row << " " << place;
    // The accepted pair differs from the refused ones in one field each.
    EXPECT_TRUE(JobRowFromOptions(QStringLiteral("1/3/5"), QStringLiteral("0/1/0/0")).has_value());
}
