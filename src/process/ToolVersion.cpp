// The output of "TOOL -version", run with an argument list and a time limit.
#include "process/ToolVersion.h"

#include "process/ConRun.h"

#include <QElapsedTimer>

namespace {

// A real answer is a few kilobytes; a program that floods its output is not believed further.
constexpr qint64 kMaxVersionOutput = 64 * 1024;

} // namespace

QString ToolVersionOutput(const QString& program, int timeoutMs)
{
    if (program.isEmpty())
        return {};
    ConRun runner;
    QElapsedTimer clock;
    clock.start();
    bool overrun = false;
    qint64 size = 0;
    // A tool that hangs or floods is ended with everything it started: a child it left running
    // would keep the output open and live on after the report.
    runner.SetIdleHook([&] {
        if (overrun || clock.elapsed() <= timeoutMs)
            return;
        overrun = true;
        runner.KillTree();
    });
    runner.SetLineHook([&](qint64, const QString& line) {
        size += line.size() + 1;
        if (size > kMaxVersionOutput)
            runner.KillTree();
    });
    QStringList lines;
    try {
        runner.RunConsoleApp(program, {QStringLiteral("-version")}, &lines);
    } catch (const ConRunError&) {
        return {};
    }
    if (overrun)
        return {};
    return lines.join(QChar('\n')).left(kMaxVersionOutput);
}

QString ToolVersionLine(const QString& program, int timeoutMs)
{
    return ToolVersionOutput(program, timeoutMs).section(QChar('\n'), 0, 0).trimmed();
}
