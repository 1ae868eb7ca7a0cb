// The file properties window.
#include "windows/FileInfoWindow.h"
#include "windows/StyleLook.h"
#include "windows/TextWindowParts.h"

#include "analysis/FileInfoView.h"
#include "lang/AppStrings.h"
#include "widgets/LinkLabel.h"
#include "windows/CentreOnOwner.h"
#include "windows/DialogFilter.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using TextField = QString TFileInfoModuleStrings::*;

// The label pairs: the value label's name and the text that captions it.
const std::pair<const char*, TextField> kPairTexts[] = {
    {"lblFileSize", &TFileInfoModuleStrings::lblFileSize},
    {"lblDuration", &TFileInfoModuleStrings::lblDuration},
    {"lblOverallBitrate", &TFileInfoModuleStrings::lblOverallBitrate},
    {"lblFormat", &TFileInfoModuleStrings::lblFormat},
    {"lblEncodedApplication", &TFileInfoModuleStrings::lblEncodedApplication},
    {"lblNumberOfDataStreams", &TFileInfoModuleStrings::lblNumberOfDataStreams},
    {"lblNumberOfAudioStreams", &TFileInfoModuleStrings::lblNumberOfAudioStreams},
    {"lblAudioCodec", &TFileInfoModuleStrings::lblAudioCodec},
    {"lblAudioProfile", &TFileInfoModuleStrings::lblAudioProfile},
    {"lblAudioBitrate", &TFileInfoModuleStrings::lblAudioBitrate},
    {"lblChannels", &TFileInfoModuleStrings::lblChannels},
    {"lblSamplingRate", &TFileInfoModuleStrings::lblSamplingRate},
    {"lblBitsPerSample", &TFileInfoModuleStrings::lblBitsPerSample},
    {"lblAudioFrames", &TFileInfoModuleStrings::lblAudioFrames},
    {"lblVideoDelay", &TFileInfoModuleStrings::lblVideoDelay},
    {"lblAudioLanguage", &TFileInfoModuleStrings::lblAudioLanguage},
    {"lblAudioStreamSize", &TFileInfoModuleStrings::lblAudioStreamSize},
    {"lblAudioEncodedLibrary", &TFileInfoModuleStrings::lblAudioEncodedLibrary},
    {"lblAudioStreamIndex", &TFileInfoModuleStrings::lblAudioStreamIndex},
    {"lblFileName", &TFileInfoModuleStrings::lblFileName},
    {"lblDirectory", &TFileInfoModuleStrings::lblDirectory}};

// The starting width; the constructor lets the window grow to kDesignWidth + 300 = 1000 and shrink
// to 560.
constexpr int kDesignWidth = 700;
// The least width of the banner list's stream column; FillStreamList widens it for longer names
// but never narrows it below this.
constexpr int kStreamColumnWidth = 110;
// The codec, language and read-problem colours of the light look; each style gets a readable shade.
const QColor kCodecColor(0, 128, 0);
const QColor kLanguageColor(0, 0, 255);
const QColor kProblemColor(192, 0, 0);

// The Ignored horizontal policy lets a long value be cut off instead of widening the grid, with 40
// pixels kept as a floor; the value is selectable with the mouse.
QLabel* ValueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(40);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Starts from the label's current font, so only the weight changes and the size and family from
// the style stay.
void SetBold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

// Builds the item tree depth-first by recursion; the returned item and its children are owned by
// whichever tree widget it is added to.
QTreeWidgetItem* AddNode(const TFileInfoNode& node)
{
    auto* item = new QTreeWidgetItem(QStringList{node.text});
    for (const TFileInfoNode& child : node.children)
        item->addChild(AddNode(child));
    return item;
}

} // namespace

// A dialog to the desktop, so it stays transient for the main window: a window of the plain kind
// falls behind it at the first click in the list it follows.
FileInfoWindow::FileInfoWindow(QWidget* owner)
    : QWidget(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("FormFileInfo"));
    setMinimumSize(560, 620);
    // The height has only a minimum; the width is held between 560 and 1000.
    setMaximumWidth(kDesignWidth + 300);
    resize(kDesignWidth, 660);
    // BuildUi must run first, since ClearAll empties the widgets it creates; ClearAll also leaves
    // the stream chooser disabled until a reading arrives.
    BuildUi();
    ClearAll();
}

