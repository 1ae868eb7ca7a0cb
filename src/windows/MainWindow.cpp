// The main window.
#include "windows/MainWindow.h"

#include "app/AppLifecycle.h"
#include "app/EnablingRules.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListOps.h"
#include "filelist/Footer.h"
#include "filelist/MediaExtensions.h"
#include "windows/AdditionalPanel.h"
#include "windows/AudioPanel.h"
#include "windows/CmdLineWindow.h"
#include "windows/DroppedPaths.h"
#include "windows/FileListView.h"
#include "windows/MetadataPanel.h"
#include "windows/MonospaceFont.h"
#include "windows/OutputPanel.h"
#include "windows/ProfilePanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSettingsAreaWidth = 382;
constexpr int kFoldedAreaWidth = 24;
// How long a close refused for a running preview waits before it asks again.
constexpr int kExitRetryMs = 200;
const char* const kTitle = "Vorcasta 1.3  [64-bit]";
const char* const kHomePage = "https://vorcasta.example.org/";
const char* const kDonationPage = "https://vorcasta.example.org/donate";
const char* const kFacebookPage = "https://www.facebook.com/vorcasta";
const char* const kTwitterPage = "https://twitter.com/vorcasta";
const char* const kQuickStart = "https://vorcasta.example.org/quick-start";
const char* const kQuickStartPolish = "https://vorcasta.example.org/pl/quick-start";

void OpenUrl(const char* url)
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

QString DialogFilter(const QString& caption)
{
    // "Files (*.lst)" with Qt's blank-separated patterns.
    const int open = caption.indexOf(QChar('('));
    if (open < 0)
        return caption;
    QString patterns = caption.mid(open + 1).chopped(1).toLower();
    patterns.replace(QChar(';'), QChar(' '));
    return caption.left(open).trimmed() + QStringLiteral(" (") + patterns + QChar(')');
}

} // namespace

