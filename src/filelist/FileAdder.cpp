// Adding files to the list.
#include "filelist/FileAdder.h"

#include "analysis/Metadata.h"
#include "common/FileSearch.h"
#include "common/Files.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "filelist/MediaExtensions.h"
#include "job/EncodingParams.h"
#include "job/OutputTempName.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "process/ConRun.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// ffmpegLater is set only for an unattended run whose settings wait for "no streams" and that has
// neither a start time nor an end time enabled. Tools are located only when some analysis is
// configured.
TAddContext MakeAddContext(const TAppParams& params, const TAppStrings& strings,
                           const EncoderSettings* unattendedRun)
{
    TAddContext ctx;
    ctx.acceptAllMediaFiles = params.AcceptAllMediaFiles;
    ctx.dragAcceptDirectories = params.DragAcceptDirectories;
    ctx.splitChapters = params.SplitChapters;
    ctx.cueEncoding = params.CueEncoding;
    ctx.fileAnalysis = params.FileAnalysis;
    ctx.ffmpegLater = unattendedRun && CommandWaitsForNoStreams(*unattendedRun) &&
                      !unattendedRun->timeStart.enabled && !unattendedRun->timeEnd.enabled;
    if (params.FileAnalysis != faNone)
        ctx.tools = AnalysisToolsFrom(ToolLocator(params));
    ctx.texts.ready = strings.Main.Ready;
    ctx.texts.channels = strings.FileInfo.lblChannels;
    return ctx;
}

// A cue sheet is accepted whatever acceptAllMediaFiles says and skips the temp-name test.
bool IsAcceptedForAdding(const QString& fName, const TAddContext& ctx)
{
    if (IsCueSheetName(fName))
        return true;
    // The hidden files our own encoder runs write to are never inputs.
    return IsAcceptedFile(fName, ctx.acceptAllMediaFiles) && !IsOutputTempName(fName);
}

QString AbsoluteFileName(const QString& fName)
{
    // cleanPath removes "." and ".." parts and doubled separators, so one file reached by two
    // spellings gives one name for the duplicate tests.
    return QDir::cleanPath(QFileInfo(fName).absoluteFilePath());
}

std::optional<TPreparedFile> PrepareFile(const QString& fName, bool checked, const TAddContext& ctx,
                                         ConRun& runner, const QString& addedFrom)
{
    // Returns nothing for a name that is not accepted, for a path that is not a regular file, and
    // for a sheet that cannot be read.
    if (!IsAcceptedForAdding(fName, ctx))
        return std::nullopt;
    TAddedFileFacts facts;
    facts.fullName = AbsoluteFileName(fName);
    if (!QFileInfo(facts.fullName).isFile())
        return std::nullopt;
    // A sheet stands for its file, cut into its tracks; a file a sheet cuts is cut when chapters are.
    if (IsCueSheetName(facts.fullName)) {
        QString error;
        facts.sheet = ReadCueSheetFile(facts.fullName, ctx.cueEncoding, &error);
        if (!facts.sheet)
            return std::nullopt;
        // From here on, fullName is the media file the sheet names, not the sheet. Rows, size and
        // the duplicate tests all use that media file.
        facts.fullName = facts.sheet->file;
    } else if (ctx.splitChapters) {
        facts.sheet = SheetForMediaFile(facts.fullName, ctx.cueEncoding);
    }
    facts.checked = checked;
    facts.analysed = ctx.fileAnalysis != faNone;
    facts.splitChapters = ctx.splitChapters;
    TPreparedFile prepared;
    prepared.fullName = facts.fullName;
    // A single analysis-sources object is shared by every row of this file, including chapter
    // rows, and only when analysis is on.
    const auto sources = std::make_shared<TAnalysisSources>();
    try {
        AnalyseAddedFile(
            facts.info, facts.fullName, ctx.fileAnalysis, ctx.splitChapters, ctx.tools, runner,
            [&facts](const QString& file) { ReadFileTags(file, facts.tags); }, sources.get(),
            ctx.ffmpegLater);
    } catch (const ConRunError& e) {
        // The file is listed with what the analysis found before the tool failed to start.
        prepared.analysisError = QString::fromLocal8Bit(e.what());
    }
    // Rows keep what a conversion reads; the text report is for File properties, which reads the
    // file again, and would be most of a long list's memory.
    sources->mediaInfo.report = QString();
    // The size is taken after the sheet switch, so it is the media file's size.
    facts.size = GetFileSizeInt(facts.fullName);
    prepared.rows = BuildFileRows(facts, ctx.texts);
    for (TFileRow& row : prepared.rows)
        row.addedFrom = addedFrom;
    if (facts.analysed)
        for (TFileRow& row : prepared.rows)
            row.analysis.sources = sources;
    return prepared;
}

