// The encoder profiles in the window.
#include "windows/ProfileCommands.h"

#include "app/AppLifecycle.h"
#include "lang/FormatMsg.h"
#include "profiles/Profile.h"
#include "profiles/ProfileList.h"
#include "windows/DialogFilter.h"
#include "windows/MainActions.h"
#include "windows/MessageBoxes.h"
#include "windows/ProfilePanel.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// The commands are parented to the window, so Qt deletes them with it. The session, panel and
// actions are kept as references and used later without checks. m_askFile starts as this object's
// own AskFile, so SetFileAsker can replace it before any action fires.
ProfileCommands::ProfileCommands(QWidget& window, AppSession& session, ProfilePanel& panel,
                                 const MainActions& actions)
    : QObject(&window), m_window(window), m_session(session), m_panel(panel), m_actions(actions),
      m_askFile([this](bool save, const QString& folder) { return AskFile(save, folder); })
{
    // "<-- Load" applies whichever entry the panel currently shows, the same path that choosing an
    // entry from the list takes through EntryChosen.
    connect(actions.actLoadSelectedProfile, &QAction::triggered, this,
            [this] { ApplyEntry(m_panel.SelectedEntry()); });
    connect(&panel, &ProfilePanel::EntryChosen, this, &ProfileCommands::ApplyEntry);
    connect(actions.actLoadProfile, &QAction::triggered, this, [this] {
        // The profiles folder is created first so the dialog can open inside it on a first run;
        // mkpath leaves an existing folder as it is.
        QDir().mkpath(m_session.params.ProfilesDir);
        // An empty answer means the user cancelled, so nothing is loaded.
        const QString file = m_askFile(false, m_session.params.ProfilesDir);
        if (!file.isEmpty())
            LoadFrom(file);
    });
    // Saving mirrors loading; SaveTo adds the missing suffix when the chosen name has none.
    connect(actions.actSaveProfile, &QAction::triggered, this, [this] {
        QDir().mkpath(m_session.params.ProfilesDir);
        const QString file = m_askFile(true, m_session.params.ProfilesDir);
        if (!file.isEmpty())
            SaveTo(file);
    });
    connect(actions.actSetDefaultEncoderSettings, &QAction::triggered, this,
            [this] { ApplyEntry(kProfileEntryDefaults); });
}

QString ProfileCommands::AskFile(bool save, const QString& folder)
{
    const TMainModuleStrings& m = m_session.strings.Main;
    // The filter comes from the language strings, and the dialog's title is the text of the action
    // it answers.
    const QString filter = DialogFilter(save ? m.dlgSaveProfile_Filter : m.dlgOpenProfile_Filter);
    QFileDialog dialog(&m_window, (save ? m_actions.actSaveProfile : m_actions.actLoadProfile)->text(),
                       folder, filter);
    dialog.setObjectName(QStringLiteral("dlgProfile"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, while loading accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void ProfileCommands::ApplyEntry(int entry)
{
    // afterConversion is copied before SetDefaultParams and written back afterwards, so resetting
    // the encoder leaves what happens after a run unchanged.
    if (entry == kProfileEntryDefaults) {
        // The default settings keep what happens after the conversion.
        const TAfterConversion after = m_session.encoder.afterConversion;
        SetDefaultParams(m_session.encoder, m_session.strings.Main.Auto);
        m_session.encoder.afterConversion = after;
        m_panel.SelectEntry(kProfileEntryDefaults);
        Q_EMIT SettingsChanged();
        return;
    }
    // ProfileEntryFor turns every other entry into an action; only a LoadFile action loads
    // anything here, and any other kind does nothing.
    const ProfileEntryAction action = ProfileEntryFor(entry, m_session.profiles, m_session.params.ProfilesDir,
                                                      m_session.params.LastProfileFile);
    if (action.kind == ProfileEntryAction::LoadFile)
        LoadFrom(action.file);
}

bool ProfileCommands::LoadFrom(const QString& file)
{
    // The last session's settings are not there before a first close: nothing to load.
    if (!QFileInfo::exists(file))
        return false;
    // The file is read into a copy, so a failed read leaves m_session.encoder as it was; it is
    // replaced only after both checks pass.
    EncoderSettings loaded = m_session.encoder;
    if (!ProfileHasSettings(file) || !LoadProfile(file, loaded)) {
        ShowWarning(&m_window,
                    FormatMsg(m_session.strings.Main.CantReadProfile, QDir::toNativeSeparators(file)));
        return false;
    }
    m_session.encoder = loaded;
    Q_EMIT SettingsChanged();
    return true;
}

bool ProfileCommands::SaveTo(QString file)
{
    // For example, "fast" becomes "fast.ini", while "fast.cfg" is kept as given.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".ini");
    if (!SaveProfile(file, m_session.encoder)) {
        ShowWarning(&m_window,
                    FormatMsg(m_session.strings.Main.CantSaveProfile, QDir::toNativeSeparators(file)));
        return false;
    }
    // A file saved outside the profiles folder cannot appear in the list, so the list is left
    // alone.
    if (!IsInProfilesDir(file, m_session.params.ProfilesDir))
        return true;
    // RebuildList selects the last-session entry; the next line then moves the selection to the
    // entry of the file just saved.
    RebuildList();
    m_panel.SelectEntry(EntryForSavedProfile(file, m_session.profiles));
    return true;
}

void ProfileCommands::RebuildList()
{
    // The session's list is replaced first, so the panel and later calls to ProfileEntryFor see
    // the same profiles. The selection is set without emitting EntryChosen.
    m_session.profiles = GetProfiles(m_session.params.ProfilesDir, m_session.params.LastProfileFile);
    m_panel.SetProfiles(m_session.profiles, m_session.strings);
    m_panel.SelectEntry(kProfileEntryLastSession);
}