MainWindow::MainWindow(AppSession& session, FileListModel& model, const FileIconList& icons, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_model(model), m_actions(std::make_unique<MainActions>(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setMinimumSize(600, 340);
    resize(1024, 722);
    setAcceptDrops(true);
    m_list = new FileListView(model, icons, this);
    m_session.params.MonospaceFont = PickMonospaceFont();
    m_cmdLine = new CmdLineWindow(this);
    m_cmdLine->SetMonospaceFont(MonospaceQFont(m_session.params.MonospaceFont));
    m_tmExit = new QTimer(this);
    m_tmExit->setObjectName(QStringLiteral("tmExit"));
    m_tmExit->setSingleShot(true);
    m_tmExit->setInterval(kExitRetryMs);
    connect(m_tmExit, &QTimer::timeout, this, &QWidget::close);
    BuildUi();
    BuildTrayIcon();
    WireCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildUi()
{
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_list, 1);
    m_tag = new MetadataPanel(m_session.settings.tags,
                              {m_actions->actTagCopy, m_actions->actTagPaste, m_actions->actTagClear}, left);
    leftLayout->addWidget(m_tag);

    m_spMain = new QSplitter(Qt::Horizontal, this);
    m_spMain->setObjectName(QStringLiteral("spMain"));
    m_spMain->setChildrenCollapsible(false);
    m_spMain->addWidget(left);
    m_spMain->addWidget(BuildSettingsArea());
    m_spMain->setStretchFactor(0, 1);
    m_spMain->setStretchFactor(1, 0);
    m_spMain->setSizes({1024 - kSettingsAreaWidth, kSettingsAreaWidth});
    setCentralWidget(m_spMain);

    BuildMenus();
    BuildToolBar();
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblFooter"));
    m_addingStatus = new QLabel(this);
    m_addingStatus->setObjectName(QStringLiteral("lblAdding"));
    statusBar()->addWidget(m_footer, 1);
    statusBar()->addPermanentWidget(m_addingStatus);
}

QWidget* MainWindow::BuildSettingsArea()
{
    m_pnNav = new QWidget(this);
    m_pnNav->setObjectName(QStringLiteral("pnNav"));
    auto* layout = new QVBoxLayout(m_pnNav);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    m_btnExpander = new QToolButton(m_pnNav);
    m_btnExpander->setObjectName(QStringLiteral("btnExpander"));
    m_btnExpander->setDefaultAction(m_actions->actShowHideSettingsPanel);
    m_btnExpander->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(m_btnExpander);
    const QList<std::pair<QAction*, const char*>> buttons{
        {m_actions->actPanelsExpand, "btnPanelsExpand"},         {m_actions->actPanelsCollapse, "btnPanelsCollapse"},
        {m_actions->actPanels_ShowOutput, "btnShowOutput"},      {m_actions->actPanels_ShowProfile, "btnShowProfile"},
        {m_actions->actPanels_ShowAudio, "btnShowAudio"},        {m_actions->actPanels_ShowAdditional, "btnShowAdditional"}};
    for (const auto& [action, name] : buttons) {
        auto* button = new QToolButton(m_pnNav);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        m_navButtons << button;
        bar->addWidget(button);
    }
    m_navButtons[0]->setArrowType(Qt::DownArrow);
    m_navButtons[1]->setArrowType(Qt::UpArrow);
    m_navButtons[0]->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_navButtons[1]->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addStretch();
    layout->addLayout(bar);
    // The four panel buttons share a second row, so longer panel names are not cut.
    auto* panelButtons = new QGridLayout;
    panelButtons->setSpacing(1);
    for (int i = 2; i < m_navButtons.size(); ++i) {
        bar->removeWidget(m_navButtons[i]);
        m_navButtons[i]->setAutoRaise(false);
        m_navButtons[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        panelButtons->addWidget(m_navButtons[i], (i - 2) / 2, (i - 2) % 2);
    }
    layout->addLayout(panelButtons);

    EncoderSettings& encoder = m_session.encoder;
    m_output = new OutputPanel(m_session.settings.output, m_session.settings.keepFileDates,
                               {m_actions->actBrowseOutDir, m_actions->actExploreOutDir,
                                m_actions->actEditOutputDirList});
    m_profile = new ProfilePanel(m_actions->actLoadSelectedProfile);
    m_audio = new AudioPanel(encoder);
    m_additional = new AdditionalPanel(encoder);

    auto* panels = new QWidget;
    auto* panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 4, 0);
    for (CollapsiblePanel* panel : SettingsPanels())
        panelLayout->addWidget(panel);
    panelLayout->addStretch();
    m_panelScroll = new QScrollArea(m_pnNav);
    m_panelScroll->setObjectName(QStringLiteral("sbPanels"));
    m_panelScroll->setWidgetResizable(true);
    m_panelScroll->setFrameShape(QFrame::NoFrame);
    m_panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panelScroll->setWidget(panels);
    layout->addWidget(m_panelScroll, 1);
    return m_pnNav;
}

QList<CollapsiblePanel*> MainWindow::SettingsPanels() const
{
    return {m_output, m_profile, m_audio, m_additional};
}

void MainWindow::BuildMenus()
{
    const MainActions& a = *m_actions;
    m_mnuFile = menuBar()->addMenu(QString());
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFile->addActions({a.actAddFiles, a.actAddFolder, a.actLoadFileList, a.actSaveFileList});
    m_mnuFile->addSeparator();
    m_mnuFile->addActions({a.actConvert, a.actSaveBAT, a.actShowCmdLine});
    m_mnuFile->addSeparator();
    m_mnuFile->addActions({a.actMinimizeToTray, a.actExit});

    m_mnuFileList = menuBar()->addMenu(QString());
    m_mnuFileList->setObjectName(QStringLiteral("mnuFileList"));
    m_mnuFileList->addActions({a.actCheckAll, a.actUncheckAll, a.actInvertSelection, a.actCheckSelected,
                               a.actUncheckSelected});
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
    m_mnuHelp->addActions({a.actHelp, a.actGoToHomePage, a.actGoToDonation, a.actGoToFacebook, a.actGoToTwitter});
    m_mnuHelp->addSeparator();
    m_mnuHelp->addActions({a.actToolsInfo, a.actCheckUpdate, a.actAbout});

    // Commands without a menu place still work by their keys.
    addActions({a.actEsc, a.actShowHideMainWindow});

    QMenu* popup = m_list->PopupMenu();
    popup->addActions({a.actPlay, a.actShowHideFileInfo, a.actExploreDirectory});
    popup->addSeparator();
    popup->addActions({a.actCheckAll, a.actUncheckAll, a.actInvertSelection, a.actCheckSelected,
                       a.actUncheckSelected});
    popup->addSeparator();
    popup->addActions({a.actRemoveChecked, a.actClearFileList});
    popup->addSeparator();
    popup->addMenu(m_list->ColumnMenu());
}

void MainWindow::BuildToolBar()
{
    const MainActions& a = *m_actions;
    m_tbMain = addToolBar(QString());
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    m_tbMain->setMovable(false);
    m_tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<std::pair<QAction*, QStyle::StandardPixmap>> items{
        {a.actAddFiles, QStyle::SP_FileIcon},          {a.actAddFolder, QStyle::SP_DirIcon},
        {a.actRemoveChecked, QStyle::SP_TrashIcon},    {a.actConvert, QStyle::SP_MediaPlay},
        {a.actShowHideFileInfo, QStyle::SP_FileDialogInfoView}, {a.actShowOptions, QStyle::SP_FileDialogDetailedView}};
    for (const auto& [action, icon] : items) {
        action->setIcon(style()->standardIcon(icon));
        m_tbMain->addAction(action);
    }
    m_tbMain->addSeparator();
    a.actGoToHomePage->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    a.actGoToFacebook->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    a.actStayOnTop->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    for (QAction* action : {a.actGoToHomePage, a.actGoToFacebook, a.actStayOnTop}) {
        m_tbMain->addAction(action);
        // The link buttons show pictures only.
        if (auto* button = qobject_cast<QToolButton*>(m_tbMain->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // The toolbar's own captions are the short button texts.
    const QList<std::pair<QAction*, const char*>> names{
        {a.actAddFiles, "btnAdd"},       {a.actAddFolder, "btnAddFolder"}, {a.actRemoveChecked, "btnRemove"},
        {a.actConvert, "btnConvert"},    {a.actShowHideFileInfo, "btnFileInfo"}, {a.actShowOptions, "btnOptions"},
        {a.actGoToHomePage, "btnHomePage"}, {a.actGoToFacebook, "btnFacebook"}, {a.actStayOnTop, "btnStayOnTop"}};
    for (const auto& [action, name] : names)
        if (QWidget* w = m_tbMain->widgetForAction(action))
            w->setObjectName(QString::fromLatin1(name));
}

void MainWindow::WireCommands()
{
    const MainActions& a = *m_actions;
    connect(a.actExit, &QAction::triggered, this, &QWidget::close);
    connect(a.actEsc, &QAction::triggered, this, [this] {
        if (!m_converting)
            close();
    });
    connect(a.actStayOnTop, &QAction::toggled, this, &MainWindow::SetStayOnTop);
    connect(a.actHelp, &QAction::triggered, this, [this] {
        OpenUrl(m_session.params.LanguageIni.toUpper().contains(QStringLiteral("POLISH")) ? kQuickStartPolish
                                                                                         : kQuickStart);
    });
    connect(a.actGoToHomePage, &QAction::triggered, this, [] { OpenUrl(kHomePage); });
    connect(a.actGoToDonation, &QAction::triggered, this, [] { OpenUrl(kDonationPage); });
    connect(a.actGoToFacebook, &QAction::triggered, this, [] { OpenUrl(kFacebookPage); });
    connect(a.actGoToTwitter, &QAction::triggered, this, [] { OpenUrl(kTwitterPage); });
    // Convert and Save BAT file run the conversion driver; its controller connects these commands
    // when it is created. Until then the commands follow the rules only.
    WireListCommands();
    WirePanelCommands();
    WireWindowCommands();
}

void MainWindow::WireListCommands()
{
    const MainActions& a = *m_actions;
    const auto onList = [this](auto op) {
        return [this, op] {
            op();
            UpdateActions();
        };
    };
    connect(a.actAddFiles, &QAction::triggered, this, [this] {
        const QString filter = DialogFilter(m_session.strings.Main.dlgOpen_Filter1) + QStringLiteral(" (") +
                               OpenDialogMask(m_session.params.AcceptAllMediaFiles).replace(QChar(';'), QChar(' ')) +
                               QChar(')');
        const QStringList names =
            QFileDialog::getOpenFileNames(this, m_actions->actAddFiles->text(), m_session.settings.lastDir, filter);
        if (!names.isEmpty())
            Q_EMIT AddFilesRequested(names);
    });
    connect(a.actAddFolder, &QAction::triggered, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, m_actions->actAddFolder->text(),
                                                              m_session.settings.lastDir);
        if (!dir.isEmpty())
            Q_EMIT AddFolderRequested(dir);
    });
    connect(a.actLoadFileList, &QAction::triggered, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, m_actions->actLoadFileList->text(),
                                                          m_session.settings.lastDir,
                                                          DialogFilter(m_session.strings.Main.dlgOpenFileList_Filter));
        if (!name.isEmpty())
            Q_EMIT LoadFileListRequested(name);
    });
    connect(a.actSaveFileList, &QAction::triggered, this, &MainWindow::SaveFileList);
    connect(a.actCheckAll, &QAction::triggered, this, onList([this] { CheckAll(m_model); }));
    connect(a.actUncheckAll, &QAction::triggered, this, onList([this] { UncheckAll(m_model); }));
    connect(a.actInvertSelection, &QAction::triggered, this, onList([this] { InvertSelection(m_model); }));
    connect(a.actCheckSelected, &QAction::triggered, this,
            onList([this] { CheckSelected(m_model, m_list->SelectedRows()); }));
    connect(a.actUncheckSelected, &QAction::triggered, this,
            onList([this] { UncheckSelected(m_model, m_list->SelectedRows()); }));
    connect(a.actRemoveChecked, &QAction::triggered, this, onList([this] { RemoveChecked(m_model); }));
    connect(a.actClearFileList, &QAction::triggered, this, onList([this] { ClearFileList(m_model); }));
    connect(a.actExploreDirectory, &QAction::triggered, this, [this] {
        const QString dir = m_model.GetNgDirectory(m_list->currentIndex().row());
        if (!dir.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
    });
    connect(m_list, &FileListView::PathsDropped, this, &MainWindow::PathsDropped);
    // Rows arrive one by one while files are added, a conversion changes one status after another
    // and a selection grows row by row under the mouse: the rules run once for all that came together.
    auto* listChanged = new QTimer(this);
    listChanged->setSingleShot(true);
    listChanged->setInterval(0);
    connect(listChanged, &QTimer::timeout, this, &MainWindow::UpdateActions);
    const auto later = [listChanged] { listChanged->start(); };
    connect(m_list, &FileListView::SelectionChanged, listChanged, later);
    connect(&m_model, &QAbstractItemModel::rowsInserted, listChanged, later);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, listChanged, later);
    connect(&m_model, &QAbstractItemModel::modelReset, listChanged, later);
    connect(&m_model, &QAbstractItemModel::dataChanged, listChanged, later);
}

void MainWindow::WirePanelCommands()
{
    const MainActions& a = *m_actions;
    connect(a.actShowHideSettingsPanel, &QAction::triggered, this,
            [this] { SetSettingsPanelHidden(!m_settingsPanelHidden); });
    connect(a.actPanelsExpand, &QAction::triggered, this, [this] {
        for (CollapsiblePanel* p : SettingsPanels())
            p->setExpanded(true);
        UpdateActions();
    });
    connect(a.actPanelsCollapse, &QAction::triggered, this, [this] {
        for (CollapsiblePanel* p : SettingsPanels())
            p->setExpanded(false);
        UpdateActions();
    });
    connect(a.actPanels_ShowOutput, &QAction::triggered, this, [this] { ShowOnlyPanel(m_output); });
    connect(a.actPanels_ShowProfile, &QAction::triggered, this, [this] { ShowOnlyPanel(m_profile); });
    connect(a.actPanels_ShowAudio, &QAction::triggered, this, [this] { ShowOnlyPanel(m_audio); });
    connect(a.actPanels_ShowAdditional, &QAction::triggered, this, [this] { ShowOnlyPanel(m_additional); });
    connect(a.actTagCopy, &QAction::triggered, this, [this] {
        m_tagClipboard.Copy(m_session.settings.tags);
        UpdateActions();
    });
    connect(a.actTagPaste, &QAction::triggered, this, [this] {
        if (m_tagClipboard.Paste(m_session.settings.tags))
            m_tag->SetValues(m_session.settings.tags);
    });
    connect(a.actTagClear, &QAction::triggered, this, [this] {
        ClearTagFields(m_session.settings.tags);
        m_tag->SetValues(m_session.settings.tags);
    });
    connect(a.actSetDefaultEncoderSettings, &QAction::triggered, this, [this] {
        const int after = m_session.encoder.afterConversion;
        SetDefaultParams(m_session.encoder, m_session.strings.Main.Auto);
        m_session.encoder.afterConversion = TAfterConversion(after);
        m_audio->SetValues(m_session.encoder);
        m_additional->SetValues(m_session.encoder);
        UpdateActions();
    });
    connect(a.actBrowseOutDir, &QAction::triggered, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, m_actions->actBrowseOutDir->text(), m_session.settings.output.outDir);
        if (dir.isEmpty())
            return;
        m_session.settings.output.outDir = QDir::toNativeSeparators(dir);
        m_output->SetValues(m_session.settings.output, m_session.settings.keepFileDates);
    });
    connect(a.actExploreOutDir, &QAction::triggered, this, [this] {
        if (QFileInfo(m_session.settings.output.outDir).isDir())
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_session.settings.output.outDir));
    });
    connect(m_output, &OutputPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_audio, &AudioPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_additional, &AdditionalPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_tag, &MetadataPanel::Changed, this, &MainWindow::UpdateActions);
    connect(m_audio, &AudioPanel::BitratesInfoRequested, this, [this] {
        if (QFileInfo(m_session.params.AudioBitratesFile).isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_session.params.AudioBitratesFile));
    });
}

