// Checking the headless tool's parameters before the program reads them.
#include "CliOptions.h"

#include "app/RunParams.h"
#include "common/Files.h"

#include <QFile>
#include <QFileInfo>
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

// upper must already be upper case. The fixed options must match whole, while the value options
// only need their prefix. For example, "-PROFILE=ANY" is accepted, and "-SILENT=3" is rejected
// because it is neither a listed value nor a value option.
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

// A tool given by hand must be there: the program would quietly use another one instead.
QString CheckToolOption(const QString& arg, const QString& upper)
{
    // folder tells whether the value must name a directory (-tools=) or a file (the three single
    // tools).
    struct ToolOption
    {
        const char* prefix;
        bool folder;
    };
    constexpr std::array kToolOptions = {ToolOption{"-FFMPEG=", false}, ToolOption{"-FFPLAY=", false},
                                         ToolOption{"-MEDIAINFO=", false}, ToolOption{"-TOOLS=", true}};
    // The first prefix that matches decides the result. An argument that matches none, including
    // every non-tool option, gets an empty string and passes.
    for (const ToolOption& option : kToolOptions) {
        const QLatin1String prefix(option.prefix);
        if (!upper.startsWith(prefix))
            continue;
        // The value is read from arg rather than the upper-case copy, so the path keeps the letter
        // case it was given.
        const QString value = RunParamValue(arg, prefix.size());
        // A folder value goes through NormalizeDir before it is tested. A file value is tested as
        // given.
        const QFileInfo info(option.folder ? NormalizeDir(value) : value);
        const bool there = option.folder ? info.isDir() : info.isFile();
        if (there)
            return {};
        // The message keeps the prefix as it was typed. For example, "-ffmpeg=/opt/ff" with
        // nothing there gives "-ffmpeg=/opt/ff: no such file".
        return arg.left(prefix.size()) + value +
               (option.folder ? QStringLiteral(": no such folder") : QStringLiteral(": no such file"));
    }
    return {};
}

// Collects every fault rather than stopping at the first. Lines are joined with '\n', and the
// first one has no newline before it.
void AddError(CliOptions& options, const QString& line)
{
    if (!options.error.isEmpty())
        options.error += QChar('\n');
    options.error += line;
}

// Options that stand alone: "--name value" must not take the next file name as their value.
constexpr std::array kFlagOptions = {"AUTOCONVERT", "AUTOCLOSE", "SILENT",  "JSON",
                                     "HELP",        "H",         "VERSION", "WATCH"};

// Any name not in kFlagOptions takes a value, including names nothing knows. So "--profile x"
// becomes "-profile=x", while "--json x" stays "-json", and "x" is read as the next argument.
bool TakesValue(const QString& upperName)
{
    for (const char* flag : kFlagOptions)
        if (upperName == QLatin1String(flag))
            return false;
    return true;
}

// The GNU forms "--name=value" and "--name value" as the program's own "-name=value"; after a lone
// "--" every argument is a file, and one that starts with "-" is given a "./" so that nothing after
// here reads it as an option.
QStringList ProgramForms(const QStringList& args, CliOptions& options)
{
    QStringList forms;
    bool filesOnly = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& raw = args[i];
        const QString arg = WithoutLeadingBlanks(raw);
        if (filesOnly) {
            // Only the leading-blank-stripped text is tested, but raw is what gets kept. For
            // example, "-x.mp3" becomes "./-x.mp3", so the dash check in ParseCliOptions never
            // sees it as an option.
            forms << (arg.startsWith(QChar('-')) ? QStringLiteral("./") + raw : raw);
            continue;
        }
        // Only the first lone "--" switches modes. Any later "--" is a file name and goes through
        // the branch above.
        if (arg.trimmed() == QLatin1String("--")) {
            filesOnly = true;
            continue;
        }
        // Single-dash options and plain file names pass through unchanged. Only double-dash
        // arguments are rewritten.
        if (!arg.startsWith(QLatin1String("--"))) {
            forms << raw;
            continue;
        }
        // Dropping one dash turns "--outdir=x" into "-outdir=x". The name drops the second dash
        // and whatever follows '='; here it is "OUTDIR".
        const QString option = arg.mid(1);
        const QString name = option.mid(1).section(QChar('='), 0, 0).trimmed().toUpper();
        // An option that already has '=' only loses its first dash. A flag is never joined with
        // the argument after it.
        if (option.contains(QChar('=')) || !TakesValue(name)) {
            forms << option;
        } else if (i + 1 < args.size()) {
            // The next argument is consumed as the value, exactly as given, even when it starts
            // with "-". For example, "--profile" "My set" gives "-profile=My set".
            forms << option.trimmed() + QChar('=') + args[++i];
        } else {
            // A value option at the very end has nothing to take. It adds an error and is left out
            // of the result.
            AddError(options, arg.trimmed() + QStringLiteral(" needs a value"));
        }
    }
    return forms;
}

