// Adding files to the list: the accepted test, analysis into rows, and the four ways of adding
// (files, folder, list file, dropped items) with the stop flag honoured before every file.
#pragma once

#include "analysis/MediaAnalysis.h"
#include "filelist/FileRowBuilder.h"
#include "params/Types.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class ConRun;
class FileListModel;
struct EncoderSettings;
class TAppStrings;
class TFileIcons;

/// Folder depth searched by Add folder and dropped folders.
inline constexpr int kAddFolderDepth = 20;
/// Files between two progress steps (grid update, footer) of a bulk add.
inline constexpr int kAddBatchSize = 10;
/// Folder entries between two calls of the search callback's event step.
inline constexpr int kSearchEntryStep = 30;

/// Everything adding needs, taken by value so the expensive part can run on any thread.
struct TAddContext
{
    bool acceptAllMediaFiles = false;
    bool dragAcceptDirectories = false;
    bool splitChapters = false;
    QString cueEncoding; // CUE sheets not in UTF-8 (empty: the system's code page)
    TFileAnalysis fileAnalysis = faNone;
    /// The rows go straight to a conversion whose encoder runs show their streams (nothing is shown
    /// or decided before it): the full analysis starts no ffmpeg of its own.
    bool ffmpegLater = false;
    TAnalysisTools tools;
    TRowTexts texts;
};

/// The context from the settings and texts; the tool paths are resolved now (this is the part that
/// needs the parameters to be writable). unattendedRun: the encoder settings of a conversion the rows
/// go to with nothing shown before it; files whose command does not hang on their streams (no stream
/// copy, chosen track or time range) then leave ffmpeg's view to the encoder run.
TAddContext MakeAddContext(const TAppParams& params, const TAppStrings& strings,
                           const EncoderSettings* unattendedRun = nullptr);

/// One analysed file, ready to be appended by the list's own thread.
struct TPreparedFile
{
    QString fullName;           // absolute path, the duplicate key
    std::vector<TFileRow> rows; // the file row, then its chapter rows
    QString analysisError;      // a tool that could not be started; the rows are there all the same
};

/// The accepted test on the name as given (before it is made absolute). A CUE sheet named on its
/// own is accepted (it stands for its file's tracks); a folder's sheets are not collected.
bool IsAcceptedForAdding(const QString& fName, const TAddContext& ctx);
/// The absolute, cleaned form of a name (relative names against the current folder).
QString AbsoluteFileName(const QString& fName);

/// The expensive part of AddToList, callable on any thread: accepted test, absolute path, existing
/// file, analysis by mode, chapters, the rows (each remembering addedFrom, the added folder the file
/// was found in). No value for an unaccepted or missing file.
/// The duplicate test is the caller's (it needs the list).
std::optional<TPreparedFile> PrepareFile(const QString& fName, bool checked, const TAddContext& ctx,
                                         ConRun& runner, const QString& addedFrom = {});

/// Appends a prepared file on the list's thread: false (nothing added) when the file is already on
/// the list. Sets colNo and colIcon (icons may be null: no icons).
bool AppendPreparedFile(FileListModel& model, TFileIcons* icons, const TPreparedFile& file);

/// Adds one file: accepted test, absolute path, duplicate and existence tests, analysis, rows.
/// True when rows were added.
bool AddToList(FileListModel& model, const QString& fName, bool checked, const TAddContext& ctx,
               ConRun& runner, TFileIcons* icons, const QString& addedFrom = {});

/// The names a list file's lines stand for: folder part through NormalizeDir with a separator, then
/// the name part.
QStringList FileListLinesToNames(const QStringList& lines);

/// Collects the accepted files of a folder and its subfolders (kAddFolderDepth levels).
/// onSearchStep is called every kSearchEntryStep entries; the search ends once stopAdding is set.
/// Accepted names whose bytes are not UTF-8 cannot be handed to the tools: they go to *notUtf8
/// (their odd bytes written \xNN) instead of the result. Media files the context does not accept
/// (Flash video only) go to *refusedMedia; other files of a folder (pictures, texts) are no news.
QStringList CollectFolderFiles(const QString& dir, const TAddContext& ctx, const std::atomic_bool& stopAdding,
                               const std::function<void()>& onSearchStep = {}, QStringList* notUtf8 = nullptr,
                               QStringList* refusedMedia = nullptr);

/// A file that exists and that the accepted test refuses for its type alone (our own hidden
/// outputs are not counted).
bool IsRefusedForType(const QString& fName, const TAddContext& ctx);
/// Why a CUE sheet named for adding gives no rows (it cannot be read or cut, its file is missing);
/// empty for a good sheet and for any other name.
QString CueSheetProblem(const QString& fName, const TAddContext& ctx);

/// The reason shown for a name found in a folder whose bytes are not UTF-8.
QString NotUtf8Reason();

/// Callbacks of the adding procedures; every one may be empty.
struct TAddHooks
{
    /// Adds one file (AddToList, or the worker's prepare step); addedFrom is the added folder the
    /// file was found in, empty for a file added by name or from a list file.
    std::function<void(const QString& fName, bool checked, const QString& addedFrom)> addOne;
    /// Before the 1st, 11th, 21st ... file of a folder or list file: show the progress.
    std::function<void()> progressStep;
    /// Every kSearchEntryStep entries of a folder search: keep the window alive.
    std::function<void()> searchStep;
    /// A folder that becomes the last-used folder.
    std::function<void(const QString& dir)> lastUsedFolder;
    /// A list file that could not be read, or a file found that cannot be added: path and reason.
    std::function<void(const QString& path, const QString& reason)> fileError;
    /// A file left out for its type: named (added, dropped, listed in a list file), or a media file
    /// of a searched folder while only Flash video is accepted.
    std::function<void(const QString& path)> typeRefused;
};

/// The loops of the add commands over addOne, each checking stopAdding before every file.
/// The caller clears stopAdding before a command starts.
class FileAddProcedure
{
  public:
    FileAddProcedure(const TAddContext& ctx, const std::atomic_bool& stopAdding, TAddHooks hooks);

    /// Add files: the names in order, checked.
    void AddFiles(const QStringList& names);
    /// Add folder / a dropped folder: search, filter, add with a progress step every 10 files.
    void AddFolder(const QString& dir);
    /// LoadFileList: every line's file, with a progress step every 10 lines. False when the file
    /// cannot be read (fileError is called too).
    bool LoadFileList(const QString& lstFile);
    /// Dropped items: sorted (case-insensitive, user's locale); .lst files loaded, folders added when
    /// allowed, everything else added as a file. The caller renumbers and recalculates the footer.
    void AddDropped(const QStringList& paths);

  private:
    void AddInBatches(const QStringList& names, const QString& addedFrom);
    /// addOne for a name the user gave; one refused for its type is reported instead.
    void AddNamed(const QString& name, const QString& addedFrom = {});
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    TAddContext m_ctx;
    const std::atomic_bool& m_stop;
    TAddHooks m_hooks;
};
