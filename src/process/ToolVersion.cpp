// The output of "TOOL -version", run with an argument list and a time limit.
#include "process/ToolVersion.h"

#include <QProcess>

namespace {

// A real answer is a few kilobytes; a program that floods its output is not believed further.
constexpr qint64 kMaxVersionOutput = 64 * 1024;

} // namespace

QString ToolVersionOutput(const QString& program, int timeoutMs)
{
    if (program.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("-version")});
    if (!process.waitForStarted(timeoutMs))
        return {};
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.read(kMaxVersionOutput));
}

QString ToolVersionLine(const QString& program, int timeoutMs)
{
    return ToolVersionOutput(program, timeoutMs).section(QChar('\n'), 0, 0).trimmed();
}
