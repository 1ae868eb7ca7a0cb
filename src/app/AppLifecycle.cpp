// Start-up and shut-down of the core, in the program's order.
#include "app/AppLifecycle.h"

#include "app/ListFile.h"
#include "app/SettingsFile.h"
#include "common/Files.h"
#include "common/PathCompare.h"
#include "filelist/AddQueue.h"
#include "filelist/FileAdder.h"
#include "filelist/FileListModel.h"
#include "lang/LanguageChoice.h"
#include "params/AppParams.h"
#include "params/ProgramFolders.h"
#include "params/ToolLocator.h"
#include "params/VerFileListing.h"
#include "profiles/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <memory>

namespace {

void LoadLastProfile(AppSession& s, bool readOnly)
{
    // A folder that cannot be made only means no profile is kept.
    if (!readOnly)
        QDir().mkpath(s.params.ProfilesDir);
    if (QFileInfo(s.params.LastProfileFile).isFile())
        LoadProfile(s.params.LastProfileFile, s.encoder);
}

bool SameFolderList(const QList<TListFileRec>& a, const QList<TListFileRec>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TListFileRec& x, const TListFileRec& y) {
                          return x.Active == y.Active && x.ItemValue == y.ItemValue;
                      });
}

TAddContext AddContextNow(const AppSession& s, bool unattended)
{
    return MakeAddContext(s.params, s.strings, unattended ? &s.encoder : nullptr);
}

FileAddProcedure MakeProcedure(AppSession& s, FileListModel& model, ConRun& runner,
                               const std::atomic_bool& stop, bool unattended)
{
    const TAddContext ctx = AddContextNow(s, unattended);
    TAddHooks hooks;
    hooks.addOne = [ctx, &model, &runner](const QString& name, bool checked, const QString& addedFrom) {
        AddToList(model, name, checked, ctx, runner, nullptr, addedFrom);
    };
    return FileAddProcedure(ctx, stop, hooks);
}

// later: the start-up does not wait for the analyses, and no window holds the parameters back.
std::shared_ptr<AddQueue> AddRunParamsFilesInParallel(StartUpEnv& env, AppSession& s, FileListModel& model,
                                                      const std::atomic_bool& stop, int jobs, bool unattended,
                                                      bool later = false)
{
    const auto queue = std::make_shared<AddQueue>(jobs, stop, QStringList{}, later ? INT_MAX : 0);
    const auto append = [&model](const QList<TPreparedFile>& prepared) {
        for (const TPreparedFile& file : prepared)
            AppendPreparedFile(model, nullptr, file);
    };
    // The context is taken per parameter: a tool parameter after a file still applies to later files.
    const auto procedure = [&s, queue, &stop, append, unattended] {
        const TAddContext ctx = AddContextNow(s, unattended);
        TAddHooks hooks;
        hooks.addOne = [queue, ctx, append](const QString& name, bool checked, const QString& addedFrom) {
            queue->Add(name, checked, ctx, addedFrom);
            append(queue->TakeReady());
        };
        return FileAddProcedure(ctx, stop, hooks);
    };
    env.loadFileList = [procedure](const QString& lstFile) { procedure().LoadFileList(lstFile); };
    env.addFile = [procedure](const QString& file) { procedure().AddFiles({file}); };
    env.runParamsRead = [queue, &model, append, later] {
        append(later ? queue->TakeReady() : queue->TakeAll());
        model.RenumNg();
    };
    return queue;
}

} // namespace

void LoadOutputDirectories(TAppParams& params)
{
    LoadListFile(params.ListFile_Directories, params.ArrListOutputDirectories, true);
    RemoveDuplicateDirs(params.ArrListOutputDirectories, !FileSystemIsCaseSensitive());
}

bool SaveOutputDirectories(TAppParams& params)
{
    const QString folder = QFileInfo(params.ListFile_Directories).absolutePath();
    QDir().mkpath(folder);
    if (!DirExists(folder))
        return false;
    RemoveDuplicateDirs(params.ArrListOutputDirectories, !FileSystemIsCaseSensitive());
    return SaveListFile(params.ListFile_Directories, params.ArrListOutputDirectories, true,
                        QString::fromLatin1(kDirectoriesListComment), true);
}

