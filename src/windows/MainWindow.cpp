// The main window: the file list, the settings column, the metadata panel, the menus and the
// toolbar; its commands are wired here, the list, profile and layering work lives in classes of
// their own.
#include "windows/MainWindow.h"

#include "app/AppLifecycle.h"
#include "app/EnablingRules.h"
#include "app/ListFile.h"
#include "common/PathCompare.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListOps.h"
#include "filelist/Footer.h"
#include "lang/FormatMsg.h"
#include "params/ProgramFolders.h"
#include "windows/AboutWindow.h"
#include "windows/AdditionalPanel.h"
#include "windows/AudioPanel.h"
#include "windows/CheckUpdateWindow.h"
#include "windows/CmdLineWindow.h"
#include "windows/FileDrops.h"
#include "windows/FileInfoWindow.h"
#include "windows/FileListFooter.h"
#include "windows/FileListView.h"
#include "windows/ListCommands.h"
#include "windows/ListFileEditWindow.h"
#include "windows/MessageBoxes.h"
#include "windows/MetadataPanel.h"
#include "windows/MonospaceFont.h"
#include "windows/OptionsWindow.h"
#include "windows/OutputPanel.h"
#include "windows/ProductLinks.h"
#include "windows/ProfileCommands.h"
#include "windows/ProfilePanel.h"
#include "windows/ScreenFit.h"
#include "windows/SettingsColumn.h"
#include "windows/StyleLook.h"
#include "windows/ToolsInfoWindow.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How long a close refused for a running preview waits before it asks again.
constexpr int kExitRetryMs = 200;
// The window title, converted from Latin-1 in the constructor.
const char* const kTitle = "Vorcasta 1.3  [64-bit]";

} // namespace

