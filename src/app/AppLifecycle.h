// Start-up and shut-down of the core, in the program's order; the desktop program and the
// command-line tool both run them and add their windows (or console) around them.
#pragma once

#include "app/RunParams.h"
#include "app/Settings.h"
#include "app/SettingsFileGuard.h"
#include "common/IniFile.h"
#include "job/EncoderSettings.h"
#include "lang/AppStrings.h"
#include "lang/LangIniList.h"
#include "params/Types.h"
#include "profiles/ProfileList.h"

#include <QLocale>
#include <QRect>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class AddQueue;
class ConRun;
class FileListModel;

/// File name of the preview batch file in the temporary folder.
inline constexpr const char* kPreviewBatchName = "vorcasta_preview.bat";

/// What the settings file, the last profile and the output folder list held for this copy once
/// start-up had read them. Shut-down writes only what changed since, so a second copy of the
/// program on the same folder keeps the first one's changes and the other way round.
struct StoredBaseline
{
    bool taken = false;
    IniFile settings;
    IniFile lastProfile;
    QList<TListFileRec> outputFolders;
};

/// The values the program runs on: what the windows show and the conversion reads.
struct AppSession
{
    TAppParams params;
    TAppStrings strings;
    TLangIniList languages;
    AppSettings settings;
    EncoderSettings encoder;
    QList<TProfileInfo> profiles;
    RunParamsResult runParams;
    bool firstRunLanguage = true;
    StoredBaseline stored;
    /// What start-up found at the settings file; its message is for the front end to say once.
    TSettingsFileState settingsFile;
};

/// What start-up takes from the outside.
struct StartUpEnv
{
    QString appDir; ///< program folder; empty: the executable's folder
    /// The user's configuration folder an installed program keeps its settings in; empty: the
    /// user's own (~/.config/Vorcasta).
    QString configDir;
    QStringList args; ///< parameters after the program name
    /// A front end that never writes its settings (the command-line tool): no folder is made.
    bool readOnly = false;
    QRect screen; ///< available desktop for Left/Top; empty (no screen): positions kept as stored
    QLocale systemLocale = QLocale::system();
    /// Files named on the command line; empty callbacks ignore them.
    std::function<void(const QString& lstFile)> loadFileList;
    std::function<void(const QString& file)> addFile;
    std::function<void(const QString& name)> addOther;
    /// Settings the front end sets for this run alone, over the stored ones and any profile the
    /// parameters load: called after the settings file is read (before any file is added) and again
    /// after the parameters. Must give the same result when applied twice.
    std::function<void(AppSession& session)> overrideSettings;
    /// Called once every parameter has been read (the files named may still be under analysis).
    std::function<void()> runParamsRead;
};

/// Start-up, in order: program folders (portable, or installed: settings in the user's
/// configuration folder, languages and styles in the installed data folder), application
/// parameters (the version-file search set going), English texts, preview batch path, first-run flag and
/// language, output folder list (duplicates removed), encoder defaults, profiles folder (created when
/// missing) and the last session's profile, the settings file (then the tool paths, its tools folder and
/// its language), the profile list, the command line.
/// The window steps between them (controls, texts, styles) are the caller's.
void StartUp(AppSession& session, const StartUpEnv& env);

/// Takes the session's values as the stored state that shut-down compares with; start-up does it,
/// a front end that reads more of the settings (the progress window's) does it again after.
void RememberStoredState(AppSession& session);

/// What shut-down managed to write; failures are not reported to the user.
struct ShutDownResult
{
    bool settingsSaved = false;
    bool folderListSaved = false;
    bool lastProfileSaved = false;
};

/// Shut-down, in order: the settings file (not after an unattended close, nor when start-up found it
/// locked or not a regular file), the output folder list
/// (data folder created when missing), the preview batch file deleted, the current encoder settings
/// as the last session's profile (not after an unattended close). Callers skip it while a conversion
/// runs.
ShutDownResult ShutDown(AppSession& session);

/// The output folder list at start: read from the list file (normalised), duplicates removed (folders
/// that differ only in letter case are two folders where the file system tells them apart).
void LoadOutputDirectories(TAppParams& params);
/// The output folder list at exit: its folder made, duplicates removed, list file written.
bool SaveOutputDirectories(TAppParams& params);

/// Callbacks that put the command line's files into a file list: list files loaded and other files
/// added as checked rows, analysed with the session's settings of the moment, on up to `jobs`
/// threads (0: one per processor core); the rows come in the order of the parameters, all of them
/// by the end of the start-up. With one job the files are analysed on the calling thread with
/// runner, while the parameters are read. The model, runner and stop flag must outlive the env.
/// unattended: the rows go straight to a conversion (ffmpeg's view of the streams is then left to
/// the encoder runs where the command allows it).
void AddRunParamsFilesTo(StartUpEnv& env, AppSession& session, FileListModel& model, ConRun& runner,
                         const std::atomic_bool& stopAdding, int jobs = 0, bool unattended = false);
/// The same for a conversion that starts while the files are still analysed (an unattended run):
/// the start-up only queues them, on up to `jobs` threads, and the model gets those ready by its end;
/// the queue returned hands out the others as they come. Not for lists that need every row first.
std::shared_ptr<AddQueue> AddRunParamsFilesLater(StartUpEnv& env, AppSession& session, FileListModel& model,
                                                 const std::atomic_bool& stopAdding, int jobs = 0);
