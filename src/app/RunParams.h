// The command line: tool paths, files and list files, profile, output and unattended options.
#pragma once

#include "job/EncoderSettings.h"
#include "params/Types.h"

#include <QString>
#include <QStringList>
#include <functional>

/// What the parameters act on. The file callbacks may be empty (the files are then ignored).
struct RunParamsTarget
{
    TAppParams& params;
    EncoderSettings& encoder;
    QString autoText = QStringLiteral("Auto"); // the language's Auto text for the default settings
    /// A parameter naming an existing ".lst" file (any case).
    std::function<void(const QString& lstFile)> loadFileList;
    /// A parameter naming any other existing file: added as a checked row.
    std::function<void(const QString& file)> addFile;
    /// Any other parameter that is not an option: a folder, or a name of nothing that exists (the
    /// front end adds the folder's media files, or reports the name).
    std::function<void(const QString& name)> addOther;
};

/// What the parameters did besides changing the target.
struct RunParamsResult
{
    /// The profile list entry to select: 1 after "-profile=default", -1 when no profile parameter
    /// chose the default settings.
    int profileEntry = -1;
    QStringList loadedProfiles; ///< profile files loaded, in order
    /// Values of profile parameters that named no loadable profile (the desktop program ignores
    /// them; the command-line tool refuses to run with the wrong settings).
    QStringList missingProfiles;
};

/// Walks the parameters once, in order, each acting at once (a later one overrides an earlier one
/// of the same kind). Option names are matched without letter case on the trimmed parameter; their
/// values keep their case and lose every double quote. A file parameter is a file name exactly as
/// given: a blank around it is part of the name. Anything that names nothing is ignored.
RunParamsResult ParseRunParams(const QStringList& args, RunParamsTarget target);

/// The parameter without the blanks before it (options are recognised on that).
QString WithoutLeadingBlanks(const QString& param);
/// The value of an option whose prefix ("-outdir=") is prefixLength characters long: what follows
/// it, with every double quote removed; blanks after the value belong to it.
QString RunParamValue(const QString& param, qsizetype prefixLength);

/// The existing file a file parameter names: as given, or without its double quotes; empty when
/// neither exists.
QString ExistingNamedFile(const QString& param);
