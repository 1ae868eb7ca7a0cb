// The main window's commands and their texts.
#include "windows/MainActions.h"

#include "lang/AppStrings.h"

#include <QAction>
#include <QKeySequence>

// Each command is created through Make, so the order here is the order of m_all, which All() hands
// out and ByName searches. Commands given no second argument get no shortcut.
MainActions::MainActions(QObject* owner) : m_owner(owner)
{
    // Ctrl+E stays with this command even while a text box has the focus, because
    // MainWindow::eventFilter turns away the box's claim on that key.
    actConvert = Make("actConvert", "Ctrl+E");
    actSaveBAT = Make("actSaveBAT");
    actSaveJobs = Make("actSaveJobs");
    actShowOptions = Make("actShowOptions", "F12");
    actMinimizeToTray = Make("actMinimizeToTray", "Ctrl+Shift+M");
    actShowHideMainWindow = Make("actShowHideMainWindow");
    actExit = Make("actExit");
    actEsc = Make("actEsc", "Esc");
    actLoadProfile = Make("actLoadProfile", "Ctrl+P");
    actSaveProfile = Make("actSaveProfile", "Ctrl+S");
    actLoadSelectedProfile = Make("actLoadSelectedProfile");
    actSetDefaultEncoderSettings = Make("actSetDefaultEncoderSettings");
    actAddFiles = Make("actAddFiles", "Ctrl+O");
    actAddFolder = Make("actAddFolder", "Ctrl+F");
    actLoadFileList = Make("actLoadFileList", "Ctrl+Shift+O");
    actSaveFileList = Make("actSaveFileList", "Ctrl+Shift+S");
    actRemoveChecked = Make("actRemoveChecked");
    actClearFileList = Make("actClearFileList");
    actCheckAll = Make("actCheckAll", "Ctrl+A");
    actUncheckAll = Make("actUncheckAll");
    actInvertSelection = Make("actInvertSelection", "Ctrl+I");
    actCheckSelected = Make("actCheckSelected");
    actUncheckSelected = Make("actUncheckSelected");
    actExploreDirectory = Make("actExploreDirectory");
    actShowHideFileInfo = Make("actShowHideFileInfo", "F10");
    actShowProgressWindow = Make("actShowProgressWindow", "F8");
    actShowHideFormErrors = Make("actShowHideFormErrors", "F11");
    actShowCmdLine = Make("actShowCmdLine", "F2");
    actPlay = Make("actPlay", "F5");
    actToolsInfo = Make("actToolsInfo", "Ctrl+Shift+I");
    actCheckUpdate = Make("actCheckUpdate", "Ctrl+Shift+U");
    actAbout = Make("actAbout", "Ctrl+Shift+F1");
    actHelp = Make("actHelp", "F1");
    actGoToHomePage = Make("actGoToHomePage");
    actGoToDonation = Make("actGoToDonation");
    actGoToFacebook = Make("actGoToFacebook");
    actGoToTwitter = Make("actGoToTwitter");
    actStayOnTop = Make("actStayOnTop");
    actShowHideSettingsPanel = Make("actShowHideSettingsPanel", "Ctrl+Shift+P");
    actPanelsExpand = Make("actPanelsExpand");
    actPanelsCollapse = Make("actPanelsCollapse");
    actPanels_ShowOutput = Make("actPanels_ShowOutput", "Ctrl+Shift+1");
    actPanels_ShowProfile = Make("actPanels_ShowProfile", "Ctrl+Shift+2");
    actPanels_ShowAudio = Make("actPanels_ShowAudio", "Ctrl+Shift+3");
    actPanels_ShowAdditional = Make("actPanels_ShowAdditional", "Ctrl+Shift+4");
    actTagCopy = Make("actTagCopy");
    actTagPaste = Make("actTagPaste");
    actTagClear = Make("actTagClear");
    actBrowseOutDir = Make("actBrowseOutDir");
    actExploreOutDir = Make("actExploreOutDir");
    actEditOutputDirList = Make("actEditOutputDirList");
    // Stay on top is made checkable here, so its menu item and toolbar button show whether it is
    // on.
    actStayOnTop->setCheckable(true);
    // Ctrl+A belongs to the list's "Check all"; inside text fields the field's own select-all wins.
    actCheckAll->setShortcutContext(Qt::WindowShortcut);
}

