// The main window's commands: every QAction made in one place, named as the code and the texts know them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class TAppStrings;

/// Owns the commands of the main window (parented to the given object). Each action's objectName
/// is its command name, so the enabling rules and the tests find it by name.
class MainActions
{
  public:
    explicit MainActions(QObject* owner);

    /// Captions, hints and shortcuts' texts of the current language.
    void ApplyTexts(const TAppStrings& strings);
    /// The action of that name, or null.
    QAction* ByName(const QString& name) const;
    const QList<QAction*>& All() const { return m_all; }

    // clang-format off
    QAction *actConvert, *actSaveBAT, *actSaveJobs, *actShowOptions, *actMinimizeToTray, *actShowHideMainWindow,
        *actExit, *actEsc, *actLoadProfile, *actSaveProfile, *actLoadSelectedProfile,
        *actSetDefaultEncoderSettings, *actAddFiles, *actAddFolder, *actLoadFileList, *actSaveFileList,
        *actRemoveChecked, *actClearFileList, *actCheckAll, *actUncheckAll, *actInvertSelection,
        *actCheckSelected, *actUncheckSelected, *actExploreDirectory, *actShowHideFileInfo,
        *actShowProgressWindow, *actShowHideFormErrors, *actShowCmdLine, *actPlay, *actToolsInfo,
        *actCheckUpdate, *actAbout, *actHelp, *actGoToHomePage, *actGoToDonation, *actGoToFacebook,
        *actGoToTwitter, *actStayOnTop, *actShowHideSettingsPanel, *actPanelsExpand, *actPanelsCollapse,
        *actPanels_ShowOutput, *actPanels_ShowProfile, *actPanels_ShowAudio, *actPanels_ShowAdditional,
        *actTagCopy, *actTagPaste, *actTagClear, *actBrowseOutDir, *actExploreOutDir,
        *actEditOutputDirList;
    // clang-format on

  private:
    QAction* Make(const char* name, const QString& shortcut = {});

    QObject* m_owner;
    QList<QAction*> m_all;
};