// "-args=FILE": the file's lines in its place, one argument each, taken as they are (no shell, no
// quotes); blank lines and lines starting with # are left out.
QStringList WithArgumentFiles(const QStringList& args, CliOptions& options)
{
    QStringList expanded;
    for (const QString& arg : args) {
        // The check is made on the upper-case text after leading blanks, so "-args=", "-ARGS=" and
        // " -Args=" all expand.
        if (!WithoutLeadingBlanks(arg).toUpper().startsWith(QLatin1String("-ARGS="))) {
            expanded << arg;
            continue;
        }
        // 6 is the length of "-args=". The value is taken from the text without leading blanks.
        const QString file = RunParamValue(WithoutLeadingBlanks(arg), 6);
        QFile in(file);
        // An unreadable file records its reason and adds nothing. The other arguments are still
        // expanded, so every fault is reported together.
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            AddError(options,
                     QStringLiteral("-args=%1: cannot read the file (%2)").arg(file, in.errorString()));
            continue;
        }
        // The lines are added as they are and are not checked for -args= again. They do go through
        // ProgramForms afterwards, so a file can use "--name value" and "--".
        for (const QString& line : QString::fromUtf8(in.readAll()).split(QChar('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(QChar('#')))
                expanded << trimmed;
        }
    }
    return expanded;
}

} // namespace