// The owner becomes each action's Qt parent, so the actions are deleted with the owner.
// MainActions only keeps the pointers in m_all. The object name is the command name that ByName,
// the enabling rules and the toolbar lookups go by. An empty shortcut text leaves the action
// without a key.
QAction* MainActions::Make(const char* name, const QString& shortcut)
{
    auto* action = new QAction(m_owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    m_all.append(action);
    return action;
}

// A linear search in creation order. The constructor gives every action a different name, so at
// most one can match. A name that is not a command yields null, and MainWindow::UpdateActions
// relies on that to fall back to widgets of that name.
QAction* MainActions::ByName(const QString& name) const
{
    for (QAction* action : m_all)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Most captions come from the member of the main strings that has the command's name. A few borrow
// other texts: Play, Help from the Help menu title, and the panel commands from the panel
// captions. Esc, Explore directory and Show/hide settings panel get no text here.
// MainWindow::UpdateActions and SetSettingsPanelHidden set the last two.
void MainActions::ApplyTexts(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    actConvert->setText(m.actConvert);
    actSaveBAT->setText(m.actSaveBAT);
    actSaveJobs->setText(m.actSaveJobs);
    actShowOptions->setText(m.actShowOptions);
    actMinimizeToTray->setText(m.actMinimizeToTray);
    // This caption is only a starting value: MainWindow::ApplyTexts calls UpdateActions
    // afterwards, and that sets the caption the enabling rules choose for the window's current
    // state.
    actShowHideMainWindow->setText(m.actMinimizeToTray);
    actExit->setText(m.actExit);
    actLoadProfile->setText(m.actLoadProfile);
    actSaveProfile->setText(m.actSaveProfile);
    actLoadSelectedProfile->setText(m.actLoadSelectedProfile);
    actSetDefaultEncoderSettings->setText(m.actSetDefaultEncoderSettings);
    actAddFiles->setText(m.actAddFiles);
    actAddFolder->setText(m.actAddFolder);
    actLoadFileList->setText(m.actLoadFileList);
    actSaveFileList->setText(m.actSaveFileList);
    actRemoveChecked->setText(m.actRemoveChecked);
    actClearFileList->setText(m.actClearFileList);
    actCheckAll->setText(m.actCheckAll);
    actUncheckAll->setText(m.actUncheckAll);
    actInvertSelection->setText(m.actInvertSelection);
    actCheckSelected->setText(m.actCheckSelected);
    actUncheckSelected->setText(m.actUncheckSelected);
    actShowHideFileInfo->setText(m.actShowHideFileInfo);
    actShowProgressWindow->setText(m.actShowProgressWindow);
    actShowHideFormErrors->setText(m.actShowHideFormErrors);
    actShowCmdLine->setText(m.actShowCmdLine);
    actPlay->setText(m.Play);
    actToolsInfo->setText(m.actToolsInfo);
    actCheckUpdate->setText(m.actCheckUpdate);
    actAbout->setText(m.actAbout);
    actHelp->setText(m.mnuHelp);
    actGoToHomePage->setText(m.actGoToHomePage);
    // The donation link reads as the About window's.
    actGoToDonation->setText(strings.About.Donation);
    actGoToFacebook->setText(m.actGoToFacebook);
    actGoToTwitter->setText(m.actGoToTwitter);
    actStayOnTop->setText(m.actStayOnTop);
    actPanelsExpand->setText(m.actPanelsExpand);
    actPanelsCollapse->setText(m.actPanelsCollapse);
    actPanels_ShowOutput->setText(m.cpOutput);
    actPanels_ShowProfile->setText(m.cpProfile);
    actPanels_ShowAudio->setText(m.cpAudio);
    actPanels_ShowAdditional->setText(m.cpAdditional);
    actTagCopy->setText(m.actTagCopy);
    actTagPaste->setText(m.actTagPaste);
    actTagClear->setText(m.actTagClear);
    actBrowseOutDir->setText(m.actBrowseOutDir);
    actExploreOutDir->setText(m.actExploreOutDir);
    actEditOutputDirList->setText(m.EditOutputDirList);
    // This runs after all the setText calls, so every hint copies the caption of the new language.
    // Captions that change later with the state (Explore directory, Show/hide main window, the
    // settings panel expander) get their hints set again where their text changes.
    for (QAction* action : m_all)
        action->setToolTip(action->text());
}