void MainWindow::ShowOnlyPanel(CollapsiblePanel* panel)
{
    if (m_settingsPanelHidden)
        SetSettingsPanelHidden(false);
    for (CollapsiblePanel* p : SettingsPanels())
        p->setExpanded(p == panel);
    UpdateActions();
}

void MainWindow::SaveFileList()
{
    const QString name = QFileDialog::getSaveFileName(this, m_actions->actSaveFileList->text(),
                                                      m_session.settings.lastDir,
                                                      DialogFilter(m_session.strings.Main.dlgSaveFileList_Filter));
    if (name.isEmpty())
        return;
    QStringList names;
    for (int row = 0; row < m_model.RowCount(); ++row)
        if (!m_model.IsChapterRow(row))
            names << m_model.GetNgFullFileName(row);
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(EncodeFileList(names));
}

void MainWindow::ApplyTexts()
{
    const TAppStrings& s = m_session.strings;
    const TMainModuleStrings& m = s.Main;
    m_actions->ApplyTexts(s);
    m_mnuFile->setTitle(m.mnuFile);
    m_mnuFileList->setTitle(m.mnuFileList);
    m_mnuEncoder->setTitle(m.mnuEncoder);
    m_mnuHelp->setTitle(m.mnuHelp);
    m_list->ApplyTexts(m);
    m_output->ApplyTexts(s);
    m_profile->ApplyTexts(s);
    m_audio->ApplyTexts(s);
    m_additional->ApplyTexts(s);
    m_tag->ApplyTexts(s);
    m_cmdLine->ApplyTexts(s);
    m_profile->SetProfiles(m_session.profiles, s);
    QStringList folders;
    for (const TListFileRec& rec : m_session.params.ArrListOutputDirectories)
        if (rec.Active)
            folders << rec.ItemValue;
    m_output->SetFolderList(folders);
    const QList<std::pair<const char*, QString>> toolbarTexts{
        {"btnAdd", m.btnAdd},         {"btnAddFolder", m.btnAddFolder}, {"btnRemove", m.btnRemove},
        {"btnConvert", m.btnConvert}, {"btnFileInfo", m.btnFileInfo},   {"btnOptions", m.btnOptions}};
    // The toolbar shows an action's icon text, so the menus keep the long captions.
    for (const auto& [name, text] : toolbarTexts)
        if (auto* button = m_tbMain->findChild<QToolButton*>(QString::fromLatin1(name)))
            button->defaultAction()->setIconText(text);
    SetSettingsPanelHidden(m_settingsPanelHidden);
    UpdateActions();
}