void FileInfoWindow::BuildUi()
{
    // Tab 0 is the basic page, whose title ApplyTexts sets; the other two tabs keep fixed titles
    // that are never translated.
    m_pc = new QTabWidget(this);
    m_pc->setObjectName(QStringLiteral("pc"));
    m_pc->addTab(BuildBasicPage(), QString());
    m_meMediaInfo = new QPlainTextEdit(this);
    m_meMediaInfo->setObjectName(QStringLiteral("meMediaInfo"));
    m_meMediaInfo->setReadOnly(true);
    // No wrapping and both scroll bars always on, so long report lines stay whole and the view
    // scrolls both ways.
    m_meMediaInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_meMediaInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_meMediaInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pc->addTab(m_meMediaInfo, QStringLiteral("MediaInfo"));
    m_ngDetails = new QTreeWidget(this);
    m_ngDetails->setObjectName(QStringLiteral("ngDetails"));
    m_ngDetails->setHeaderHidden(true);
    m_ngDetails->setColumnCount(1);
    m_pc->addTab(m_ngDetails, QStringLiteral("FFprobe"));

    // The shared helper makes the Copy, Save and Close actions; their texts arrive later through
    // ApplyTexts.
    const TextWindowActions actions = AddTextWindowActions(*this);
    m_actCopy = actions.copy;
    m_actSave = actions.save;
    m_actClose = actions.close;
    // Copy asks with an empty target, which ReportArrived reads as the clipboard.
    connect(m_actCopy, &QAction::triggered, this, [this] { AskForReport(QString()); });
    connect(m_actSave, &QAction::triggered, this, [this] {
        // The proposal is the full path plus a suffix, e.g. /music/a.flac gives
        // /music/a.flac_info.txt, so the dialog opens in the file's folder.
        const QString proposed = m_fileName + QStringLiteral("_info.txt");
        const QString name = m_askSave(this, m_saveCaption, proposed, m_saveFilter);
        // An empty answer means the user cancelled, so no report is requested.
        if (!name.isEmpty())
            AskForReport(name);
    });
    connect(m_actClose, &QAction::triggered, this, &QWidget::close);

    // Hidden except while a reading or a report is awaited: ShowReading and AskForReport show it,
    // UpdateList and the report handlers hide it.
    m_busy = new QLabel(QStringLiteral("…"), this);
    m_busy->setObjectName(QStringLiteral("lblBusy"));
    m_busy->hide();
    const TextWindowButtons buttonRow = NewTextWindowButtons(*this, actions, m_busy);
    m_btnCopy = buttonRow.copy;
    m_btnSave = buttonRow.save;
    m_btnClose = buttonRow.close;
    QHBoxLayout* buttons = buttonRow.row;

    // Top links, the general group, then the tabs, which alone take spare height (stretch 1), then
    // the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTop());
    layout->addWidget(BuildGeneral());
    layout->addWidget(m_pc, 1);
    layout->addLayout(buttons);

    // Runs after BuildTop, BuildGeneral and BuildBasicPage have filled m_pairs, so every named
    // pair exists; the bold and accent looks are set once here, not on each reading.
    for (const auto& [name, pair] : m_pairs) {
        const QLatin1String n(name);
        if (n == QLatin1String("lblFormat") || n == QLatin1String("lblAudioBitrate"))
            SetBold(pair.value);
        if (n == QLatin1String("lblAudioCodec"))
            SetAccentColor(*pair.value, kCodecColor);
        if (n == QLatin1String("lblAudioLanguage"))
            SetAccentColor(*pair.value, kLanguageColor);
    }
}

