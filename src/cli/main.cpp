// vorcasta-cli: the headless front end.
#include "app/AppParams.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void PrintToolPaths(TAppParams& params)
{
    QTextStream out(stdout);
    const auto show = [&](const char* name, const QString& path) {
        out << name << ": " << (path.isEmpty() ? QStringLiteral("(not found)") : path) << Qt::endl;
    };
    show("Program folder", params.ToolsDir.section(QChar('/'), 0, -2));
    show("ffmpeg", GetFFmpegExe(params));
    show("ffplay", GetFFplayExe(params));
    show("ffprobe", GetFFprobeExe(params));
    show("MediaInfo", GetMediaInfoDll(params));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TAppParams params;
    InitAppParams(params);
    PrintToolPaths(params);
    return 0;
}
