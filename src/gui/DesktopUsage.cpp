// The desktop program's --help and --version texts: printed before any window or display is needed.
#include "gui/DesktopUsage.h"

#include "app/FoldersReport.h"
#include "params/AppParams.h"
#include "run/ProgressParser.h"

#include <cstring>

namespace {

// Exact, case-sensitive comparison with each name, so "--HELP" or "--help=1" match nothing; an
// empty name list gives false.
bool IsOneOf(const char* arg, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (std::strcmp(arg, name) == 0)
            return true;
    return false;
}

QString Usage()
{
    // The text is only returned, not printed: the caller decides where it goes, and no display or
    // settings are touched to build it.
    return QStringLiteral(
        "Usage: vorcasta [PARAMETERS] [FILES...]\n"
        "\n"
        "The desktop program: lists, analyses and converts the audio of video and audio files to\n"
        "MP3, WAV, Opus, AAC, FLAC, Ogg Vorbis, ALAC or AIFF, or copies the original audio stream.\n"
        "Files named are added to its list; a .lst file list is loaded.\n"
        "Settings are kept in Vorcasta.ini and profiles/ of the program folder when it is portable\n"
        "(writable, or holding a Vorcasta.ini), else in ~/.config/Vorcasta ($XDG_CONFIG_HOME);\n"
        "languages and styles then come from the installed share/vorcasta folder.\n"
        "\n"
        "  FILE|FOLDER          a media file of any media type to add (checked), a folder's media\n"
        "                       files, or a .lst file list\n"
        "  -profile=NAME        encoder profile (file, or name in the profiles folder; 'default')\n"
        "  -ffmpeg=PATH -ffplay=PATH -mediainfo=PATH -tools=FOLDER   tool locations\n"
        "  -autoconvert         convert the checked files at once, with the window shown\n"
        "  -autoclose           end the program after an -autoconvert run (exit code 0; 1 when a\n"
        "                       file failed or was aborted; 2 when there was nothing to convert)\n"
        "  -outdir=FOLDER       write the outputs into FOLDER (every conversion of the session)\n"
        "  -outfile=FILE        the output file's name (one file)\n"
        "  -overwrite=rename|overwrite|skip   what happens to an existing output file\n"
        "  -silent[=0|1|2]      1: no progress window; 2: no error window either\n"
        "  --version            program version and the folders in use\n"
        "  --help               this text\n"
        "\n"
        "It needs a display; vorcasta-cli converts without one (see vorcasta-cli -help).\n");
}

QString Version()
{
    // A fresh parameter set filled by InitAppParams alone, without the start-up steps, so the
    // folders report is built without the window or the session.
    TAppParams params;
    InitAppParams(params);
    return QStringLiteral("vorcasta %1\n%2\n\n").arg(QStringLiteral(VORCASTA_VERSION), ProgramTitle()) +
           FoldersReport(params);
}

} // namespace

// Returns the text to print instead of starting the program, or nothing when neither kind of flag
// was given.
std::optional<QString> DesktopInfoText(int argc, char** argv)
{
    // Starts at 1 to skip the program's own name; the first matching argument decides, so
    // "vorcasta --version --help" gives the version text.
    for (int i = 1; i < argc; ++i) {
        // Flags are looked for among all arguments, so "-h" after file names still asks for help.
        if (IsOneOf(argv[i], {"--help", "-help", "-h"}))
            return Usage();
        if (IsOneOf(argv[i], {"--version", "-version"}))
            return Version();
    }
    // Also reached when argc is 1 or below, since the loop then never runs.
    return std::nullopt;
}