QWidget* FileInfoWindow::BuildTop()
{
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both links are LinkLabels; their opener comes from SetUrlOpener and their URL from
    // UpdateList.
    const auto link = [top](const char* name) {
        auto* label = new LinkLabel(top);
        label->setObjectName(QString::fromLatin1(name));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    m_lblFileName = link("lblFileName");
    m_lblDirectory = link("lblDirectory");
    // The two link rows join m_pairs like the other pairs, so ApplyTexts captions them from the
    // same table and ClearAll empties them too.
    const QList<std::pair<const char*, LinkLabel*>> rows{{"lblFileName", m_lblFileName},
                                                         {"lblDirectory", m_lblDirectory}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* desc = new QLabel(top);
        desc->setObjectName(QString::fromLatin1(rows[row].first) + QStringLiteral("Desc"));
        grid->addWidget(desc, row, 0);
        grid->addWidget(rows[row].second, row, 1);
        m_pairs.append({rows[row].first, {desc, rows[row].second}});
    }
    grid->setColumnStretch(1, 1);
    // Read problems span both columns on row 2 and stay hidden until a reading reports some.
    m_lblProblems = new QLabel(top);
    m_lblProblems->setObjectName(QStringLiteral("lblReadProblems"));
    m_lblProblems->setWordWrap(true);
    m_lblProblems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetAccentColor(*m_lblProblems, kProblemColor);
    m_lblProblems->hide();
    grid->addWidget(m_lblProblems, 2, 0, 1, 2);
    return top;
}

// The caption goes at column and its value at column + 1 of the grid's own widget; both are
// recorded under name so lookups by name find them.
FileInfoWindow::Pair FileInfoWindow::AddPair(QGridLayout* grid, int row, int column, const char* name)
{
    QWidget* parent = grid->parentWidget();
    auto* desc = new QLabel(parent);
    desc->setObjectName(QString::fromLatin1(name) + QStringLiteral("Desc"));
    QLabel* value = ValueLabel(parent, QString::fromLatin1(name));
    grid->addWidget(desc, row, column);
    grid->addWidget(value, row, column + 1);
    m_pairs.append({name, {desc, value}});
    return {desc, value};
}

QGroupBox* FileInfoWindow::BuildGeneral()
{
    m_gbGeneralInfo = new QGroupBox(this);
    m_gbGeneralInfo->setObjectName(QStringLiteral("gbGeneralInfo"));
    auto* grid = new QGridLayout(m_gbGeneralInfo);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Seven pairs, one per row from 0 to 6, all in columns 0 and 1.
    for (const char* name : {"lblFileSize", "lblDuration", "lblOverallBitrate", "lblFormat",
                             "lblEncodedApplication", "lblNumberOfDataStreams", "lblNumberOfAudioStreams"})
        AddPair(grid, row++, 0, name);
    grid->setColumnStretch(1, 1);
    return m_gbGeneralInfo;
}

QWidget* FileInfoWindow::BuildBasicPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabBasicInfo"));
    m_gbAudioStream = new QGroupBox(page);
    m_gbAudioStream->setObjectName(QStringLiteral("gbAudioStream"));
    auto* grid = new QGridLayout(m_gbAudioStream);
    grid->setVerticalSpacing(3);
    m_cbAudioStreamNo = new QComboBox(m_gbAudioStream);
    m_cbAudioStreamNo->setObjectName(QStringLiteral("cbAudioStreamNo"));
    m_cbAudioStreamNo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The stream chooser spans all four columns on row 0; rows 1 to 6 hold one pair on each side.
    grid->addWidget(m_cbAudioStreamNo, 0, 0, 1, 4, Qt::AlignLeft);
    const char* const left[] = {"lblAudioCodec", "lblAudioProfile", "lblAudioBitrate",
                                "lblChannels",   "lblSamplingRate", "lblBitsPerSample"};
    const char* const right[] = {"lblAudioFrames",     "lblVideoDelay",          "lblAudioLanguage",
                                 "lblAudioStreamSize", "lblAudioEncodedLibrary", "lblAudioStreamIndex"};
    // Left pairs take columns 0 and 1, right pairs 2 and 3; the two value columns share spare
    // width 3 to 2.
    for (int i = 0; i < 6; ++i) {
        AddPair(grid, i + 1, 0, left[i]);
        AddPair(grid, i + 1, 2, right[i]);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    // m_filling holds this back while UpdateList fills the box, and index -1 (an emptied box) is
    // ignored; the 0-based index becomes a 1-based stream number, so index 2 shows stream 3.
    connect(m_cbAudioStreamNo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0)
            ShowAudioStream(index + 1);
    });

    m_lblDataStreams = new QLabel(page);
    m_lblDataStreams->setObjectName(QStringLiteral("lblDataStreams"));
    m_ng = new QTreeWidget(page);
    m_ng->setObjectName(QStringLiteral("ng"));
    m_ng->setColumnCount(2);
    m_ng->setRootIsDecorated(false);
    m_ng->setAlternatingRowColors(true);
    m_ng->header()->setStretchLastSection(true);
    m_ng->setColumnWidth(0, kStreamColumnWidth);
    m_ng->headerItem()->setTextAlignment(0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_gbAudioStream);
    layout->addWidget(m_lblDataStreams);
    layout->addWidget(m_ng, 1);
    return page;
}