void MainWindow::SetValues()
{
    const AppSettings& st = m_session.settings;
    m_output->SetValues(st.output, st.keepFileDates);
    m_audio->SetValues(m_session.encoder);
    m_additional->SetValues(m_session.encoder);
    m_tag->SetValues(st.tags);
    m_output->setExpanded(st.panels.fpOutputExpanded);
    m_profile->setExpanded(st.panels.fpProfileExpanded);
    m_audio->setExpanded(st.panels.fpAudioExpanded);
    m_additional->setExpanded(st.panels.fpAdditionalExpanded);
    m_tag->setExpanded(st.panels.fpTagExpanded);
    m_list->ApplyLayout(st.fileList);
    const MainWindowBounds& b = st.window;
    if (b.width > 0 && b.height > 0)
        setGeometry(b.left, b.top, std::max(b.width, 600), std::max(b.height, 340));
    if (b.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_actions->actEsc->setEnabled(st.escExit);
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

void MainWindow::WidenForTexts()
{
    // A stored width from a shorter language would cut the longer texts of another one.
    const int list = m_spMain->widget(0)->minimumSizeHint().width();
    const int settings = m_settingsPanelHidden ? m_pnNav->width() : OpenSettingsAreaWidth();
    int wanted = list + m_spMain->handleWidth() + settings;
    if (const QScreen* s = screen())
        wanted = std::min(wanted, s->availableGeometry().width());
    if (wanted <= width())
        return;
    resize(wanted, height());
    SetSettingsPanelHidden(m_settingsPanelHidden);
}

void MainWindow::StoreState()
{
    AppSettings& st = m_session.settings;
    st.panels.fpOutputExpanded = m_output->isExpanded();
    st.panels.fpProfileExpanded = m_profile->isExpanded();
    st.panels.fpAudioExpanded = m_audio->isExpanded();
    st.panels.fpAdditionalExpanded = m_additional->isExpanded();
    st.panels.fpTagExpanded = m_tag->isExpanded();
    m_list->ReadLayout(st.fileList);
    st.window.maximized = isMaximized();
    if (!isMaximized()) {
        st.window.left = normalGeometry().x();
        st.window.top = normalGeometry().y();
        st.window.width = normalGeometry().width();
        st.window.height = normalGeometry().height();
    }
    st.window.rightPanelCollapsed = m_settingsPanelHidden;
}

void MainWindow::SetSettingsPanelHidden(bool hidden)
{
    m_settingsPanelHidden = hidden;
    const TSettingsAreaLook look = SettingsAreaLook(hidden, m_session.strings.Main);
    m_actions->actShowHideSettingsPanel->setText(look.expanderCaption);
    m_actions->actShowHideSettingsPanel->setToolTip(look.expanderHint);
    m_panelScroll->setVisible(!hidden);
    for (QToolButton* button : m_navButtons)
        button->setVisible(!hidden);
    if (m_spMain->count() > 1)
        m_spMain->handle(1)->setEnabled(!hidden);
    const int total = std::max(m_spMain->width(), width());
    if (hidden) {
        m_pnNav->setFixedWidth(kFoldedAreaWidth + 8);
        m_spMain->setSizes({total - kFoldedAreaWidth - 8, kFoldedAreaWidth + 8});
        return;
    }
    const int needed = OpenSettingsAreaWidth();
    m_pnNav->setMinimumWidth(kSettingsAreaWidth - 60);
    m_pnNav->setMaximumWidth(QWIDGETSIZE_MAX);
    m_spMain->setSizes({total - needed, needed});
}

int MainWindow::OpenSettingsAreaWidth()
{
    // Longer texts (German, Polish) widen the panels' controls; the column grows with them instead of
    // cutting them, since the panels scroll only up and down.
    QWidget* panels = m_panelScroll->widget();
    panels->layout()->activate();
    const int margins = m_pnNav->layout()->contentsMargins().left() + m_pnNav->layout()->contentsMargins().right();
    const int content = panels->minimumSizeHint().width() + m_panelScroll->verticalScrollBar()->sizeHint().width() +
                        margins;
    return std::max(kSettingsAreaWidth, content);
}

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
    m_actions->actExploreDirectory->setText(r.exploreDirectoryCaption.isEmpty()
                                                ? QString(m_session.strings.Main.actExploreDirectory).replace(QStringLiteral("\"%s\""), QString()).trimmed()
                                                : r.exploreDirectoryCaption);
    m_tag->setVisible(r.tagPanelVisible);
    m_tag->setTitle(r.tagPanelCaption);
    UpdateFooter();
}

void MainWindow::UpdateFooter()
{
    const TFooterTexts f = FooterOfTotals(m_model.Totals(), m_session.strings.Main.AverageShort);
    QStringList parts;
    for (const QString& text : {f.colNo, f.colActive, f.colSize, f.colDuration, f.colAudioBitrate})
        if (!text.isEmpty())
            parts << text;
    m_footer->setText(parts.join(QStringLiteral("   |   ")));
}

void MainWindow::ShowAddingStatus(const QString& text)
{
    m_addingStatus->setText(text);
}

void MainWindow::SetConverting(bool converting)
{
    if (m_converting == converting)
        return;
    m_converting = converting;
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
    StoreState();
    Q_EMIT Closing();
    for (QWidget* window : SecondaryWindows())
        window->close();
    m_ti->hide();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (m_converting)
        return;
    const QStringList paths = DroppedPaths(*event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT PathsDropped(paths);
}

void MainWindow::BuildTrayIcon()
{
    m_ti = new QSystemTrayIcon(this);
    m_ti->setObjectName(QStringLiteral("ti"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MediaVolume);
    m_ti->setIcon(icon);
    m_ti->setToolTip(QStringLiteral("Vorcasta"));
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("pmTray"));
    m_trayMenu->addActions({m_actions->actShowHideMainWindow, m_actions->actExit});
    m_ti->setContextMenu(m_trayMenu);
    connect(m_trayMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
    connect(m_ti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Context && !isVisible())
            ShowHideMainWindow();
    });
}

void MainWindow::WireWindowCommands()
{
    const MainActions& a = *m_actions;
    connect(a.actShowCmdLine, &QAction::triggered, this, &MainWindow::ToggleCmdLine);
    connect(m_list, &FileListView::SelectionChanged, this, [this] {
        if (m_cmdLine->isVisible())
            RefreshCmdLine();
    });
    connect(a.actPlay, &QAction::triggered, this, &MainWindow::Play);
    connect(a.actMinimizeToTray, &QAction::triggered, this, &MainWindow::MinimizeToTray);
    connect(a.actShowHideMainWindow, &QAction::triggered, this, &MainWindow::ShowHideMainWindow);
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

void MainWindow::RefreshCmdLine()
{
    QList<TFileRow> rows;
    for (const int row : m_list->SelectedRows())
        if (m_model.IsValidRowIndex(row))
            rows << m_model.Row(row);
    m_cmdLine->ShowBuilding();
    Q_EMIT CmdLineRequested(rows);
}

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

QList<QWidget*> MainWindow::SecondaryWindows() const
{
    QList<QWidget*> windows;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->windowType() != Qt::Popup && child->windowType() != Qt::ToolTip)
            windows << child;
    return windows;
}

namespace {

// Changing a window's flags hides it: a shown window is shown again where it was.
void KeepOnTop(QWidget* window, bool on)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show();
}

} // namespace

