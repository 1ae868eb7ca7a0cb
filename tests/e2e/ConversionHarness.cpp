// End-to-end helpers: rows made by the real adding code, outputs checked with ffprobe.
#include "ConversionHarness.h"

#include "common/IniFile.h"
#include "job/OutputSettings.h"
#include "params/ToolLocator.h"

#include "TestFiles.h"

#include <QProcess>

ConversionRig::ConversionRig()
{
    InitAppParams(params);
    // Each tool's own path is stored in params, so conversions use the tools found for the tests.
    for (const TTool tool : {TTool::FFmpeg, TTool::FFplay, TTool::FFprobe, TTool::MediaInfo})
        StoreOwnToolPath(params, tool);
    // Full analysis, chapter splitting and accepting all media files let the FLV, MKV and damaged
    // fixtures become rows.
    params.FileAnalysis = faFull;
    params.SplitChapters = true;
    params.AcceptAllMediaFiles = true;
    // Distinct OK and error colours.
    params.ColorOK = 1;
    params.ColorError = 2;
    // The observer reads the run parameters through a pointer into this rig's params.
    observer.runParams = &params.RunParams;
}

QList<TFileRow> ConversionRig::RowsFor(const QStringList& files)
{
    const TAddContext ctx = MakeAddContext(params, strings);
    QList<TFileRow> rows;
    for (const QString& f : files) {
        // Files the adding code rejects are dropped silently, so tests check rows.size().
        const auto prepared = PrepareFile(f, true, ctx, addRunner);
        if (!prepared)
            continue;
        for (const TFileRow& r : prepared->rows) {
            rows.append(r);
            rows.last().colActive = true;
            // colNo is the 1-based position in the combined list across all files.
            rows.last().colNo = int(rows.size());
        }
    }
    return rows;
}

TConversionJob ConversionRig::Mp3JobInto(const QString& folder)
{
    TConversionJob job;
    // No pauses between rows, output into the given folder, and rename on name clashes.
    job.rowPauses = false;
    job.output.outDirMode = kOutDirCustom;
    job.output.outDir = folder;
    job.output.outputExists = opRename;
    job.encoder.audioBitrate = QStringLiteral("128");
    return job;
}

QMap<QString, QString> ProbeAudio(const QString& file)
{
    QProcess p;
    // Runs ffprobe from PATH on the first audio stream and reads its ini output.
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-select_streams", "a:0", "-show_entries",
             "stream=codec_name,sample_rate,channels,bit_rate:format=duration:format_tags", "-of", "ini",
             file});
    // Waits up to 20 s; whatever output exists by then is read.
    p.waitForFinished(20000);
    const IniFile ini = IniFile::FromText(QString::fromUtf8(p.readAllStandardOutput()));
    QMap<QString, QString> values;
    for (const auto& section :
         {QStringLiteral("streams.stream.0"), QStringLiteral("format"), QStringLiteral("format.tags")})
        for (const auto& pair : ini.Pairs(section))
            values.insert(pair.first.toLower(), pair.second);
    return values;
}

QString WriteLoggingFFmpeg(const QString& dir, const QString& log, const QString& analysis)
{
    const QString real = ToolLocator(TAppParams()).GetFFmpegExe();
    const QString wrapper = QDir(dir).filePath("ffmpeg");
    // The wrapper appends its arguments, joined by octal 037, to the log; for runs other than -y
    // it first runs the analysis text (":" when empty), then execs the real ffmpeg.
    WriteText(wrapper, QStringLiteral("#!/bin/sh\n(IFS=$(printf '\\037'); echo \"$*\") >> '%1'\n"
                                      "case \"$1\" in -y) ;; *) %3 ;; esac\nexec '%2' \"$@\"\n")
                           .arg(log, real, analysis.isEmpty() ? QStringLiteral(":") : analysis));
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return wrapper;
}

QList<QStringList> LoggedRuns(const QString& log)
{
    QList<QStringList> runs;
    for (const QString& line : QString::fromUtf8(ReadAll(log)).split('\n', Qt::SkipEmptyParts))
        runs << line.split(QChar(0x1f));
    return runs;
}