void FileInfoWindow::ApplyTexts(const TAppStrings& strings)
{
    const TFileInfoModuleStrings& t = strings.FileInfo;
    setWindowTitle(t.Caption);
    // Names are compared by content with qstrcmp, not by pointer; a pair with no table entry keeps
    // its caption, and a table entry with no pair is skipped.
    for (const auto& [name, field] : kPairTexts)
        for (const auto& [pairName, pair] : m_pairs)
            if (qstrcmp(name, pairName) == 0)
                pair.desc->setText(t.*field);
    m_gbGeneralInfo->setTitle(t.gbGeneralInfo);
    m_gbAudioStream->setTitle(t.gbAudioStream);
    m_pc->setTabText(0, t.tabBasicInfo);
    QString heading = t.lblDataStreams;
    // A trailing colon is dropped, so "Data streams:" shows as "  Data streams   (FFmpeg)".
    if (heading.endsWith(QChar(':')))
        heading.chop(1);
    m_lblDataStreams->setText(QStringLiteral("  ") + heading + QStringLiteral("   (FFmpeg)"));
    m_ng->setHeaderLabels({t.ColumnTitle_Stream, t.ColumnTitle_Details});
    m_ng->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    m_actCopy->setText(t.actCopy);
    m_actSave->setText(t.actSave);
    m_actClose->setText(t.actClose);
    m_btnCopy->setText(t.btnCopy);
    m_btnCopy->setToolTip(t.actCopy);
    m_btnSave->setText(t.actSave);
    m_btnClose->setText(t.actClose);
    // Kept for the Save action, whose asker runs later with these texts.
    m_saveCaption = t.actSave;
    m_saveFilter = DialogFilter(t.dlgSaveFilter);
    m_problemsTitle = t.lblReadProblems;
    // When texts change while problems are on show, the label is rebuilt in the new language: the
    // title line first, then one problem per line.
    if (!m_data.problems.isEmpty())
        m_lblProblems->setText(m_problemsTitle + QChar('\n') + m_data.problems.join(QChar('\n')));
}

void FileInfoWindow::SetMonospaceFont(const QFont& font)
{
    m_meMediaInfo->setFont(font);
}

// The opener is kept and handed to both links, which open the file and its folder.
void FileInfoWindow::SetUrlOpener(UrlOpener openUrl)
{
    m_openUrl = std::move(openUrl);
    m_lblFileName->setOpener(m_openUrl);
    m_lblDirectory->setOpener(m_openUrl);
}

// A linear search by name; an unknown name gives an empty string.
QString FileInfoWindow::Value(const QString& name) const
{
    for (const auto& [pairName, pair] : m_pairs)
        if (name == QLatin1String(pairName))
            return pair.value->text();
    return {};
}