void MainWindow::SetStayOnTop(bool on)
{
    m_stayOnTop = on;
    KeepOnTop(this, on);
    // The secondary windows are transient for this one, which keeps them above it; while this one
    // is above everything they join its layer, or they would fall behind it.
    for (QWidget* window : SecondaryWindows())
        KeepOnTop(window, on);
    const QSignalBlocker block(m_actions->actStayOnTop);
    m_actions->actStayOnTop->setChecked(on);
}

void MainWindow::ShowHideMainWindow()
{
    if (isVisible()) {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            // Without a tray a hidden window could not be brought back.
            showMinimized();
            return;
        }
        for (QWidget* window : SecondaryWindows())
            if (window->objectName() == QLatin1String("FormOptions") ||
                window->objectName() == QLatin1String("FormProgress") ||
                window->objectName() == QLatin1String("FormAbout"))
                window->hide();
        hide();
    } else {
        show();
        raise();
        activateWindow();
        if (m_converting)
            if (auto* progress = findChild<QWidget*>(QStringLiteral("FormProgress"), Qt::FindDirectChildrenOnly))
                progress->show();
    }
    m_ti->setVisible(!isVisible() && QSystemTrayIcon::isSystemTrayAvailable());
    UpdateActions();
}

void MainWindow::MinimizeToTray()
{
    if (isVisible())
        ShowHideMainWindow();
}
