// The main window: the file list, the settings area with its panels, the metadata panel, the menus
// and the toolbar; it applies the enabling rules and asks the program to add files.
#pragma once

#include "analysis/FileRow.h"
#include "job/TagSettings.h"
#include "windows/MainActions.h"

#include <QMainWindow>
#include <memory>

struct AppSession;
class AdditionalPanel;
class AudioPanel;
class CmdLineWindow;
class CollapsiblePanel;
class FileIconList;
class FileListModel;
class FileListView;
class MetadataPanel;
class OutputPanel;
class ProfilePanel;
class QLabel;
class QSystemTrayIcon;
class QTimer;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;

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
    /// Folds or unfolds the settings area to its thin bar.
    void SetSettingsPanelHidden(bool hidden);
    bool SettingsPanelHidden() const { return m_settingsPanelHidden; }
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
    /// Builds the command-line window's text anew for the selected rows.
    void RefreshCmdLine();
    /// Whether a preview is being prepared or plays: a close request stops it first.
    void SetPreviewActive(bool active) { m_previewActive = active; }
    /// Keeps the window above other programs' windows; the secondary windows stay above it.
    void SetStayOnTop(bool on);
    bool StayOnTop() const { return m_stayOnTop; }
    /// The windows this one owns (command line, progress, errors, ...): they stay above it.
    QList<QWidget*> SecondaryWindows() const;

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
    QWidget* BuildSettingsArea();
    void WireCommands();
    void WireListCommands();
    void WirePanelCommands();
    void WireWindowCommands();
    void BuildTrayIcon();
    void ToggleCmdLine();
    void Play();
    void ShowHideMainWindow();
    void MinimizeToTray();
    void ShowOnlyPanel(CollapsiblePanel* panel);
    /// The settings column's width with every panel control shown whole.
    int OpenSettingsAreaWidth();
    /// Makes the window wide enough for the current texts, within the screen.
    void WidenForTexts();
    void SaveFileList();
    void UpdateFooter();
    QList<CollapsiblePanel*> SettingsPanels() const;

    AppSession& m_session;
    FileListModel& m_model;
    std::unique_ptr<MainActions> m_actions;
    TagClipboard m_tagClipboard;
    bool m_settingsPanelHidden = false;
    bool m_converting = false;
    bool m_widenPending = false;
    bool m_closeDeferred = false;
    bool m_previewActive = false;
    bool m_stayOnTop = false;

    FileListView* m_list = nullptr;
    QToolBar* m_tbMain = nullptr;
    QSplitter* m_spMain = nullptr;
    QWidget* m_pnNav = nullptr;
    QScrollArea* m_panelScroll = nullptr;
    QToolButton* m_btnExpander = nullptr;
    QList<QToolButton*> m_navButtons; // expand, collapse and the four panel buttons
    OutputPanel* m_output = nullptr;
    ProfilePanel* m_profile = nullptr;
    AudioPanel* m_audio = nullptr;
    AdditionalPanel* m_additional = nullptr;
    MetadataPanel* m_tag = nullptr;
    QLabel* m_footer = nullptr;
    QLabel* m_addingStatus = nullptr;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuFileList = nullptr;
    QMenu* m_mnuEncoder = nullptr;
    QMenu* m_mnuHelp = nullptr;
    CmdLineWindow* m_cmdLine = nullptr;
    QSystemTrayIcon* m_ti = nullptr;
    QMenu* m_trayMenu = nullptr;
    QTimer* m_tmExit = nullptr; // asks to close again while the preview stops
};