// Returns false for a file with no rows or one already listed. Numbers continue after the current
// rows: with 5 rows listed and 3 new ones, the new rows get 6, 7 and 8. Chapter rows get the
// chapter icon, other rows the file's icon, and both get -1 without icons.
bool AppendPreparedFile(FileListModel& model, TFileIcons* icons, const TPreparedFile& file)
{
    if (file.rows.empty() || model.IsFileOnList(file.fullName))
        return false;
    std::vector<TFileRow> rows = file.rows;
    const int chapterIcon = icons ? icons->ChapterIconIndex() : -1;
    int no = model.RowCount();
    for (TFileRow& row : rows) {
        row.colNo = ++no;
        row.colIcon = IsChapterRow(row) ? chapterIcon : (icons ? icons->GetFileIconIndex(file.fullName) : -1);
    }
    model.AppendRows(rows);
    return true;
}

// The single-file path on the caller's thread: analysis and append happen in one call, with no
// queue.
bool AddToList(FileListModel& model, const QString& fName, bool checked, const TAddContext& ctx,
               ConRun& runner, TFileIcons* icons, const QString& addedFrom)
{
    // The cheap tests first, so a duplicate costs no analysis.
    if (!IsAcceptedForAdding(fName, ctx) || model.IsFileOnList(AbsoluteFileName(fName)))
        return false;
    const std::optional<TPreparedFile> prepared = PrepareFile(fName, checked, ctx, runner, addedFrom);
    return prepared && AppendPreparedFile(model, icons, *prepared);
}

// Each line is split at its last slash. The folder part goes through NormalizeDir and gets one
// slash back before the file name.
QStringList FileListLinesToNames(const QStringList& lines)
{
    QStringList names;
    names.reserve(lines.size());
    for (const QString& line : lines) {
        const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
        const QString dirPart = slash >= 0 ? line.left(slash + 1) : QString();
        QString dir = NormalizeDir(dirPart);
        if (!dir.isEmpty())
            dir += QLatin1Char('/');
        else if (dirPart == QStringLiteral("/"))
            dir = dirPart; // the root folder would otherwise become a relative name
        names << dir + line.mid(slash + 1);
    }
    return names;
}

QString NotUtf8Reason()
{
    return QStringLiteral("the name is not valid UTF-8 and the tools would be handed another name; left out "
                          "(rename it, for example with convmv)");
}

// An empty result means the name is not a sheet, is not a file, or read correctly. The sheet is
// read here and again in PrepareFile.
QString CueSheetProblem(const QString& fName, const TAddContext& ctx)
{
    if (!IsCueSheetName(fName) || !QFileInfo(fName).isFile())
        return {};
    QString error;
    return ReadCueSheetFile(AbsoluteFileName(fName), ctx.cueEncoding, &error) ? QString() : error;
}

// A file is refused only if it exists and is not accepted. The program's own temporary outputs are
// skipped without being reported.
bool IsRefusedForType(const QString& fName, const TAddContext& ctx)
{
    return !IsAcceptedForAdding(fName, ctx) && !IsOutputTempName(fName) && QFileInfo(fName).isFile();
}

// The search callback runs for each entry. It calls onSearchStep every kSearchEntryStep entries
// and ends the search once the stop flag is set.
QStringList CollectFolderFiles(const QString& dir, const TAddContext& ctx, const std::atomic_bool& stopAdding,
                               const std::function<void()>& onSearchStep, QStringList* notUtf8,
                               QStringList* refusedMedia)
{
    QStringList files;
    QStringList undecodable;
    SearchFiles(
        QStringLiteral("*.*"), dir, files, kAddFolderDepth,
        [&](int entryCount) {
            if (onSearchStep && entryCount % kSearchEntryStep == 0)
                onSearchStep();
            return !stopAdding.load(std::memory_order_relaxed);
        },
        notUtf8 ? &undecodable : nullptr);
    // Only those the list would have taken: a text file with an odd name is no loss.
    for (const QString& name : std::as_const(undecodable))
        if (IsAcceptedForAdding(name, ctx))
            *notUtf8 << name;
    QStringList accepted;
    // Files that are not accepted are reported only if they have a media extension; other files
    // are dropped silently.
    for (const QString& file : std::as_const(files)) {
        // A sheet in a folder cuts its file only when chapters are split, through the file itself.
        if (IsCueSheetName(file))
            continue;
        if (IsAcceptedForAdding(file, ctx))
            accepted << file;
        else if (refusedMedia && IsMediaFileExt(file) && !IsOutputTempName(file))
            *refusedMedia << file;
    }
    return accepted;
}