// Empties the values but keeps the captions, m_data and m_fileName.
void FileInfoWindow::ClearAll()
{
    m_meMediaInfo->clear();
    m_ngDetails->clear();
    m_ng->clear();
    for (const auto& [name, pair] : m_pairs)
        pair.value->clear();
    m_lblFileName->setUrl(QUrl());
    m_lblDirectory->setUrl(QUrl());
    m_lblProblems->clear();
    m_lblProblems->hide();
    // The blocker keeps clearing the box from emitting currentIndexChanged.
    const QSignalBlocker block(m_cbAudioStreamNo);
    m_cbAudioStreamNo->clear();
    m_cbAudioStreamNo->setEnabled(false);
}

void FileInfoWindow::ShowReading(const QString& fileName)
{
    // The name is stored before ClearAll so Copy and Save during the reading ask for this file;
    // the links show the name and native folder but get no URL until UpdateList.
    m_fileName = fileName;
    ClearAll();
    const QFileInfo file(fileName);
    m_lblFileName->setText(file.fileName());
    m_lblDirectory->setText(QDir::toNativeSeparators(file.path()));
    m_busy->show();
}

void FileInfoWindow::UpdateList(const TFileInfoData& data, int audioStreamNo)
{
    // Repaints are held off while every widget is refilled and turned back on before Filled is
    // emitted.
    setUpdatesEnabled(false);
    // m_data must be set before ShowAudioStream and the fill methods, which read it rather than
    // the argument.
    m_data = data;
    m_fileName = data.info.FileName;
    ClearAll();
    m_busy->hide();
    m_meMediaInfo->setPlainText(data.info.MediaInfoFull.trimmed());
    {
        // The rollback sets m_filling for this block only and restores it on leaving, so adding
        // items and choosing audioStreamNo do not call ShowAudioStream; it is called once below
        // instead.
        const QScopedValueRollback<bool> filling(m_filling, true);
        for (int n = 1; n <= data.info.NumberOfAudioStreams; ++n)
            m_cbAudioStreamNo->addItem(QString::number(n));
        // Stream 1 selects index 0; with no audio streams the box stays empty.
        m_cbAudioStreamNo->setCurrentIndex(audioStreamNo - 1);
        // Enabled only when there are two or more streams to choose from.
        m_cbAudioStreamNo->setEnabled(data.info.NumberOfAudioStreams > 1);
    }
    const TFileInfoGeneral g = FileInfoGeneral(data.info);
    m_lblFileName->setText(g.fileName);
    m_lblFileName->setUrl(QUrl::fromLocalFile(data.info.FileName));
    m_lblDirectory->setText(g.directory);
    m_lblDirectory->setUrl(QUrl::fromLocalFile(QFileInfo(data.info.FileName).path()));
    const QList<std::pair<const char*, QString>> general{{"lblFileSize", g.fileSize},
                                                         {"lblDuration", g.duration},
                                                         {"lblOverallBitrate", g.overallBitrate},
                                                         {"lblFormat", g.format},
                                                         {"lblEncodedApplication", g.encodedApplication},
                                                         {"lblNumberOfDataStreams", g.numberOfDataStreams},
                                                         {"lblNumberOfAudioStreams", g.numberOfAudioStreams}};
    // Each value also goes into its tooltip, since the Ignored size policy can cut a long value
    // off.
    for (const auto& [name, text] : general)
        for (const auto& [pairName, pair] : m_pairs)
            if (qstrcmp(name, pairName) == 0) {
                pair.value->setText(text);
                pair.value->setToolTip(text);
            }
    ShowAudioStream(audioStreamNo);
    FillStreamList();
    FillDetailList();
    // The problems label, hidden by ClearAll, is shown again only when this reading has problems.
    if (!data.problems.isEmpty()) {
        m_lblProblems->setText(m_problemsTitle + QChar('\n') + data.problems.join(QChar('\n')));
        m_lblProblems->show();
    }
    setUpdatesEnabled(true);
    Q_EMIT Filled();
}

