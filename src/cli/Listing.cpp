// The listing of vorcasta-cli: each row with the command that -autoconvert would run for it.
#include "Listing.h"

#include "TerminalText.h"
#include "analysis/AnalysisPool.h"
#include "analysis/FileRow.h"
#include "app/AppLifecycle.h"
#include "common/DateTime.h"
#include "job/InputPath.h"
#include "job/RowCommandView.h"
#include "params/ToolLocator.h"
#include "run/ConversionDriver.h"

#include <QTextStream>

namespace {

struct TListedRow
{
    TFileRow row;
    std::optional<TRowCommandView> view; // checked rows only
};

// Neither ffmpeg nor MediaInfo found a stream: a damaged file, another kind of file or one that
// cannot be opened at all.
bool Unreadable(const TRowCommandView& view)
{
    return view.analysisError.isEmpty() && view.info.NumberOfDataStreams == 0 && view.info.Duration <= 0;
}

// Names and commands as a terminal shows them: a file name or a title cannot drive it.
struct Shown
{
    bool outTerminal = IsTerminal(stdout);
    bool errTerminal = IsTerminal(stderr);
    QString Out(const QString& text) const { return outTerminal ? VisibleControls(text) : text; }
    QString Err(const QString& text) const { return errTerminal ? VisibleControls(text) : text; }
};

void PrintRowHeader(const TFileRow& row, const Shown& shown, QTextStream& out)
{
    out << shown.Out(IsChapterRow(row)
                         ? QStringLiteral("  Chapter %1: %2").arg(row.colChapterNo).arg(row.colChapterTitle)
                         : ConversionInputPath(row))
        << Qt::endl;
}

// Streams were found, but none of them is audio: a conversion of the row would fail.
bool VideoWithoutAudio(const TFileRow& row)
{
    return row.colAudio.isEmpty() && !row.colVideo.isEmpty();
}

void PrintStreams(const TFileRow& row, QTextStream& out)
{
    out << "  Duration: " << MsToTimeStr(int(row.colDuration), true);
    if (!row.colAudio.isEmpty())
        out << "  Audio: " << row.colAudio;
    if (!row.colVideo.isEmpty())
        out << "  Video: " << row.colVideo;
    out << Qt::endl;
    if (VideoWithoutAudio(row))
        out << "  The file has no audio stream: it cannot be converted." << Qt::endl;
}

void PrintPlan(const TRowCommandView& view, const Shown& shown, QTextStream& out)
{
    switch (view.plan) {
    case TRowPlan::OutputExists:
        out << "  " << view.status << ": " << shown.Out(view.output) << " exists" << Qt::endl;
        break;
    case TRowPlan::NoOutput:
        out << "  " << (view.text.isEmpty() ? QStringLiteral("No free output name") : shown.Out(view.text))
            << Qt::endl;
        break;
    case TRowPlan::Command:
        out << "  " << shown.Out(view.text) << Qt::endl;
        break;
    }
}

// True when the row's file could be read (or the row is not converted).
bool PrintRow(const TListedRow& listed, const Shown& shown, QTextStream& out, QTextStream& err)
{
    const TFileRow& row = listed.row;
    PrintRowHeader(row, shown, out);
    if (!listed.view) {
        PrintStreams(row, out);
        out << (row.colMenu == 1 ? QStringLiteral("  Split into %1 chapters, converted one by one:")
                                       .arg(row.colChapterCount)
                                 : QStringLiteral("  Not checked: not converted"))
            << Qt::endl;
        return true;
    }
    const TRowCommandView& view = *listed.view;
    if (!view.analysisError.isEmpty())
        err << "The analysis could not run: " << shown.Err(view.analysisError) << Qt::endl;
    if (Unreadable(view)) {
        out << "  Could not be read: no audio or video stream found (damaged, not a media file, or not "
               "readable); it cannot be converted"
            << Qt::endl;
        err << shown.Err(ConversionInputPath(row)) << ": could not be read as a media file" << Qt::endl;
        return false;
    }
    PrintStreams(row, out);
    if (view.info.NumberOfAudioStreams == 0 && view.info.NumberOfVideoStreams > 0) {
        err << shown.Err(ConversionInputPath(row))
            << ": has no audio stream, only video; it cannot be converted" << Qt::endl;
        return false;
    }
    PrintPlan(view, shown, out);
    return true;
}

} // namespace

bool ListRows(const AppSession& session, const QList<TFileRow>& rows, const TConversionJob& job,
              const std::atomic_bool& stop, QTextStream& out, QTextStream& err)
{
    // The output each row would get from -autoconvert with the same parameters.
    TRunParams run = session.params.RunParams;
    run.bAutoConvert = true;
    const TAppParams params = session.params;
    const TMainModuleStrings texts = session.strings.Main;
    AnalysisPool<TListedRow> pool(job.jobs, &stop);
    bool allRead = true;
    const Shown shown;
    const auto print = [&](const QList<TListedRow>& done) {
        for (const TListedRow& listed : done)
            allRead = PrintRow(listed, shown, out, err) && allRead;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (stop)
            break;
        TFileRow row = rows[i];
        if (IsChapterRow(row))
            row.colChapterCount = ChapterCountAt(rows, i);
        pool.Submit(row.colFullFileName,
                    [row, run, params, texts, &job](ConRun& runner) -> std::optional<TListedRow> {
                        if (!row.colActive)
                            return TListedRow{row, std::nullopt};
                        return TListedRow{row, BuildRowCommandView(row, job.encoder, job.output, run, texts,
                                                                   ToolLocator(params), runner)};
                    });
        print(pool.TakeReady());
    }
    print(pool.TakeAll());
    return allRead;
}
