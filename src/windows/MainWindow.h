// The main window: the file list, the settings area with its panels, the metadata panel, the menus
// and the toolbar; it applies the enabling rules and asks the program to add files.
#pragma once

#include "analysis/FileRow.h"
#include "common/StyleColors.h"
#include "job/TagSettings.h"
#include "windows/MainActions.h"
#include "windows/ProductLinks.h"
#include "windows/UrlOpener.h"

#include <QMainWindow>
#include <memory>

struct AppSession;
class AboutWindow;
class CheckUpdateWindow;
class CmdLineWindow;
class FileDrops;
class FileIconList;
class FileInfoWindow;
class ListFileEditWindow;
class FileListModel;
class FileListView;
class ListCommands;
class MetadataPanel;
class OptionsWindow;
class ProfileCommands;
class QLabel;
class QSplitter;
class QTimer;
class QToolBar;
class SettingsColumn;
class ToolsInfoWindow;
class WindowLayering;

class MainWindow : public QMainWindow
{
    Q_OBJECT

  public:
    /// The session and the model must outlive the window.
    MainWindow(AppSession& session, FileListModel& model, const FileIconList& icons,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Every caption, hint and list item from the session's texts.
    void ApplyTexts();
    /// The controls filled from the session's values (settings file, last profile).
    void SetValues();
    /// Applies the enabling rules to the commands and controls.
    void UpdateActions();
    /// The program's own colours of a style: the file list, the folding panels, the volume bar,
    /// the profile list and the windows this one owns (the platform's set: the look at start).
    void SetStyleColors(const TStyleColorSet& colors);
    /// Folds or unfolds the settings area to its thin bar.
    void SetSettingsPanelHidden(bool hidden);
    bool SettingsPanelHidden() const;
    /// The window's state (bounds, panels, column layout) written back into the session's settings.
    void StoreState();

    const MainActions& Actions() const { return *m_actions; }
    FileListView* FileList() const { return m_list; }
    /// A line in the status bar while files are being added (empty: adding ended).
    void ShowAddingStatus(const QString& text);
    /// A conversion runs: the commands, toolbar, list and panels are off (the enabling rules say
    /// so), a dropped file is refused and a close request waits for the conversion's end.
    void SetConverting(bool converting);
    bool Converting() const { return m_converting; }
    /// The user closed the window while a conversion ran: the program ends with it.
    bool CloseDeferred() const { return m_closeDeferred; }

    CmdLineWindow* CmdLine() const { return m_cmdLine; }
    ToolsInfoWindow* ToolsInfo() const { return m_toolsInfo; }
    CheckUpdateWindow* CheckUpdate() const { return m_checkUpdate; }
    AboutWindow* About() const { return m_about; }
    FileInfoWindow* FileInfo() const { return m_fileInfo; }
    ListFileEditWindow* DirList() const { return m_dirList; }
    OptionsWindow* Options() const { return m_options; }
    /// Builds the command-line window's text anew for the selected rows.
    void RefreshCmdLine();
    /// Asks for the current row's audio track list again (its items are worded in the texts).
    void RefreshTrackList();
    /// Whether a preview is being prepared or plays: a close request stops it first.
    void SetPreviewActive(bool active) { m_previewActive = active; }
    /// Keeps the window above other programs' windows; the secondary windows stay above it.
    void SetStayOnTop(bool on);
    bool StayOnTop() const;
    /// The windows this one owns (command line, progress, errors, ...): they stay above it.
    QList<QWidget*> SecondaryWindows() const;
    /// How links, folders and files are opened (tests record them instead).
    void SetUrlOpener(UrlOpener openUrl);
    /// The product's links in the menus, the toolbar and About; one without an address is hidden.
    void SetProductLinks(const TProductLinks& links);
    ListCommands& List() const { return *m_listCommands; }
    ProfileCommands& Profiles() const { return *m_profileCommands; }
    SettingsColumn& Settings() const { return *m_settings; }

  Q_SIGNALS:
    void AddFilesRequested(const QStringList& names);
    void AddFolderRequested(const QString& dir);
    void LoadFileListRequested(const QString& lstFile);
    void PathsDropped(const QStringList& paths);
    /// The command-line window wants the commands of these rows (none: the placeholder command).
    void CmdLineRequested(const QList<TFileRow>& rows);
    /// Play: the row to preview with the current settings.
    void PlayRequested(const TFileRow& row);
    /// The running preview is to stop (the window is being closed).
    void StopPreviewRequested();
    /// The window accepted a close request; the program saves and stops its work.
    void Closing();
    /// Another row's file was selected: the audio track list is to show its streams.
    void TrackListRequested(const QString& fileName);
    /// The file properties window wants this file read.
    void FileInfoRequested(const QString& fileName);
    /// The About window opened: it wants the versions of the libraries and tools found now.
    void CreditsRequested();
    /// The tools information window opened: it wants its report built anew.
    void ToolsReportRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildUi();
    void BuildMenus();
    void BuildToolBar();
    void WireCommands();
    void WireLinks();
    void WirePanelCommands();
    void WireWindowCommands();
    void ToggleCmdLine();
    void WireInfoWindows();
    void ToggleFileInfo();
    /// Asks for the selected row's file; unless forced, not again for the file already shown.
    void RefreshFileInfo(bool force = false);
    void EditOutputDirList();
    void Play();
    /// Makes the window wide enough for the current texts, within the screen.
    void WidenForTexts();
    void UpdateFooter();
    void OpenUrl(const QString& url) const;

    AppSession& m_session;
    FileListModel& m_model;
    std::unique_ptr<MainActions> m_actions;
    UrlOpener m_openUrl = DesktopUrlOpener();
    TProductLinks m_productLinks;
    TagClipboard m_tagClipboard;
    bool m_converting = false;
    bool m_widenPending = false;
    bool m_closeDeferred = false;
    bool m_previewActive = false;
    QString m_trackListFile; // the file the audio track list was last asked for

    FileListView* m_list = nullptr;
    QToolBar* m_tbMain = nullptr;
    QSplitter* m_spMain = nullptr;
    SettingsColumn* m_settings = nullptr;
    MetadataPanel* m_tag = nullptr;
    ListCommands* m_listCommands = nullptr;
    ProfileCommands* m_profileCommands = nullptr;
    WindowLayering* m_layering = nullptr;
    QLabel* m_addingStatus = nullptr;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuFileList = nullptr;
    QMenu* m_mnuEncoder = nullptr;
    QMenu* m_mnuHelp = nullptr;
    CmdLineWindow* m_cmdLine = nullptr;
    ToolsInfoWindow* m_toolsInfo = nullptr;
    CheckUpdateWindow* m_checkUpdate = nullptr;
    AboutWindow* m_about = nullptr;
    FileDrops* m_fileDrops = nullptr;
    FileInfoWindow* m_fileInfo = nullptr;
    ListFileEditWindow* m_dirList = nullptr;
    OptionsWindow* m_options = nullptr;
    QTimer* m_tmExit = nullptr; // asks to close again while the preview stops
};