// The order matters. The list view and the drop handler come first because BuildUi lays out the
// list and OptionsWindow takes it. BuildUi must run before ProfileCommands, which takes the
// settings column's profile panel, and before WireCommands, which connects to the panels, the
// layering helper and the command objects. SetProductLinks needs the About window and the actions.
MainWindow::MainWindow(AppSession& session, FileListModel& model, const FileIconList& icons, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_model(model), m_actions(std::make_unique<MainActions>(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setMinimumSize(600, 340);
    resize(1024, 722);
    setAcceptDrops(true);
    m_list = new FileListView(model, icons, session.params, this);
    m_fileDrops = new FileDrops(this);
    m_list->SetFileDrops(m_fileDrops);
    // The chosen font is stored in the session's parameters, and every monospace window below is
    // given the same font from there.
    m_session.params.MonospaceFont = PickMonospaceFont();
    m_cmdLine = new CmdLineWindow(this);
    m_cmdLine->SetMonospaceFont(MonospaceQFont(m_session.params.MonospaceFont));
    m_toolsInfo = new ToolsInfoWindow(this);
    m_toolsInfo->SetMonospaceFont(MonospaceQFont(m_session.params.MonospaceFont));
    m_checkUpdate = new CheckUpdateWindow(this);
    m_checkUpdate->SetMonospaceFont(MonospaceQFont(m_session.params.MonospaceFont));
    m_about = new AboutWindow(this, m_actions->actAbout->shortcut());
    m_fileInfo = new FileInfoWindow(this);
    m_fileInfo->SetMonospaceFont(MonospaceQFont(m_session.params.MonospaceFont));
    m_dirList = new ListFileEditWindow(this);
    // The exit retry timer is single-shot and fires 200 ms after closeEvent starts it while a
    // preview plays. Its timeout calls close() again, so the close keeps coming back until the
    // preview has stopped.
    m_tmExit = new QTimer(this);
    m_tmExit->setObjectName(QStringLiteral("tmExit"));
    m_tmExit->setSingleShot(true);
    m_tmExit->setInterval(kExitRetryMs);
    connect(m_tmExit, &QTimer::timeout, this, &QWidget::close);
    BuildUi();
    m_options = new OptionsWindow(*m_list, m_session.params, m_session.languages, this);
    m_options->SetCloseShortcut(m_actions->actShowOptions->shortcut());
    const MainActions& a = *m_actions;
    m_layering =
        new WindowLayering(*this, {a.actStayOnTop, a.actShowHideMainWindow, a.actMinimizeToTray, a.actExit});
    // The lambda reads m_openUrl when it is called rather than copying it now, so an opener set
    // later through SetUrlOpener reaches the list commands as well.
    m_listCommands = new ListCommands(*this, m_session, m_model, *m_list, a,
                                      [this](const QUrl& url) { return m_openUrl(url); });
    m_profileCommands = new ProfileCommands(*this, m_session, *m_settings->Profile(), a);
    WireCommands();
    // The links built into the program decide at once which link commands stay visible.
    SetProductLinks(BuiltProductLinks());
    // Text boxes take Ctrl+E as "end of line" before any shortcut sees it; see eventFilter.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

// The opener is handed to the child windows that open links. ListCommands needs no call here
// because its lambda reads the member.
void MainWindow::SetUrlOpener(UrlOpener openUrl)
{
    m_openUrl = std::move(openUrl);
    m_list->SetUrlOpener(m_openUrl);
    m_checkUpdate->SetUrlOpener(m_openUrl);
    m_about->SetUrlOpener(m_openUrl);
    m_fileInfo->SetUrlOpener(m_openUrl);
}

// The link commands read m_productLinks each time they are triggered, so new links take effect
// without wiring the commands again.
void MainWindow::SetProductLinks(const TProductLinks& links)
{
    m_productLinks = links;
    const MainActions& a = *m_actions;
    // A hidden command leaves neither a menu item nor a toolbar button behind.
    a.actGoToHomePage->setVisible(!links.homePage.isEmpty());
    a.actGoToDonation->setVisible(!links.donation.isEmpty());
    a.actGoToFacebook->setVisible(!links.facebook.isEmpty());
    a.actGoToTwitter->setVisible(!links.twitter.isEmpty());
    m_about->SetProductLinks(links);
}

// Installed on the application, this filter sees events for every object. It steps in only for a
// ShortcutOverride that targets a widget of this window and whose key combination equals Convert's
// shortcut. Ignoring the event means no widget claims the key, and returning true keeps the event
// away from the widget, so Qt's shortcut handling triggers Convert. Dialogs and other windows fail
// the window() test and keep their own handling.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Convert's shortcut is the window's, wherever the focus is: the override a text box would
    // accept for it never reaches the box, so the shortcut runs.
    if (event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    // Non-widget objects fail the cast and pass through unchanged.
    const auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!widget || widget->window() != this ||
        QKeySequence(key->keyCombination()) != m_actions->actConvert->shortcut())
        return QMainWindow::eventFilter(watched, event);
    event->ignore();
    return true;
}

// The list takes stretch 1, so spare height goes to it; the footer and the metadata panel keep
// their natural heights below it.
void MainWindow::BuildUi()
{
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_list, 1);
    leftLayout->addWidget(m_list->Footer());
    m_tag = new MetadataPanel(m_session.settings.tags,
                              {m_actions->actTagCopy, m_actions->actTagPaste, m_actions->actTagClear}, left);
    leftLayout->addWidget(m_tag);

    m_settings = new SettingsColumn(m_session, *m_actions, this);
    // Panes cannot be collapsed by dragging. The stretch factors give all extra width to the left
    // side when the window grows. With the initial width of 1024 and an open column of 300, the
    // split is 724 and 300.
    m_spMain = new QSplitter(Qt::Horizontal, this);
    m_spMain->setObjectName(QStringLiteral("spMain"));
    m_spMain->setChildrenCollapsible(false);
    m_spMain->addWidget(left);
    m_spMain->addWidget(m_settings);
    m_spMain->setStretchFactor(0, 1);
    m_spMain->setStretchFactor(1, 0);
    m_spMain->setSizes({width() - m_settings->OpenWidth(), m_settings->OpenWidth()});
    setCentralWidget(m_spMain);

    BuildMenus();
    BuildToolBar();
    // A permanent widget is not covered by temporary status bar messages; ShowAddingStatus writes
    // into it.
    m_addingStatus = new QLabel(this);
    m_addingStatus->setObjectName(QStringLiteral("lblAdding"));
    statusBar()->addPermanentWidget(m_addingStatus);
}

// Menu titles start empty and are filled by ApplyTexts. The same QAction objects appear in the
// menus, the list's popup and the toolbar, so enabling or renaming an action once updates every
// place it is shown.
void MainWindow::BuildMenus()
{
    const MainActions& a = *m_actions;
    m_mnuFile = menuBar()->addMenu(QString());
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFile->addActions({a.actAddFiles, a.actAddFolder, a.actLoadFileList, a.actSaveFileList});
    m_mnuFile->addSeparator();
    m_mnuFile->addActions({a.actConvert, a.actSaveBAT, a.actSaveJobs, a.actShowCmdLine});
    m_mnuFile->addSeparator();
    m_mnuFile->addActions({a.actMinimizeToTray, a.actExit});

    m_mnuFileList = menuBar()->addMenu(QString());
    m_mnuFileList->setObjectName(QStringLiteral("mnuFileList"));
    m_mnuFileList->addActions(
        {a.actCheckAll, a.actUncheckAll, a.actInvertSelection, a.actCheckSelected, a.actUncheckSelected});
    m_mnuFileList->addSeparator();
    m_mnuFileList->addActions({a.actRemoveChecked, a.actClearFileList});
    m_mnuFileList->addSeparator();
    m_mnuFileList->addActions({a.actPlay, a.actShowHideFileInfo, a.actExploreDirectory});
    m_mnuFileList->addSeparator();
    m_mnuFileList->addMenu(m_list->ColumnMenu());

    m_mnuEncoder = menuBar()->addMenu(QString());
    m_mnuEncoder->setObjectName(QStringLiteral("mnuEncoder"));
    m_mnuEncoder->addActions({a.actLoadProfile, a.actSaveProfile, a.actSetDefaultEncoderSettings});
    m_mnuEncoder->addSeparator();
    m_mnuEncoder->addActions({a.actShowProgressWindow, a.actShowHideFormErrors});
    m_mnuEncoder->addSeparator();
    m_mnuEncoder->addActions({a.actShowHideSettingsPanel, a.actPanelsExpand, a.actPanelsCollapse,
                              a.actPanels_ShowOutput, a.actPanels_ShowProfile, a.actPanels_ShowAudio,
                              a.actPanels_ShowAdditional});
    m_mnuEncoder->addSeparator();
    m_mnuEncoder->addActions({a.actStayOnTop, a.actShowOptions});

    m_mnuHelp = menuBar()->addMenu(QString());
    m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    m_mnuHelp->addActions(
        {a.actHelp, a.actGoToHomePage, a.actGoToDonation, a.actGoToFacebook, a.actGoToTwitter});
    m_mnuHelp->addSeparator();
    m_mnuHelp->addActions({a.actToolsInfo, a.actCheckUpdate, a.actAbout});

    // Commands without a menu place still work by their keys.
    addActions({a.actEsc, a.actShowHideMainWindow});

    // The list's context menu repeats the list commands, followed by the list's column menu.
    QMenu* popup = m_list->PopupMenu();
    popup->addActions({a.actPlay, a.actShowHideFileInfo, a.actExploreDirectory});
    popup->addSeparator();
    popup->addActions(
        {a.actCheckAll, a.actUncheckAll, a.actInvertSelection, a.actCheckSelected, a.actUncheckSelected});
    popup->addSeparator();
    popup->addActions({a.actRemoveChecked, a.actClearFileList});
    popup->addSeparator();
    popup->addMenu(m_list->ColumnMenu());
}

// Icons come from the current style; the captions shown beside them are set later as icon texts in
// ApplyTexts.
void MainWindow::BuildToolBar()
{
    const MainActions& a = *m_actions;
    m_tbMain = addToolBar(QString());
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    m_tbMain->setMovable(false);
    m_tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<std::pair<QAction*, QStyle::StandardPixmap>> items{
        {a.actAddFiles, QStyle::SP_FileIcon},
        {a.actAddFolder, QStyle::SP_DirIcon},
        {a.actRemoveChecked, QStyle::SP_TrashIcon},
        {a.actConvert, QStyle::SP_MediaPlay},
        {a.actShowHideFileInfo, QStyle::SP_FileDialogInfoView},
        {a.actShowOptions, QStyle::SP_FileDialogDetailedView}};
    for (const auto& [action, icon] : items) {
        action->setIcon(style()->standardIcon(icon));
        m_tbMain->addAction(action);
    }
    m_tbMain->addSeparator();
    a.actGoToHomePage->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    a.actGoToFacebook->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    a.actStayOnTop->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    // Of the link commands, only Home page and the second link get toolbar buttons; the donation
    // and last links stay in the Help menu. A hidden action hides its button too.
    for (QAction* action : {a.actGoToHomePage, a.actGoToFacebook, a.actStayOnTop}) {
        m_tbMain->addAction(action);
        // The link buttons show pictures only.
        if (auto* button = qobject_cast<QToolButton*>(m_tbMain->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // The toolbar's own captions are the short button texts.
    const QList<std::pair<QAction*, const char*>> names{{a.actAddFiles, "btnAdd"},
                                                        {a.actAddFolder, "btnAddFolder"},
                                                        {a.actRemoveChecked, "btnRemove"},
                                                        {a.actConvert, "btnConvert"},
                                                        {a.actShowHideFileInfo, "btnFileInfo"},
                                                        {a.actShowOptions, "btnOptions"},
                                                        {a.actGoToHomePage, "btnHomePage"},
                                                        {a.actGoToFacebook, "btnFacebook"},
                                                        {a.actStayOnTop, "btnStayOnTop"}};
    // widgetForAction gives null for an action that has no button. The object names let ApplyTexts
    // set the short captions and UpdateActions set Convert's hint by looking the buttons up by
    // name.
    for (const auto& [action, name] : names)
        if (QWidget* w = m_tbMain->widgetForAction(action))
            w->setObjectName(QString::fromLatin1(name));
}

void MainWindow::WireCommands()
{
    const MainActions& a = *m_actions;
    connect(a.actExit, &QAction::triggered, this, &QWidget::close);
    // Esc closes the window only while no conversion runs. Whether Esc is enabled at all comes
    // from the Esc-to-exit setting in SetValues, and UpdateActions leaves it out of the general
    // enabling.
    connect(a.actEsc, &QAction::triggered, this, [this] {
        if (!m_converting)
            close();
    });
    connect(m_layering, &WindowLayering::VisibilityChanged, this, &MainWindow::UpdateActions);
    connect(m_layering, &WindowLayering::TrayMenuOpening, this, &MainWindow::UpdateActions);
    // Convert and Save BAT file run the conversion driver; its controller connects these commands
    // when it is created. Until then the commands follow the rules only.
    connect(m_listCommands, &ListCommands::AddFilesRequested, this, &MainWindow::AddFilesRequested);
    connect(m_listCommands, &ListCommands::AddFolderRequested, this, &MainWindow::AddFolderRequested);
    connect(m_listCommands, &ListCommands::LoadFileListRequested, this, &MainWindow::LoadFileListRequested);
    connect(m_listCommands, &ListCommands::ListChanged, this, &MainWindow::UpdateActions);
    connect(m_fileDrops, &FileDrops::PathsDropped, this, &MainWindow::PathsDropped);
    // Rows arrive one by one while files are added, a conversion changes one status after another
    // and a selection grows row by row under the mouse: the rules run once for all that came together.
    auto* listChanged = new QTimer(this);
    listChanged->setSingleShot(true);
    listChanged->setInterval(0);
    connect(listChanged, &QTimer::timeout, this, &MainWindow::UpdateActions);
    // The lambda is connected with the timer as its context, so these connections end if the timer
    // is deleted.
    const auto later = [listChanged] { listChanged->start(); };
    connect(m_list, &FileListView::SelectionChanged, listChanged, later);
    connect(&m_model, &QAbstractItemModel::rowsInserted, listChanged, later);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, listChanged, later);
    connect(&m_model, &QAbstractItemModel::modelReset, listChanged, later);
    connect(&m_model, &QAbstractItemModel::dataChanged, listChanged, later);
    WireLinks();
    WirePanelCommands();
    WireWindowCommands();
}

void MainWindow::OpenUrl(const QString& url) const
{
    m_openUrl(QUrl(url));
}

void MainWindow::WireLinks()
{
    const MainActions& a = *m_actions;
    // Help is the manual that came with the program, readable without a network.
    connect(a.actHelp, &QAction::triggered, this, [this] {
        const QString appDir = m_session.params.AppDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                 : m_session.params.AppDir;
        const QString manual = ManualFile(appDir);
        if (manual.isEmpty())
            ShowWarning(this, FormatMsg(m_session.strings.Main.ManualNotFound,
                                        appDir + QStringLiteral("/doc/manual.html")));
        else
            m_openUrl(QUrl::fromLocalFile(manual));
    });
    connect(a.actGoToHomePage, &QAction::triggered, this, [this] { OpenUrl(m_productLinks.homePage); });
    connect(a.actGoToDonation, &QAction::triggered, this, [this] { OpenUrl(m_productLinks.donation); });
    connect(a.actGoToFacebook, &QAction::triggered, this, [this] { OpenUrl(m_productLinks.facebook); });
    connect(a.actGoToTwitter, &QAction::triggered, this, [this] { OpenUrl(m_productLinks.twitter); });
}

void MainWindow::WirePanelCommands()
{
    const MainActions& a = *m_actions;
    // The panel is given the opposite of its current folded state, so each trigger toggles it.
    connect(a.actShowHideSettingsPanel, &QAction::triggered, this,
            [this] { SetSettingsPanelHidden(!m_settings->Folded()); });
    connect(m_settings, &SettingsColumn::LayoutChanged, this, &MainWindow::UpdateActions);
    // Rules run right after the copy, so Paste becomes enabled as soon as the tag clipboard is
    // filled.
    connect(a.actTagCopy, &QAction::triggered, this, [this] {
        m_tagClipboard.Copy(m_session.settings.tags);
        UpdateActions();
    });
    // The panel is refreshed only when Paste reports that it changed the tags.
    connect(a.actTagPaste, &QAction::triggered, this, [this] {
        if (m_tagClipboard.Paste(m_session.settings.tags))
            m_tag->SetValues(m_session.settings.tags);
    });
    connect(a.actTagClear, &QAction::triggered, this, [this] {
        ClearTagFields(m_session.settings.tags);
        m_tag->SetValues(m_session.settings.tags);
    });
    // Loading or resetting a profile replaces the encoder settings. The audio and additional
    // panels are redrawn from them, and an open command-line view is rebuilt so it shows the new
    // settings.
    connect(m_profileCommands, &ProfileCommands::SettingsChanged, this, [this] {
        m_settings->Audio()->SetValues(m_session.encoder);
        m_settings->Additional()->SetValues(m_session.encoder);
        UpdateActions();
        if (m_cmdLine->isVisible())
            RefreshCmdLine();
    });
    // The folder dialog starts at the current output folder. Cancelling returns an empty string,
    // which leaves the setting untouched. A chosen folder is stored with native separators and
    // shown in the output panel.
    connect(a.actBrowseOutDir, &QAction::triggered, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, m_actions->actBrowseOutDir->text(),
                                                              m_session.settings.output.outDir);
        if (dir.isEmpty())
            return;
        m_session.settings.output.outDir = QDir::toNativeSeparators(dir);
        m_settings->Output()->SetValues(m_session.settings.output, m_session.settings.keepFileDates);
    });
    connect(a.actExploreOutDir, &QAction::triggered, this, [this] {
        // A folder that does not exist (yet) opens the folder the program keeps its files in.
        const QString dir = m_session.settings.output.outDir;
        m_openUrl(QUrl::fromLocalFile(
            QFileInfo(dir).isDir() ? dir : QFileInfo(m_session.params.IniName).absolutePath()));
    });
    connect(m_settings->Output(), &OutputPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_settings->Audio(), &AudioPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_settings->Additional(), &AdditionalPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_tag, &MetadataPanel::Changed, this, &MainWindow::UpdateActions);
    // The bitrates file opens only when it exists as a file; otherwise the request does nothing
    // and shows no message.
    connect(m_settings->Audio(), &AudioPanel::BitratesInfoRequested, this, [this] {
        if (QFileInfo(m_session.params.AudioBitratesFile).isFile())
            m_openUrl(QUrl::fromLocalFile(m_session.params.AudioBitratesFile));
    });
}

// Actions get their captions before the menus and panels, and the folder list combo is rebuilt
// with the new texts. The call to SetSettingsPanelHidden sets the expander's caption and hint,
// which MainActions does not set, and resizes the column for the new texts. UpdateActions then
// resets the captions that depend on the state in the new language.
void MainWindow::ApplyTexts()
{
    const TAppStrings& s = m_session.strings;
    const TMainModuleStrings& m = s.Main;
    m_options->ApplyTexts(s);
    m_actions->ApplyTexts(s);
    m_mnuFile->setTitle(m.mnuFile);
    m_mnuFileList->setTitle(m.mnuFileList);
    m_mnuEncoder->setTitle(m.mnuEncoder);
    m_mnuHelp->setTitle(m.mnuHelp);
    m_list->ApplyTexts(m);
    m_settings->Output()->ApplyTexts(s);
    m_settings->Profile()->ApplyTexts(s);
    m_settings->Audio()->ApplyTexts(s);
    m_settings->Additional()->ApplyTexts(s);
    m_tag->ApplyTexts(s);
    m_cmdLine->ApplyTexts(s);
    m_toolsInfo->ApplyTexts(s);
    m_checkUpdate->ApplyTexts(s);
    m_about->ApplyTexts(s);
    m_fileInfo->ApplyTexts(s);
    m_dirList->ApplyTexts(s);
    m_settings->Profile()->SetProfiles(m_session.profiles, s);
    m_settings->Output()->SetFolderList(LoadComboList(m_session.params.ArrListOutputDirectories));
    const QList<std::pair<const char*, QString>> toolbarTexts{
        {"btnAdd", m.btnAdd},         {"btnAddFolder", m.btnAddFolder}, {"btnRemove", m.btnRemove},
        {"btnConvert", m.btnConvert}, {"btnFileInfo", m.btnFileInfo},   {"btnOptions", m.btnOptions}};
    // The toolbar shows an action's icon text, so the menus keep the long captions.
    for (const auto& [name, text] : toolbarTexts)
        if (auto* button = m_tbMain->findChild<QToolButton*>(QString::fromLatin1(name)))
            button->defaultAction()->setIconText(text);
    SetSettingsPanelHidden(m_settings->Folded());
    UpdateActions();
}

// For the platform's own colour set, the profile panel gets empty colours; any other set passes
// the grid cell and grid font colours.
void MainWindow::SetStyleColors(const TStyleColorSet& colors)
{
    m_list->SetStyleColors(colors);
    ApplyStyleColorsToControls(*this, colors);
    if (IsPlatformColorSet(colors))
        m_settings->Profile()->SetStyleColors({}, {});
    else
        m_settings->Profile()->SetStyleColors(ToQColor(colors[scGridCell]), ToQColor(colors[scGridFont]));
    m_cmdLine->SetStyleColors(colors);
    // A style's paddings widen the panels: the settings column keeps room for them.
    SetSettingsPanelHidden(m_settings->Folded());
    // The black pictures of the toolbar vanish on a dark bar: they are drawn in the caption colour.
    const bool dark = RelativeLuminance(colors[scMainToolbar]) < 0.2;
    const MainActions& a = *m_actions;
    const QList<std::pair<QAction*, QStyle::StandardPixmap>> black{
        {a.actConvert, QStyle::SP_MediaPlay}, {a.actStayOnTop, QStyle::SP_TitleBarShadeButton}};
    for (const auto& [action, picture] : black) {
        const QIcon icon = style()->standardIcon(picture);
        action->setIcon(dark ? TintedIcon(icon, ToQColor(colors[scPanelHeaderFont])) : icon);
    }
}

// Stored bounds apply only when both the width and the height are positive. Each is raised to the
// window minimum and the result is fitted into a screen, so a stored 500×300 becomes 600×340.
// Maximizing adds the state flag on top of these bounds. m_widenPending asks showEvent to check
// the width for windows that are not maximized.
void MainWindow::SetValues()
{
    const AppSettings& st = m_session.settings;
    m_settings->Output()->SetValues(st.output, st.keepFileDates);
    m_settings->Audio()->SetValues(m_session.encoder);
    m_settings->Additional()->SetValues(m_session.encoder);
    m_tag->SetValues(st.tags);
    m_settings->Output()->setExpanded(st.panels.fpOutputExpanded);
    m_settings->Profile()->setExpanded(st.panels.fpProfileExpanded);
    m_settings->Audio()->setExpanded(st.panels.fpAudioExpanded);
    m_settings->Additional()->setExpanded(st.panels.fpAdditionalExpanded);
    m_tag->setExpanded(st.panels.fpTagExpanded);
    m_list->ApplyLayout(st.fileList);
    const MainWindowBounds& b = st.window;
    if (b.width > 0 && b.height > 0)
        setGeometry(FitIntoScreen(QRect(b.left, b.top, std::max(b.width, 600), std::max(b.height, 340))));
    if (b.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_actions->actEsc->setEnabled(st.escExit);
    if (m_session.runParams.profileEntry >= 0)
        m_settings->Profile()->SelectEntry(m_session.runParams.profileEntry);
    SetSettingsPanelHidden(b.rightPanelCollapsed);
    m_widenPending = !b.maximized;
    UpdateActions();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The combo boxes know their widths only once shown.
    if (std::exchange(m_widenPending, false))
        QMetaObject::invokeMethod(this, &MainWindow::WidenForTexts, Qt::QueuedConnection);
}

// The wanted width is the left side's minimum hint, plus the splitter handle, plus the settings
// column: its current width when folded, its open width otherwise. The result is capped at the
// screen's available width. The window only grows: 700 + 5 + 320 = 1025 is more than 1024 and
// gives a resize to 1025, while 1000 leaves the window alone.
void MainWindow::WidenForTexts()
{
    // A stored width from a shorter language would cut the longer texts of another one.
    const int list = m_spMain->widget(0)->minimumSizeHint().width();
    const int settings = m_settings->Folded() ? m_settings->width() : m_settings->OpenWidth();
    int wanted = list + m_spMain->handleWidth() + settings;
    if (const QScreen* s = screen())
        wanted = std::min(wanted, s->availableGeometry().width());
    if (wanted <= width())
        return;
    resize(wanted, height());
    SetSettingsPanelHidden(m_settings->Folded());
}

// The bounds are read from the normal geometry and only when the window is not maximized. A window
// closed while maximized keeps the last normal bounds stored before, along with the maximized
// flag.
void MainWindow::StoreState()
{
    AppSettings& st = m_session.settings;
    st.panels.fpOutputExpanded = m_settings->Output()->isExpanded();
    st.panels.fpProfileExpanded = m_settings->Profile()->isExpanded();
    st.panels.fpAudioExpanded = m_settings->Audio()->isExpanded();
    st.panels.fpAdditionalExpanded = m_settings->Additional()->isExpanded();
    st.panels.fpTagExpanded = m_tag->isExpanded();
    m_list->ReadLayout(st.fileList);
    st.window.maximized = isMaximized();
    if (!isMaximized()) {
        st.window.left = normalGeometry().x();
        st.window.top = normalGeometry().y();
        st.window.width = normalGeometry().width();
        st.window.height = normalGeometry().height();
    }
    st.window.rightPanelCollapsed = m_settings->Folded();
}

// The splitter handle is disabled while the column is folded, so the column cannot be dragged
// open. The total is the larger of the splitter's and the window's width, because the splitter may
// not be laid out yet. With a total of 1024 and an open column of 300, the split is 724 and 300.
void MainWindow::SetSettingsPanelHidden(bool hidden)
{
    const TSettingsAreaLook look = SettingsAreaLook(hidden, m_session.strings.Main);
    m_actions->actShowHideSettingsPanel->setText(look.expanderCaption);
    m_actions->actShowHideSettingsPanel->setToolTip(look.expanderHint);
    m_settings->SetFolded(hidden);
    if (m_spMain->count() > 1)
        m_spMain->handle(1)->setEnabled(!hidden);
    const int total = std::max(m_spMain->width(), width());
    const int column = hidden ? SettingsColumn::FoldedWidth() : m_settings->OpenWidth();
    m_spMain->setSizes({total - column, column});
}

bool MainWindow::SettingsPanelHidden() const
{
    return m_settings->Folded();
}

// Every name the rules return is first matched to an action and otherwise to all widgets of that
// object name. Each action the rules do not name follows otherCommands, except Esc, whose enabling
// comes from the Esc-to-exit setting.
void MainWindow::UpdateActions()
{
    TEnablingInput in;
    in.grid = GetGridInfo(m_model, m_list->SelectedRowRanges());
    const int current = m_list->currentIndex().row();
    in.selectedRowValid = m_model.IsValidRowIndex(current);
    in.selectedRowFolder = m_model.GetNgDirectory(current);
    in.SetSettings(m_session.encoder, m_session.settings.output, m_session.settings.tags);
    in.tagClipboardFilled = m_tagClipboard.IsFilled();
    in.converting = m_converting;
    // A window that has never been explicitly shown or hidden counts as visible, so the rules
    // treat start-up as visible.
    in.mainWindowVisible = isVisible() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
    const TEnablingResult r = EnablingRules(in, m_session.strings.Main);

    for (const auto& [name, enabled] : r.enabled.ByName()) {
        if (QAction* action = m_actions->ByName(name)) {
            action->setEnabled(enabled);
            continue;
        }
        for (QWidget* w : findChildren<QWidget*>(name))
            w->setEnabled(enabled);
    }
    QStringList named;
    for (const auto& entry : r.enabled.ByName())
        named << entry.first;
    for (QAction* action : m_actions->All())
        if (!named.contains(action->objectName()) && action != m_actions->actEsc)
            action->setEnabled(r.enabled.otherCommands);

    m_actions->actConvert->setText(r.convertCaption);
    if (QWidget* button = m_tbMain->findChild<QWidget*>(QStringLiteral("btnConvert")))
        button->setToolTip(r.convertCaption);
    m_actions->actShowHideMainWindow->setText(r.showHideMainWindowCaption);
    // When the rules give no caption, the language's Explore directory text is used with its
    // quoted placeholder removed and the ends trimmed.
    m_actions->actExploreDirectory->setText(r.exploreDirectoryCaption.isEmpty()
                                                ? QString(m_session.strings.Main.actExploreDirectory)
                                                      .replace(QStringLiteral("\"%s\""), QString())
                                                      .trimmed()
                                                : r.exploreDirectoryCaption);
    // Captions that follow the state carry their hints along, in the current language.
    for (QAction* action : {m_actions->actShowHideMainWindow, m_actions->actExploreDirectory})
        action->setToolTip(action->text());
    m_tag->setVisible(r.tagPanelVisible);
    m_tag->setTitle(r.tagPanelCaption);
    m_settings->Audio()->ShowLoudnessNote(r.loudnessNote);
    UpdateFooter();
}

void MainWindow::UpdateFooter()
{
    m_list->Footer()->SetTexts(FooterOfTotals(m_model.Totals(), m_session.strings.Main.AverageShort));
}

void MainWindow::ShowAddingStatus(const QString& text)
{
    m_addingStatus->setText(text);
}

// A repeated value changes nothing. Otherwise drops are refused or allowed again, the layering
// helper is told, and the rules run again.
void MainWindow::SetConverting(bool converting)
{
    if (m_converting == converting)
        return;
    m_converting = converting;
    m_fileDrops->SetRefused(converting);
    m_layering->SetConverting(converting);
    UpdateActions();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A running conversion finishes first, and nothing is saved: the program ends with it. The
    // window goes away now; the progress window stays to show the rest.
    if (m_converting) {
        m_closeDeferred = true;
        event->ignore();
        hide();
        return;
    }
    // The player is stopped first; the close is asked again shortly and goes through once it ended.
    if (m_previewActive) {
        Q_EMIT StopPreviewRequested();
        m_tmExit->start();
        event->ignore();
        return;
    }
    // State is stored before Closing is emitted, so whoever handles Closing reads the final window
    // and panel settings.
    StoreState();
    Q_EMIT Closing();
    for (QWidget* window : SecondaryWindows())
        window->close();
    m_layering->HideTrayIcon();
    event->accept();
}

// The drop handler decides whether to take the drag; SetConverting switches its refusal during a
// conversion.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_fileDrops->Enter(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    m_fileDrops->Drop(event);
}

void MainWindow::WireWindowCommands()
{
    const MainActions& a = *m_actions;
    // std::exchange stores the new file and returns the previous one, so a track list is requested
    // only when the current row names a different file than last time.
    connect(m_list, &FileListView::SelectionChanged, this, [this] {
        const int row = m_list->currentIndex().row();
        if (!m_model.IsValidRowIndex(row))
            return;
        const QString file = m_model.GetNgFullFileName(row);
        if (file != std::exchange(m_trackListFile, file))
            Q_EMIT TrackListRequested(file);
    });
    connect(a.actShowCmdLine, &QAction::triggered, this, &MainWindow::ToggleCmdLine);
    // The open view follows the selection and the encoder settings: it shows what Convert would run.
    const auto refreshShownCmdLine = [this] {
        if (m_cmdLine->isVisible())
            RefreshCmdLine();
    };
    connect(m_list, &FileListView::SelectionChanged, this, refreshShownCmdLine);
    connect(m_settings->Audio(), &AudioPanel::Changed, this, refreshShownCmdLine);
    connect(m_settings->Additional(), &AdditionalPanel::Changed, this, refreshShownCmdLine);
    connect(a.actPlay, &QAction::triggered, this, &MainWindow::Play);
    // The one options window is brought forward and given focus rather than created anew.
    connect(a.actShowOptions, &QAction::triggered, this, [this] {
        m_options->show();
        m_options->raise();
        m_options->activateWindow();
    });
    WireInfoWindows();
}

void MainWindow::WireInfoWindows()
{
    const MainActions& a = *m_actions;
    // The window opens first and then the report is requested; a failed report shows as a warning
    // over the main window.
    connect(a.actToolsInfo, &QAction::triggered, this, [this] {
        m_toolsInfo->Open();
        Q_EMIT ToolsReportRequested();
    });
    connect(m_toolsInfo, &ToolsInfoWindow::ReportFailed, this,
            [this](const QString& message) { ShowWarning(this, message); });
    connect(a.actCheckUpdate, &QAction::triggered, this, [this] {
        // The update address is read from the settings on every trigger, so an address changed in
        // the options takes effect at once.
        m_checkUpdate->SetVersionFileUrl(QUrl(m_session.settings.updateCheckUrl));
        m_checkUpdate->Open();
    });
    connect(a.actAbout, &QAction::triggered, this, [this] {
        m_about->Open();
        Q_EMIT CreditsRequested();
    });
    connect(a.actShowHideFileInfo, &QAction::triggered, this, &MainWindow::ToggleFileInfo);
    // The key that opens the window closes it too, from the window itself.
    m_fileInfo->addAction(a.actShowHideFileInfo);
    connect(m_list, &FileListView::SelectionChanged, this, [this] {
        if (m_fileInfo->isVisible())
            RefreshFileInfo();
    });
    connect(a.actEditOutputDirList, &QAction::triggered, this, &MainWindow::EditOutputDirList);
}

// Opening forces a refresh, so the file is read again even when it is the one the window showed
// before.
void MainWindow::ToggleFileInfo()
{
    if (m_fileInfo->isVisible()) {
        m_fileInfo->hide();
        return;
    }
    m_fileInfo->show();
    m_fileInfo->raise();
    RefreshFileInfo(true);
}

// The current row is used, or else the first selected row. Without a valid row the window keeps
// its content. After ShowReading, the request goes out and its handler fills the window.
void MainWindow::RefreshFileInfo(bool force)
{
    int row = m_list->currentIndex().row();
    const std::vector<int> selected = m_list->SelectedRows();
    if (!m_model.IsValidRowIndex(row) && !selected.empty())
        row = selected.front();
    if (!m_model.IsValidRowIndex(row))
        return;
    const QString file = m_model.GetNgFullFileName(row);
    // The window keeps what it shows while the same file stays selected.
    if (!force && file == m_fileInfo->FileName())
        return;
    m_fileInfo->ShowReading(file);
    Q_EMIT FileInfoRequested(file);
}

// Duplicates are removed first, using the file system's case rule, and that change stays even when
// the dialog is cancelled. The current output folder is both the browser's start and the value
// that becomes an extra checked row when no row names it. Only Accept replaces the list, which is
// deduplicated again and reloaded into the output panel's combo.
void MainWindow::EditOutputDirList()
{
    QList<TListFileRec>& folders = m_session.params.ArrListOutputDirectories;
    const bool ignoreCase = !FileSystemIsCaseSensitive();
    RemoveDuplicateDirs(folders, ignoreCase);
    m_dirList->SetFolders(m_session.params.DataDir, m_session.settings.output.outDir);
    m_dirList->LoadGridData(folders, m_session.settings.output.outDir);
    if (m_dirList->exec() != QDialog::Accepted)
        return;
    folders = m_dirList->SaveGridData();
    RemoveDuplicateDirs(folders, ignoreCase);
    m_settings->Output()->SetFolderList(LoadComboList(folders));
    UpdateActions();
}

void MainWindow::ToggleCmdLine()
{
    if (m_cmdLine->isVisible()) {
        m_cmdLine->hide();
        return;
    }
    m_cmdLine->show();
    m_cmdLine->raise();
    RefreshCmdLine();
}

// A chapter row takes its chapter count from the nearest row above it that is not a chapter, or
// from row 0. With a file at row 4 and chapters at rows 5 and 6, selecting row 6 copies row 4's
// count. Invalid selected rows are skipped, and ShowBuilding runs before the request goes out.
void MainWindow::RefreshCmdLine()
{
    QList<TFileRow> rows;
    const auto& all = m_model.Rows();
    for (const int row : m_list->SelectedRows()) {
        if (!m_model.IsValidRowIndex(row))
            continue;
        TFileRow shown = m_model.Row(row);
        // The file row above a chapter row knows how many chapters number the pieces' names.
        int file = row;
        while (file > 0 && IsChapterRow(all[size_t(file)]))
            --file;
        if (IsChapterRow(shown))
            shown.colChapterCount = all[size_t(file)].colChapterCount;
        rows << shown;
    }
    m_cmdLine->ShowBuilding();
    Q_EMIT CmdLineRequested(rows);
}

// Unlike the selection handler, this asks for the track list even when the file has not changed.
void MainWindow::RefreshTrackList()
{
    const int row = m_list->currentIndex().row();
    if (!m_model.IsValidRowIndex(row))
        return;
    m_trackListFile = m_model.GetNgFullFileName(row);
    Q_EMIT TrackListRequested(m_trackListFile);
}

// The current row is used only if it is selected; otherwise the first selected row is used. With
// nothing selected and a non-empty list, row 0 is selected and played. An empty list emits
// nothing.
void MainWindow::Play()
{
    const std::vector<int> selected = m_list->SelectedRows();
    int row = m_list->currentIndex().row();
    if (std::find(selected.begin(), selected.end(), row) == selected.end())
        row = selected.empty() ? -1 : selected.front();
    if (selected.empty() && m_model.RowCount() > 0) {
        m_list->selectRow(0);
        row = 0;
    }
    if (!m_model.IsValidRowIndex(row))
        return;
    Q_EMIT PlayRequested(m_model.Row(row));
}

// Secondary windows and the stay-on-top state belong to the layering helper; these methods pass
// the calls on.
QList<QWidget*> MainWindow::SecondaryWindows() const
{
    return m_layering->SecondaryWindows();
}

void MainWindow::SetStayOnTop(bool on)
{
    m_layering->SetStayOnTop(on);
}

bool MainWindow::StayOnTop() const
{
    return m_layering->StayOnTop();
}