void FileInfoWindow::ShowAudioStream(int n)
{
    // Takes stream n of the stored reading, not of any argument; the twelve values are matched to
    // pairs by name as in UpdateList.
    const TFileInfoAudio a = FileInfoAudio(m_data.info, n);
    const QList<std::pair<const char*, QString>> values{{"lblAudioCodec", a.codec},
                                                        {"lblAudioProfile", a.profile},
                                                        {"lblAudioBitrate", a.bitrate},
                                                        {"lblChannels", a.channels},
                                                        {"lblSamplingRate", a.samplingRate},
                                                        {"lblBitsPerSample", a.bitsPerSample},
                                                        {"lblAudioFrames", a.samples},
                                                        {"lblVideoDelay", a.videoDelay},
                                                        {"lblAudioLanguage", a.language},
                                                        {"lblAudioStreamSize", a.streamSize},
                                                        {"lblAudioEncodedLibrary", a.encodedLibrary},
                                                        {"lblAudioStreamIndex", a.streamIndex}};
    for (const auto& [name, text] : values)
        for (const auto& [pairName, pair] : m_pairs)
            if (qstrcmp(name, pairName) == 0) {
                pair.value->setText(text);
                pair.value->setToolTip(text);
            }
}

void FileInfoWindow::FillStreamList()
{
    for (const TFileInfoStreamRow& row : FileInfoStreamRows(m_data.info)) {
        auto* item = new QTreeWidgetItem(QStringList{row.stream, row.details});
        item->setTextAlignment(0, Qt::AlignCenter);
        item->setToolTip(1, row.details);
        m_ng->addTopLevelItem(item);
    }
    // "Stream #0:1[0x2](eng)" is wider than the column's usual width: the stream column shows it whole.
    m_ng->resizeColumnToContents(0);
    // Sized to its content first, then raised to kStreamColumnWidth if narrower: content of 80
    // pixels gives 110, content of 150 stays 150.
    m_ng->setColumnWidth(0, std::max(m_ng->columnWidth(0), kStreamColumnWidth));
}

void FileInfoWindow::FillDetailList()
{
    // Roots and their direct children are expanded; deeper levels stay collapsed.
    for (const TFileInfoNode& root : FFprobeTree(m_data.probe))
        m_ngDetails->addTopLevelItem(AddNode(root));
    for (int i = 0; i < m_ngDetails->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = m_ngDetails->topLevelItem(i);
        root->setExpanded(true);
        for (int c = 0; c < root->childCount(); ++c)
            root->child(c)->setExpanded(true);
    }
}

void FileInfoWindow::AskForReport(const QString& saveTo)
{
    // Nothing is requested when no file is shown or being read.
    if (m_fileName.isEmpty())
        return;
    // Only one report is awaited at a time: a new request replaces the target of one still
    // pending, and the first answer ends it.
    m_reportPending = true;
    m_reportTarget = saveTo;
    m_busy->show();
    Q_EMIT ReportRequested(m_fileName);
}

void FileInfoWindow::ReportArrived(const QString& text)
{
    // std::exchange clears the flag and returns its old value, so an answer with no request, or a
    // second answer, is ignored.
    if (!std::exchange(m_reportPending, false))
        return;
    m_busy->hide();
    if (m_reportTarget.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        Q_EMIT ReportDone(QString());
        return;
    }
    QString error;
    // On a failed write the warning names the target and the file system's message, and ReportDone
    // is not emitted.
    if (!SaveReport(m_reportTarget, text, &error)) {
        QMessageBox::warning(this, windowTitle(), m_reportTarget + QChar('\n') + error);
        return;
    }
    Q_EMIT ReportDone(m_reportTarget);
}

void FileInfoWindow::ReportFailed(const QString& message)
{
    if (!std::exchange(m_reportPending, false))
        return;
    m_busy->hide();
    // The busy marker is hidden first so it does not stay up behind the message box.
    QMessageBox::critical(this, windowTitle(), message);
}

bool FileInfoWindow::SaveReport(const QString& fileName, const QString& text, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an older file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = text.toUtf8() + "\r\n";
    // Open, a complete write and commit must all succeed; the && stops at the first failure, whose
    // message goes to error.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void FileInfoWindow::showEvent(QShowEvent* event)
{
    // Runs on every show, before the base handler, with m_placed as the flag given to the helper;
    // this class never sets that flag itself.
    CentreOnOwnerOnce(*this, m_placed);
    QWidget::showEvent(event);
}
