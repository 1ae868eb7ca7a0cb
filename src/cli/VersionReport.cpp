// The -version report: program version, folder mode, settings, languages and the tools found.
#include "VersionReport.h"

#include "app/AppLifecycle.h"
#include "app/FoldersReport.h"
#include "params/ToolLocator.h"
#include "run/ProgressParser.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// On Linux the first line of "TOOL -version" stands in for a product version.
QString FirstVersionLine(const QString& tool)
{
    QProcess process;
    // The channels are merged, so a tool that prints its version on stderr is still read.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, {QStringLiteral("-version")});
    // Closing stdin keeps a tool that reads its input from waiting forever.
    process.closeWriteChannel();
    // After 10 s the tool is killed and waited on again, so no process is left behind.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("(no answer to -version)");
    }
    // Only the text up to the first newline is kept; trimming also drops a trailing carriage
    // return.
    const QString first = QString::fromUtf8(process.readAllStandardOutput()).section(QChar('\n'), 0, 0);
    return first.trimmed().isEmpty() ? QStringLiteral("(no version)") : first.trimmed();
}

QString ToolLine(const char* name, const QString& path, bool askVersion)
{
    // The label is padded to 12 characters so paths line up, and a version goes on its own line
    // indented by the same 12.
    QString line = QStringLiteral("%1: ").arg(QLatin1String(name)).leftJustified(12);
    if (path.isEmpty())
        return line + QStringLiteral("not found\n");
    line += path;
    if (askVersion)
        line += QStringLiteral("\n") + QString(12, QChar(' ')) + FirstVersionLine(path);
    else if (const QString target = QFileInfo(path).canonicalFilePath(); target != path && !target.isEmpty())
        line += QStringLiteral(" (") + QFileInfo(target).fileName() + QChar(')');
    return line + QChar('\n');
}

} // namespace

QString VersionReport(const AppSession& session)
{
    const TAppParams& p = session.params;
    QString text =
        QStringLiteral("vorcasta-cli %1\n%2\n\n").arg(QStringLiteral(VORCASTA_VERSION), ProgramTitle());
    text += FoldersReport(p) + QChar('\n');
    // The tools are located from the session's own parameters, so the report names the tools this
    // run would use.
    const ToolLocator tools(p);
    text += ToolLine("ffmpeg", tools.GetFFmpegExe(), true);
    text += ToolLine("ffprobe", tools.GetFFprobeExe(), true);
    text += ToolLine("ffplay", tools.GetFFplayExe(), true);
    text += ToolLine("MediaInfo", tools.GetMediaInfoDll(), false);
    return text;
}