void StartUp(AppSession& s, const StartUpEnv& env)
{
    TAppParams& p = s.params;
    const QString appDir = env.appDir.isEmpty() ? GetAppDir() : env.appDir;
    InitAppParams(p, FindProgramFolders(appDir, env.configDir));
    // The search for version files beside the program folder overlaps the rest of the start; the
    // tools are resolved once the settings are read, and that lookup waits for it.
    p.VerFiles->ListAhead();
    p.StyleName = QStringLiteral("Windows");

    s.strings.SetEN();
    p.BatPreview = NormalizeDir(GetTempDir(QString())) + QChar('/') + QString::fromLatin1(kPreviewBatchName);

    // Before anything reads the settings file: a spoiled one is set aside, a locked one noted.
    s.settingsFile = PrepareSettingsFile(p.IniName);
    TAppParams unread = p;
    if (!s.settingsFile.readable)
        unread.IniName.clear();
    s.firstRunLanguage = CheckIniFile(unread);
    s.languages = BuildLangIniList(p.LangDir);
    InitLang(s.strings, p.LangDir, unread.IniName, s.firstRunLanguage, env.systemLocale, p.LanguageIni);

    LoadOutputDirectories(p);
    SetDefaultParams(s.encoder, s.strings.Main.Auto);
    // An installed program folder is nothing the user browses from.
    s.settings.lastDir = p.FolderMode == fmPortable ? NormalizeDir(appDir) : QDir::homePath();
    s.settings.output.outDir = GetDesktopDir(); // the folder box's text until the settings say otherwise

    LoadLastProfile(s, env.readOnly);
    // Without a screen there is nothing to keep the window on: positions stay as stored.
    const QRect screen = env.screen.isEmpty() ? QRect(0, 0, INT_MAX / 2, INT_MAX / 2) : env.screen;
    const SettingsTarget settingsTarget{p, s.strings, s.settings, s.encoder};
    ApplySettingsFollowUp(LoadSettingsFromIni(unread.IniName, settingsTarget, screen), settingsTarget);
    s.profiles = GetProfiles(p.ProfilesDir, p.LastProfileFile);

    // Before the files are added (chapters are split as they come in) and again after a profile
    // parameter loaded its encoder settings.
    if (env.overrideSettings)
        env.overrideSettings(s);
    RunParamsTarget target{p, s.encoder, s.strings.Main.Auto, env.loadFileList, env.addFile, env.addOther};
    s.runParams = ParseRunParams(env.args, target);
    if (env.overrideSettings)
        env.overrideSettings(s);
    // A folder given with -outdir= is the output folder of every conversion of this session, also
    // of those the user starts; it is kept in the settings only when changed afterwards.
    if (!p.RunParams.OutDir.isEmpty()) {
        s.settings.output.outDirMode = kOutDirCustom;
        s.settings.output.outDir = QDir::cleanPath(QDir::current().absoluteFilePath(p.RunParams.OutDir));
    }
    if (env.runParamsRead)
        env.runParamsRead();
    RememberStoredState(s);
}

void RememberStoredState(AppSession& s)
{
    s.stored.taken = true;
    s.stored.settings = SettingsKeys(s.params, s.settings, s.encoder);
    s.stored.lastProfile = ProfileKeys(s.encoder);
    s.stored.outputFolders = s.params.ArrListOutputDirectories;
}

ShutDownResult ShutDown(AppSession& s)
{
    ShutDownResult result;
    TAppParams& p = s.params;
    const bool keepState = !p.RunParams.bAutoClose;
    const StoredBaseline* stored = s.stored.taken ? &s.stored : nullptr;
    if (keepState && s.settingsFile.writable)
        result.settingsSaved =
            SaveSettingsToIni(p.IniName, p, s.settings, s.encoder, stored ? &stored->settings : nullptr);
    // A list this copy did not change is left as another copy may have saved it.
    const bool folderListKept = stored && QFileInfo(p.ListFile_Directories).isFile() &&
                                SameFolderList(stored->outputFolders, p.ArrListOutputDirectories);
    result.folderListSaved = folderListKept || SaveOutputDirectories(p);
    if (!p.BatPreview.isEmpty() && QFileInfo::exists(p.BatPreview))
        DelFile(p.BatPreview);
    if (keepState)
        result.lastProfileSaved =
            SaveProfile(p.LastProfileFile, s.encoder, stored ? &stored->lastProfile : nullptr);
    return result;
}

std::shared_ptr<AddQueue> AddRunParamsFilesLater(StartUpEnv& env, AppSession& session, FileListModel& model,
                                                 const std::atomic_bool& stopAdding, int jobs)
{
    return AddRunParamsFilesInParallel(env, session, model, stopAdding, jobs, true, true);
}

void AddRunParamsFilesTo(StartUpEnv& env, AppSession& session, FileListModel& model, ConRun& runner,
                         const std::atomic_bool& stopAdding, int jobs, bool unattended)
{
    if (JobCount(jobs) > 1) {
        AddRunParamsFilesInParallel(env, session, model, stopAdding, jobs, unattended);
        return;
    }
    env.loadFileList = [&session, &model, &runner, &stopAdding, unattended](const QString& lstFile) {
        MakeProcedure(session, model, runner, stopAdding, unattended).LoadFileList(lstFile);
        model.RenumNg();
    };
    env.addFile = [&session, &model, &runner, &stopAdding, unattended](const QString& file) {
        MakeProcedure(session, model, runner, stopAdding, unattended).AddFiles({file});
        model.RenumNg();
    };
}
