// Checking the headless tool's parameters before the program reads them.
#include "CliOptions.h"

#include <array>

namespace {

// Options that carry a value after "=".
constexpr std::array kValueOptions = {
    "-FFMPEG=", "-FFPLAY=", "-MEDIAINFO=", "-TOOLS=", "-PROFILE=", "-OUTDIR=", "-OUTFILE="};
// Options that stand alone, with their accepted values where they have some.
constexpr std::array kFixedOptions = {
    "-AUTOCONVERT",      "-AUTOCLOSE",      "-OVERWRITE=0",    "-OVERWRITE=FALSE",
    "-OVERWRITE=RENAME", "-OVERWRITE=1",    "-OVERWRITE=TRUE", "-OVERWRITE=OVERWRITE",
    "-OVERWRITE=2",      "-OVERWRITE=SKIP", "-SILENT=0",       "-SILENT=FALSE",
    "-SILENT",           "-SILENT=1",       "-SILENT=TRUE",    "-SILENT=2",
    "-SILENT=NOERRORS",
};

bool IsProgramOption(const QString& upper)
{
    for (const char* option : kFixedOptions)
        if (upper == QLatin1String(option))
            return true;
    for (const char* option : kValueOptions)
        if (upper.startsWith(QLatin1String(option)))
            return true;
    return false;
}

} // namespace

CliOptions ParseCliOptions(const QStringList& args)
{
    CliOptions options;
    for (const QString& raw : args) {
        const QString arg = raw.trimmed();
        const QString upper = arg.toUpper();
        if (upper == QLatin1String("-HELP") || upper == QLatin1String("--HELP") ||
            upper == QLatin1String("-H")) {
            options.help = true;
            continue;
        }
        if (upper.startsWith(QLatin1String("-SAVEBAT="))) {
            options.saveScript = arg.mid(9).remove(QChar('"'));
            if (options.saveScript.isEmpty())
                options.error = QStringLiteral("-savebat= needs a file name");
            continue;
        }
        if (upper.startsWith(QChar('-')) && !IsProgramOption(upper)) {
            options.error = QStringLiteral("Unknown parameter: ") + arg;
            continue;
        }
        if (upper == QLatin1String("-AUTOCONVERT"))
            options.autoConvert = true;
        options.programArgs << raw;
    }
    // A script is an unattended job too: it follows -outdir, -outfile and -overwrite.
    if (!options.saveScript.isEmpty() && !options.autoConvert)
        options.programArgs << QStringLiteral("-autoconvert");
    return options;
}

QString CliUsage()
{
    return QStringLiteral(
        "Usage: vorcasta-cli [PARAMETERS] [FILES...]\n"
        "\n"
        "Without -autoconvert the files are analysed and each row's ffmpeg command is shown;\n"
        "nothing is converted. Settings come from Vorcasta.ini and profiles/__Last.ini in the\n"
        "program folder (read, never written).\n"
        "\n"
        "  FILE                 a media file to add (checked), or a .lst file list\n"
        "  -autoconvert         convert every checked row\n"
        "  -autoclose           accepted for compatibility (the tool always ends)\n"
        "  -profile=NAME        encoder profile (file, or name in the profiles folder; 'default')\n"
        "  -outdir=FOLDER       output folder\n"
        "  -outfile=FILE        output file (single file)\n"
        "  -overwrite=rename|overwrite|skip   (also 0|1|2) when the output exists\n"
        "  -silent[=0|1|2]      1: no progress lines; 2: no error log either\n"
        "  -ffmpeg=PATH -ffplay=PATH -mediainfo=PATH -tools=FOLDER   tool locations\n"
        "  -savebat=FILE        write the job as a script instead of converting\n"
        "                       (.bat/.cmd: Windows batch file, anything else: POSIX shell)\n"
        "  -help                this text\n"
        "\n"
        "Exit code: 0 all converted or skipped, 1 a file failed or the run was aborted,\n"
        "2 unusable parameters or ffmpeg not found. Ctrl+C stops the encoder cleanly.\n");
}