FileAddProcedure::FileAddProcedure(const TAddContext& ctx, const std::atomic_bool& stopAdding,
                                   TAddHooks hooks)
    : m_ctx(ctx), m_stop(stopAdding), m_hooks(std::move(hooks))
{
}

// The stop flag is checked before each name, so a stop ends the loop between files.
void FileAddProcedure::AddFiles(const QStringList& names)
{
    for (const QString& name : names) {
        if (Stopped())
            return;
        AddNamed(name);
    }
}

// The tests run in a fixed order: a sheet that cannot be read is reported first, then a refused
// type, and only then is the file handed on, always checked. Any hook may be empty.
void FileAddProcedure::AddNamed(const QString& name, const QString& addedFrom)
{
    const QString sheetProblem = CueSheetProblem(name, m_ctx);
    if (!sheetProblem.isEmpty()) {
        if (m_hooks.fileError)
            m_hooks.fileError(name, QStringLiteral("CUE sheet: ") + sheetProblem);
        return;
    }
    if (IsRefusedForType(name, m_ctx)) {
        if (m_hooks.typeRefused)
            m_hooks.typeRefused(name);
        return;
    }
    if (m_hooks.addOne)
        m_hooks.addOne(name, true, addedFrom);
}

void FileAddProcedure::AddInBatches(const QStringList& names, const QString& addedFrom)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (Stopped())
            return;
        // Progress is reported before names 0, 10, 20 and so on when kAddBatchSize is 10, so the
        // first step comes before any file.
        if (i % kAddBatchSize == 0 && m_hooks.progressStep)
            m_hooks.progressStep();
        AddNamed(names[i], addedFrom);
    }
}

// Name and type problems are reported before the first file is added. Each row records the
// folder's absolute name as addedFrom.
void FileAddProcedure::AddFolder(const QString& dir)
{
    QStringList notUtf8;
    QStringList refused;
    const QStringList files = CollectFolderFiles(dir, m_ctx, m_stop, m_hooks.searchStep, &notUtf8, &refused);
    for (const QString& name : std::as_const(notUtf8))
        if (m_hooks.fileError)
            m_hooks.fileError(name, NotUtf8Reason());
    for (const QString& name : std::as_const(refused))
        if (m_hooks.typeRefused)
            m_hooks.typeRefused(name);
    AddInBatches(files, AbsoluteFileName(dir));
}

// Returns false only when the list file itself cannot be read; files in it that fail are handled
// one by one.
bool FileAddProcedure::LoadFileList(const QString& lstFile)
{
    QStringList lines;
    QString reason;
    if (!ReadFileList(lstFile, lines, &reason)) {
        if (m_hooks.fileError)
            m_hooks.fileError(lstFile, reason);
        return false;
    }
    AddInBatches(FileListLinesToNames(lines), {});
    return true;
}

// Empty paths are dropped. The rest are sorted case-insensitively with the locale's collator, so
// the result does not depend on the order of the drop.
void FileAddProcedure::AddDropped(const QStringList& paths)
{
    QStringList names;
    for (const QString& p : paths)
        if (!p.isEmpty())
            names << p;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    for (const QString& name : names) {
        if (Stopped())
            return;
        const QFileInfo fi(name);
        // The LST test comes first, even for a folder whose name ends in ".lst", and it reports no
        // last-used folder.
        if (UpperFileExt(name) == QStringLiteral("LST")) {
            LoadFileList(name);
        } else if (fi.isDir() && m_ctx.dragAcceptDirectories) {
            if (m_hooks.lastUsedFolder)
                m_hooks.lastUsedFolder(name);
            AddFolder(name);
        } else {
            // A folder that arrives here because folder drops are off is tried as a single file.
            // Its parent becomes the last-used folder.
            AddNamed(name);
            if (m_hooks.lastUsedFolder)
                m_hooks.lastUsedFolder(fi.path());
        }
    }
}