// The steps run in a fixed order: argument files are expanded first, then the GNU forms are
// rewritten, then each argument is matched. Options are tested in the order below, so an argument
// taken by one test is never seen by a later one. Faults only add lines to error; parsing always
// runs to the end.
CliOptions ParseCliOptions(const QStringList& args)
{
    CliOptions options;
    // The same options object collects the errors from both helpers, before any from the loop.
    for (const QString& raw : ProgramForms(WithArgumentFiles(args, options), options)) {
        const QString arg = WithoutLeadingBlanks(raw);
        // upper is trimmed and upper case, so it is used for matching. arg only loses its leading
        // blanks and is used for values, keeping their case.
        const QString upper = arg.trimmed().toUpper();
        if (upper == QLatin1String("-HELP") || upper == QLatin1String("--HELP") ||
            upper == QLatin1String("-H")) {
            options.help = true;
            continue;
        }
        if (upper == QLatin1String("-VERSION") || upper == QLatin1String("--VERSION")) {
            options.version = true;
            continue;
        }
        // An argument that the run's settings accept goes no further. This is tried before the
        // tool's own options and the program's list.
        if (options.settings.Take(arg))
            continue;
        if (upper.startsWith(QLatin1String("-SAVEBAT="))) {
            // 9 is the length of "-savebat=". An empty name is an error but is still stored.
            options.saveScript = RunParamValue(arg, 9);
            if (options.saveScript.isEmpty())
                AddError(options, QStringLiteral("-savebat= needs a file name"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-SAVEJOBS="))) {
            options.saveJobs = RunParamValue(arg, 10);
            if (options.saveJobs.isEmpty())
                AddError(options, QStringLiteral("-savejobs= needs a file name"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-JOBPATHS="))) {
            // The value is compared in upper case, so "relative", "Relative" and "RELATIVE" are
            // all the same. Any other word is an error, and the default stays.
            const QString value = upper.trimmed().mid(10);
            if (value == QLatin1String("ABSOLUTE") || value == QLatin1String("RELATIVE"))
                options.jobPathsRelative = value == QLatin1String("RELATIVE");
            else
                AddError(options, QStringLiteral("-jobpaths= takes absolute or relative"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-REPORT="))) {
            options.report = RunParamValue(arg, 8);
            if (options.report.isEmpty())
                AddError(options, QStringLiteral("-report= needs the job file"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-JOBROW="))) {
            // The text after "-jobrow=" is kept without any check here.
            options.jobRow = arg.trimmed().mid(8);
            continue;
        }
        if (upper.startsWith(QLatin1String("-JOBPLACE="))) {
            options.jobPlace = arg.trimmed().mid(10);
            continue;
        }
        // Only the fact that -jobcheck= was given is recorded. Its value is not stored.
        if (upper.startsWith(QLatin1String("-JOBCHECK="))) {
            options.jobCheck = true;
            continue;
        }
        if (upper.startsWith(QLatin1String("-JOBS="))) {
            bool number = false;
            // "-jobs=4" gives 4, and "-jobs=0" gives 0. An empty value, "-jobs=x" and "-jobs=-1"
            // all fail, and jobs stays unset.
            const int jobs = arg.trimmed().mid(6).toInt(&number);
            if (!number || jobs < 0)
                AddError(options,
                         QStringLiteral("-jobs= needs a number: 0 (one per processor core) or more"));
            else
                options.jobs = jobs;
            continue;
        }
        if (upper.startsWith(QLatin1String("-VERIFY="))) {
            const QString value = upper.trimmed().mid(8);
            // Only on or off, in any letter case, sets verify. Anything else leaves it unset and
            // adds an error.
            if (value == QLatin1String("ON") || value == QLatin1String("OFF"))
                options.verify = value == QLatin1String("ON");
            else
                AddError(options, QStringLiteral("-verify= takes on or off"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-MIRROR="))) {
            options.mirror = RunParamValue(arg, 8);
            if (options.mirror.isEmpty())
                AddError(options, QStringLiteral("-mirror= needs a folder"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-PRUNE="))) {
            const QString value = upper.trimmed().mid(7);
            if (value == QLatin1String("ON") || value == QLatin1String("OFF"))
                options.prune = value == QLatin1String("ON");
            else
                AddError(options, QStringLiteral("-prune= takes on or off"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-PICTURES="))) {
            const QString value = upper.trimmed().mid(10);
            if (value == QLatin1String("ON") || value == QLatin1String("OFF"))
                options.pictures = value == QLatin1String("ON");
            else
                AddError(options, QStringLiteral("-pictures= takes on or off"));
            continue;
        }
        if (upper.startsWith(QLatin1String("-PLAYLISTS="))) {
            const QString value = upper.trimmed().mid(11);
            if (value == QLatin1String("ON") || value == QLatin1String("OFF"))
                options.playlists = value == QLatin1String("ON");
            else
                AddError(options, QStringLiteral("-playlists= takes on or off"));
            continue;
        }
        // Only the bare flag matches. "-watch=1" falls through to the check against the program's
        // options, which calls it unknown.
        if (upper.trimmed() == QLatin1String("-WATCH")) {
            options.watch = true;
            continue;
        }
        if (upper.startsWith(QLatin1String("-SETTLE="))) {
            bool number = false;
            // The value must be 0 to 3600 seconds. "-settle=0" is valid and does set settle, so
            // the check below still asks for -mirror=.
            const int seconds = arg.trimmed().mid(8).toInt(&number);
            if (!number || seconds < 0 || seconds > 3600)
                AddError(options, QStringLiteral("-settle= needs a number of seconds, 0 to 3600"));
            else
                options.settle = seconds;
            continue;
        }
        if (upper.trimmed() == QLatin1String("-JSON")) {
            options.json = true;
            continue;
        }
        // A dash argument that none of the tests above took, and that is not one of the program's
        // options, is reported and never handed on. Arguments without a dash, such as files, skip
        // this test.
        if (upper.startsWith(QChar('-')) && !IsProgramOption(upper)) {
            AddError(options, QStringLiteral("Unknown parameter: ") + arg);
            continue;
        }
        // The tool check runs only on program options. A missing tool path is reported and not
        // handed on.
        if (const QString missing = CheckToolOption(arg, upper); !missing.isEmpty()) {
            AddError(options, missing);
            continue;
        }
        // -autoconvert is recorded here and also handed on to the program like any other option.
        if (upper == QLatin1String("-AUTOCONVERT"))
            options.autoConvert = true;
        // raw is handed on with its leading blanks, in the order it came, for the program's own
        // parameter reader.
        options.programArgs << raw;
    }
    // The settings' errors come after those of the single arguments, and before the checks that
    // combine options.
    for (const QString& line : options.settings.Errors())
        AddError(options, line);
    if (!options.mirror.isEmpty() && !options.saveScript.isEmpty())
        AddError(options, QStringLiteral("-mirror= converts; it cannot be saved as a script"));
    // settle counts as given whenever it holds a value, even 0. So "-settle=0" without -mirror= is
    // an error.
    if (options.mirror.isEmpty() &&
        (options.watch || options.prune || options.settle || options.pictures || options.playlists))
        AddError(options,
                 QStringLiteral("-watch, -prune=, -pictures=, -playlists= and -settle= go with -mirror="));
    // A mirror always converts. -autoconvert is added only if it was not given, so it is never
    // handed on twice.
    if (!options.mirror.isEmpty() && !options.autoConvert)
        options.programArgs << QStringLiteral("-autoconvert");
    options.autoConvert = options.autoConvert || !options.mirror.isEmpty();
    // A script is an unattended job too: it follows -outdir, -outfile and -overwrite.
    if (!options.saveScript.isEmpty() && !options.saveJobs.isEmpty())
        AddError(options, QStringLiteral("-savebat= and -savejobs= cannot be given together"));
    // Because autoConvert is set just above whenever a mirror is named, this adds -autoconvert
    // only once, for a script or job file given without it.
    if ((!options.saveScript.isEmpty() || !options.saveJobs.isEmpty()) && !options.autoConvert)
        options.programArgs << QStringLiteral("-autoconvert");
    return options;
}

namespace {

// Each entry is "  name=values" padded to 23 columns, followed by its meaning. Text of up to 21
// characters keeps at least two spaces before the meaning; a 22-character entry would keep only
// one. So longer text puts the meaning on the next line, indented 23 spaces.
QString SettingOptionsUsage()
{
    QString text;
    for (const SettingOptionHelp& h : SettingOptions::Help()) {
        const QString option = QStringLiteral("  %1=%2").arg(h.name, h.values);
        // Long value lists get the meaning on a line of its own.
        if (option.size() > 21)
            text += option + QStringLiteral("\n") + QString(23, QChar(' ')) + h.meaning + QChar('\n');
        else
            text += option.leftJustified(23) + h.meaning + QChar('\n');
    }
    return text;
}

} // namespace

// The text is fixed except for the setting lines. Those come from SettingOptions::Help(), so they
// follow that list in its order.
QString CliUsage()
{
    return QStringLiteral(
               "Usage: vorcasta-cli [PARAMETERS] [FILES or FOLDERS...]\n"
               "\n"
               "Without -autoconvert the files are analysed and each row's ffmpeg command is shown as\n"
               "-autoconvert would run it (a file split into chapters: one command per chapter);\n"
               "nothing is converted. Settings come from Vorcasta.ini and profiles/__Last.ini, read and\n"
               "never written: in the program folder when it is portable (writable, or holding a\n"
               "Vorcasta.ini), else in ~/.config/Vorcasta ($XDG_CONFIG_HOME/Vorcasta); -version says\n"
               "which. File names are taken exactly as given.\n"
               "\n"
               "Every option is also taken as --name=value, and one with a value as --name value; after\n"
               "a lone -- every argument is a file (a file called -x.mp3 can be given that way).\n"
               "\n"
               "  FILE                 a media file to add (checked; every type of the media list),\n"
               "                       or a .lst file list\n"
               "  FOLDER               its media files and those of its sub-folders\n"
               "  -autoconvert         convert every checked row\n"
               "  -autoclose           accepted for compatibility (the tool always ends)\n"
               "  -profile=NAME        encoder profile (file, or name in the profiles folder; 'default');\n"
               "                       a name that matches no profile stops the tool\n"
               "  -outdir=FOLDER       output folder\n"
               "  -outfile=FILE        output file (single file)\n"
               "  -overwrite=rename|overwrite|skip   (also 0|1|2) when the output exists\n"
               "  -silent[=0|1|2]      1: no progress lines; 2: no error log either\n"
               "  -ffmpeg=PATH -ffplay=PATH -mediainfo=PATH -tools=FOLDER   tool locations (must exist;\n"
               "                       without them: tools folder, version files, then PATH)\n"
               "  -jobs=N              files converted at once (0: one per processor core; default:\n"
               "                       Jobs= in Vorcasta.ini, else one per core)\n"
               "  -verify=on|off       decode each written file completely before it takes its name;\n"
               "                       one that does not decode cleanly fails (default: VerifyOutputs=\n"
               "                       in Vorcasta.ini, else off)\n"
               "  -json                print the results as JSON, one object per line: one per finished\n"
               "                       file (input, chapter, output, outcome, warnings, seconds), then\n"
               "                       a summary; no status line\n"
               "  -savebat=FILE        write the job as a script instead of converting\n"
               "                       (.bat/.cmd: Windows batch file, anything else: POSIX shell)\n"
               "  -savejobs=FILE       write a job file for GNU parallel instead of converting: one\n"
               "                       line per file or chapter, each a vorcasta-cli command that\n"
               "                       converts it alone (settings, output name claimed now, -json)\n"
               "  -jobpaths=absolute|relative   job lines for shared storage (default), or names\n"
               "                       relative to the current folder, each line followed by its\n"
               "                       input and output for parallel's --transferfile and --return\n"
               "  -report=JOBFILE OUTPUT...   the results a run of the job file printed (its\n"
               "                       output, and its --joblog) merged into one summary; names\n"
               "                       every row that never reported\n"
               "  -mirror=SOURCE       keep -outdir in step with the folder SOURCE: convert only the\n"
               "                       media files that are new, changed or converted with other\n"
               "                       settings, in the same folder tree; the state is kept in\n"
               "                       .vorcasta-mirror.db in the output folder; names no file\n"
               "  -prune=on|off        with -mirror: remove the outputs the mirror made whose source\n"
               "                       is gone (never another file; default off)\n"
               "  -pictures=on|off     with -mirror: copy each folder's cover.jpg, folder.jpg, front.png\n"
               "                       ... beside its outputs (not with -name; default off)\n"
               "  -playlists=on|off    with -mirror: a relative playlist in each output folder,\n"
               "                       FOLDER.m3u8, listing its outputs in name order (default off)\n"
               "  -watch               with -mirror: keep running, converting files as they come or\n"
               "                       change and (with -prune=on) removing the outputs of deleted ones\n"
               "  -settle=SECONDS      with -mirror: a file waits until it has not changed for this\n"
               "                       long (with -watch: default 5)\n"
               "  -args=FILE           the arguments in FILE, one per line as given (no quotes; lines\n"
               "                       starting with # left out), in this place\n"
               "  -version             program and tool versions, where the settings are read from\n"
               "  -help                this text\n"
               "\n"
               "Settings for this run, over Vorcasta.ini and any -profile (names and words in any\n"
               "letter case; a preset selects vbr, a bitrate leaves vbr for cbr; a tag field or -cover\n"
               "goes over what -tags=copy or none writes, the rest kept; -tags=add writes every field,\n"
               "an empty one removing its tag; with copy, -cover replaces only the front covers):\n") +
           SettingOptionsUsage() +
           QStringLiteral(
               "\n"
               "Each file gets a line as it finishes: status, input, output file; a summary follows.\n"
               "On a terminal one status line shows the overall progress and the files being converted.\n"
               "\n"
               "A file converted over damage in its source (decoding errors) or shorter than its source\n"
               "by more than 1 s and 1 % ends \"OK with warnings\"; the error log says why.\n"
               "\n"
               "Exit code: 0 all converted or skipped, 1 a file failed or a file or folder named gave\n"
               "nothing to convert, 2 unusable parameters or ffmpeg not found, 3 nothing failed but a\n"
               "file ended with warnings, 130 (Ctrl+C), 143 (SIGTERM) or 129 (SIGHUP: the terminal or\n"
               "session closed) stopped by that signal at any stage: the encoder is stopped with q and\n"
               "the file it was writing is dropped (an earlier file of that name stays as it was); files\n"
               "already converted are kept.\n");
}
