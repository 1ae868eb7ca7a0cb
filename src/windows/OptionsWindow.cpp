// The Options window.
#include "windows/OptionsWindow.h"

#include "app/Settings.h"
#include "lang/AppStrings.h"
#include "lang/LangIniList.h"
#include "params/Types.h"
#include "windows/CentreOnOwner.h"
#include "windows/FileListView.h"
#include "windows/WindowLayering.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The window's designed client area; longer translations make it larger, never smaller.
constexpr int kDesignWidth = 518;
constexpr int kDesignHeight = 393;
// The name offered for the platform's own look; StyleNames always lists it and drops any style
// sheet with the same base name, in any letter case, so it never appears twice.
const char* const kPlatformStyle = "Windows";

// The analysis list shows the modes from the most thorough to none.
constexpr TFileAnalysis kAnalysisByIndex[] = {faFull, faQuick, faNone};

// Turns a mode into its row in the analysis list by its position in kAnalysisByIndex: faFull gives
// 0, faQuick 1, faNone 2. A value missing from the table falls back to row 0, the full analysis.
int AnalysisIndex(TFileAnalysis analysis)
{
    const auto* found = std::find(std::begin(kAnalysisByIndex), std::end(kAnalysisByIndex), analysis);
    return found == std::end(kAnalysisByIndex) ? 0 : int(found - std::begin(kAnalysisByIndex));
}

// Reads the list's present layout into a fresh record. The handlers call it at each change, so a
// new family keeps the size the list uses now, and a new size keeps its family, whatever the other
// control shows.
FileListLayout LookOf(const FileListView& list)
{
    FileListLayout look;
    list.ReadLayout(look);
    return look;
}

// Sets the flag for as long as it lives, also when filling ends early.
class FillingGuard
{
  public:
    // std::exchange sets the flag and keeps its old value. A nested guard therefore finds it
    // already true, as when FillControls calls SelectLanguage.
    explicit FillingGuard(bool& flag) : m_flag(flag), m_before(std::exchange(flag, true)) {}
    // Restores the old value rather than false, so an inner guard ending leaves the outer one's
    // flag set until the outer filling ends too.
    ~FillingGuard() { m_flag = m_before; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

  private:
    bool& m_flag;
    bool m_before;
};

QCheckBox* MakeCheck(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The buddy lets a mnemonic in the translated label text move the focus to its control.
QLabel* MakeLabel(QWidget* parent, const char* name, QWidget* buddy)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The range is enforced by the spin box itself, so a value it reports to its handler is always
// inside minimum to maximum.
QSpinBox* MakeNumber(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    // Digits being typed are not applied one by one: the arrows, Enter or leaving the field apply.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

// The order is needed: the widgets must exist before they are wired, and the language and style
// lists must be filled before a row can be selected in them. Filling and selecting run under
// FillingGuard, so the first selections reach neither the parameters nor the signals. Texts are
// not set here; ApplyTexts does that and also fixes the size.
OptionsWindow::OptionsWindow(FileListView& list, TAppParams& params, const TLangIniList& languages,
                             QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_list(list), m_params(params), m_languages(languages)
{
    setObjectName(QStringLiteral("FormOptions"));
    MarkAlwaysOnTop(this);
    BuildUi();
    WireFileList();
    WireOthers();
    FillLanguages();
    FillStyles();
    SelectLanguage();
    SelectStyle();
}

void OptionsWindow::BuildUi()
{
    m_btnOK = new QPushButton(this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // The one button only closes, through reject, because every change is already applied. Without
    // autoDefault, Enter in a spin box applies the typed number instead of pressing the button and
    // closing the window.
    m_btnOK->setAutoDefault(false);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::reject);
    m_actClose = new QAction(this);
    m_actClose->setObjectName(QStringLiteral("actClose"));
    // The action's shortcut works anywhere in this window; SetCloseShortcut gives it the key, so
    // the same key that opens the window also closes it.
    m_actClose->setShortcutContext(Qt::WindowShortcut);
    addAction(m_actClose);
    connect(m_actClose, &QAction::triggered, this, &QDialog::reject);

    // Both columns get stretch 1, so extra width is shared evenly between the file list panel and
    // the right column.
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildFileListPanel(), 1);
    columns->addWidget(BuildRightColumn(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
}

QGroupBox* OptionsWindow::BuildFileListPanel()
{
    m_pnFileList = new QGroupBox(this);
    m_pnFileList->setObjectName(QStringLiteral("pnFileList"));
    QWidget* p = m_pnFileList;
    m_cbFileListFont = new QFontComboBox(p);
    m_cbFileListFont->setObjectName(QStringLiteral("cbFileListFont"));
    // Not editable, so only installed families can be picked and no typed name reaches the list.
    m_cbFileListFont->setEditable(false);
    m_lblFileListFontName = MakeLabel(p, "lblFileListFontName", m_cbFileListFont);
    m_edFileListFontSize = MakeNumber(p, "edFileListFontSize", kMinListFontSize, kMaxListFontSize);
    m_lblFileListFontSize = MakeLabel(p, "lblFileListFontSize", m_edFileListFontSize);
    m_edFileListRowHeight = MakeNumber(p, "edFileListRowHeight", kMinRowHeight, kMaxRowHeight);
    m_lblFileListRowHeight = MakeLabel(p, "lblFileListRowHeight", m_edFileListRowHeight);
    m_chFileListAllowRowMoving = MakeCheck(p, "chFileListAllowRowMoving");
    m_chFileListAllowColumnMoving = MakeCheck(p, "chFileListAllowColumnMoving");
    m_chFileListGridLines = MakeCheck(p, "chFileListGridLines");
    m_chFileListFooter = MakeCheck(p, "chFileListFooter");
    m_chFileListRowIndicator = MakeCheck(p, "chFileListRowIndicator");
    m_chFileListIconClickOpen = MakeCheck(p, "chFileListIconClickOpen");
    m_cbFileListFileAnalysis = new QComboBox(p);
    m_cbFileListFileAnalysis->setObjectName(QStringLiteral("cbFileListFileAnalysis"));
    m_lblFileAnalysis = MakeLabel(p, "lblFileAnalysis", m_cbFileListFileAnalysis);
    m_chAcceptAllMediaFiles = MakeCheck(p, "chAcceptAllMediaFiles");
    m_chSplitChapters = MakeCheck(p, "chSplitChapters");
    m_chVerifyOutputs = MakeCheck(p, "chVerifyOutputs");

    auto* numbers = new QFormLayout;
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addRow(m_lblFileListFontSize, m_edFileListFontSize);
    numbers->addRow(m_lblFileListRowHeight, m_edFileListRowHeight);
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(m_lblFileListFontName);
    layout->addWidget(m_cbFileListFont);
    layout->addLayout(numbers);
    layout->addSpacing(4);
    for (QCheckBox* box : {m_chFileListAllowRowMoving, m_chFileListAllowColumnMoving, m_chFileListGridLines,
                           m_chFileListFooter, m_chFileListRowIndicator, m_chFileListIconClickOpen})
        layout->addWidget(box);
    layout->addSpacing(4);
    layout->addWidget(m_lblFileAnalysis);
    layout->addWidget(m_cbFileListFileAnalysis);
    layout->addWidget(m_chAcceptAllMediaFiles);
    layout->addWidget(m_chSplitChapters);
    layout->addWidget(m_chVerifyOutputs);
    layout->addStretch();
    return m_pnFileList;
}

QWidget* OptionsWindow::BuildRightColumn()
{
    auto* column = new QWidget(this);
    m_gbLanguage = new QGroupBox(column);
    m_gbLanguage->setObjectName(QStringLiteral("gbLanguage"));
    m_cbLanguage = new QComboBox(m_gbLanguage);
    m_cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    auto* language = new QVBoxLayout(m_gbLanguage);
    language->addWidget(m_cbLanguage);
    m_cbVisualStyles = new QComboBox(column);
    m_cbVisualStyles->setObjectName(QStringLiteral("cbVisualStyles"));
    m_lblVisualStyle = MakeLabel(column, "lblVisualStyle", m_cbVisualStyles);
    m_btnCreateShortcutOnDesktop = new QPushButton(column);
    m_btnCreateShortcutOnDesktop->setObjectName(QStringLiteral("btnCreateShortcutOnDesktop"));
    m_btnCreateShortcutOnDesktop->setAutoDefault(false);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_gbLanguage);
    layout->addSpacing(8);
    layout->addWidget(m_lblVisualStyle);
    layout->addWidget(m_cbVisualStyles);
    layout->addSpacing(16);
    layout->addWidget(m_btnCreateShortcutOnDesktop);
    layout->addStretch();
    return column;
}

void OptionsWindow::WireFileList()
{
    // The new family is applied with the size the list reports now, read through LookOf rather
    // than from the size box.
    connect(m_cbFileListFont, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!m_filling)
            m_list.SetListFont(font.family(), LookOf(m_list).fontSize);
    });
    // The size is applied with the family the list reports now, so a family the system lacks keeps
    // its name in the list's layout.
    connect(m_edFileListFontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (!m_filling)
            m_list.SetListFont(LookOf(m_list).fontName, size);
    });
    connect(m_edFileListRowHeight, &QSpinBox::valueChanged, this, [this](int height) {
        if (!m_filling)
            m_list.SetRowHeight(height);
    });
    // Each box drives one FileListView setter through a member pointer. The icon-click box is not
    // in this table because it writes the parameters, not the list.
    const QList<std::pair<QCheckBox*, void (FileListView::*)(bool)>> flags{
        {m_chFileListAllowRowMoving, &FileListView::SetAllowRowMoving},
        {m_chFileListAllowColumnMoving, &FileListView::SetAllowColumnMoving},
        {m_chFileListGridLines, &FileListView::SetGridLines},
        {m_chFileListFooter, &FileListView::SetFooterShown},
        {m_chFileListRowIndicator, &FileListView::SetRowIndicator}};
    for (const auto& [box, set] : flags)
        connect(box, &QCheckBox::toggled, this, [this, set = set](bool on) {
            if (!m_filling)
                (m_list.*set)(on);
        });
}

void OptionsWindow::WireOthers()
{
    // These handlers write straight into the caller's parameters and emit nothing; the values are
    // stored only when the settings are saved.
    connect(m_chFileListIconClickOpen, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_params.OpenFileAfterIconClick = on;
    });
    connect(m_chAcceptAllMediaFiles, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_params.AcceptAllMediaFiles = on;
    });
    connect(m_chSplitChapters, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_params.SplitChapters = on;
    });
    connect(m_chVerifyOutputs, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_params.VerifyOutputs = on;
    });
    // The range check drops the -1 that clear() reports and any row beyond the three modes, so
    // kAnalysisByIndex is never read out of range.
    connect(m_cbFileListFileAnalysis, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0 && index < int(std::size(kAnalysisByIndex)))
            m_params.FileAnalysis = kAnalysisByIndex[index];
    });
    connect(m_cbLanguage, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is checked because a cleared list reports -1, and itemText cannot name a
        // language for that.
        if (!m_filling && index >= 0)
            Q_EMIT LanguageChosen(m_cbLanguage->itemText(index));
    });
    connect(m_cbVisualStyles, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        // StyleName is written before the signal, so a receiver can already read the new style
        // from the parameters.
        m_params.StyleName = m_cbVisualStyles->itemText(index);
        Q_EMIT StyleChosen(m_params.StyleName);
    });
    connect(m_btnCreateShortcutOnDesktop, &QPushButton::clicked, this,
            &OptionsWindow::CreateShortcutRequested);
}

void OptionsWindow::ApplyTexts(const TAppStrings& strings)
{
    // Refilling the analysis list below changes its current index. The guard keeps that change
    // from writing a mode into the parameters.
    const FillingGuard filling(m_filling);
    const TOptionsModuleStrings& o = strings.Options;
    setWindowTitle(o.Caption);
    m_pnFileList->setTitle(o.pnFileList);
    m_lblFileListFontName->setText(o.lblFileListFontName);
    m_lblFileListFontSize->setText(o.lblFileListFontSize);
    m_lblFileListRowHeight->setText(o.lblFileListRowHeight);
    m_chFileListAllowRowMoving->setText(o.chFileListAllowRowMoving);
    m_chFileListAllowColumnMoving->setText(o.chFileListAllowColumnMoving);
    m_chFileListGridLines->setText(o.chFileListGridLines);
    m_chFileListFooter->setText(o.chFileListFooter);
    m_chFileListRowIndicator->setText(o.chFileListRowIndicator);
    m_chFileListIconClickOpen->setText(o.chFileListIconClickOpen);
    m_lblFileAnalysis->setText(o.lblFileAnalysis);
    m_chAcceptAllMediaFiles->setText(o.chAcceptAllMediaFiles);
    m_chSplitChapters->setText(o.chSplitChapters);
    m_chVerifyOutputs->setText(o.chVerifyOutputs);
    m_chVerifyOutputs->setToolTip(o.VerifyOutputs);
    // The row chosen before the refill survives a change of language; for example, Quick stays row
    // 1. It is -1 only before the list was ever filled, and then the row comes from the parameters
    // instead.
    const int analysis = m_cbFileListFileAnalysis->currentIndex();
    m_cbFileListFileAnalysis->clear();
    m_cbFileListFileAnalysis->addItems({o.FileAnalysis_Full, o.FileAnalysis_Quick, o.FileAnalysis_None});
    m_cbFileListFileAnalysis->setCurrentIndex(analysis >= 0 ? analysis
                                                            : AnalysisIndex(m_params.FileAnalysis));
    m_gbLanguage->setTitle(o.gbLanguage);
    m_lblVisualStyle->setText(o.lblVisualStyle);
    m_btnCreateShortcutOnDesktop->setText(o.btnCreateShortcutOnDesktop);
    // The button and the close action share the one Close text.
    m_btnOK->setText(strings.Main.Close);
    m_actClose->setText(strings.Main.Close);
    // The size is fitted after the texts, because the minimum size depends on how long the
    // translated texts are.
    FitSize();
}

void OptionsWindow::FitSize()
{
    // The user cannot resize the window; a translation that needs more room gets it.
    const QSize needed = layout()->totalMinimumSize();
    // Each side is the larger of the designed size and the layout's need. For example, a need of
    // 600×380 gives 600×393.
    setFixedSize(std::max(kDesignWidth, needed.width()), std::max(kDesignHeight, needed.height()));
}

void OptionsWindow::SetCloseShortcut(const QKeySequence& key)
{
    m_actClose->setShortcut(key);
}

void OptionsWindow::FillLanguages()
{
    const FillingGuard filling(m_filling);
    // Clearing makes the index change; the guard keeps that from emitting LanguageChosen.
    m_cbLanguage->clear();
    // Without a language folder the list keeps its one built-in entry.
    if (!QFileInfo(m_params.LangDir).isDir() || m_languages.Count() == 0) {
        m_cbLanguage->addItem(QStringLiteral("English"));
        return;
    }
    // The rows follow the order of Items() one to one. SelectLanguage relies on this when it turns
    // an item's address into a row.
    for (const TLangIniListItem& item : m_languages.Items())
        m_cbLanguage->addItem(item.LangName_Native);
}

void OptionsWindow::SelectLanguage()
{
    const FillingGuard filling(m_filling);
    // A null result, from an unknown or empty file name, selects row 0.
    const TLangIniListItem* current = m_languages.GetItemByShortFileName(m_params.LanguageIni);
    // The item's offset inside Items() is its row. For example, a pointer to the third item gives
    // row 2.
    const int index = current ? int(current - m_languages.Items().constData()) : 0;
    // The count check covers the single built-in entry. If the language folder is gone but the
    // list still has items, row 2 would not exist, so row 0, English, is shown.
    m_cbLanguage->setCurrentIndex(index < m_cbLanguage->count() ? index : 0);
}

QStringList OptionsWindow::StyleNames(const QString& stylesDir)
{
    // The platform's look is always offered, even when the folder is empty or does not exist.
    QStringList names{QString::fromLatin1(kPlatformStyle)};
    const QDir dir(stylesDir);
    // Only readable .qss files count. completeBaseName keeps any dots before the last one, so
    // "dark.blue.qss" is offered as "dark.blue".
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.qss")}, QDir::Files | QDir::Readable))
        if (file.completeBaseName().compare(QString::fromLatin1(kPlatformStyle), Qt::CaseInsensitive) != 0)
            names << file.completeBaseName();
    // The platform name is sorted in with the rest, without regard to case, so it is not always
    // first.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void OptionsWindow::FillStyles()
{
    const FillingGuard filling(m_filling);
    m_cbVisualStyles->clear();
    m_cbVisualStyles->addItems(StyleNames(m_params.StylesDir));
}

void OptionsWindow::SelectStyle()
{
    const FillingGuard filling(m_filling);
    // -1 stays if nothing matches, so the list shows no style rather than a wrong one. The loop
    // stops at the first match, ignoring case.
    int selected = -1;
    for (int i = 0; i < m_cbVisualStyles->count() && selected < 0; ++i)
        if (m_cbVisualStyles->itemText(i).compare(m_params.StyleName, Qt::CaseInsensitive) == 0)
            selected = i;
    m_cbVisualStyles->setCurrentIndex(selected);
}

void OptionsWindow::FillControls()
{
    const FillingGuard filling(m_filling);
    // The list's own layout is the source for its controls; the parameters are the source for the
    // rest.
    const FileListLayout look = LookOf(m_list);
    // A family this system lacks is shown as the one the list draws with.
    m_cbFileListFont->setCurrentFont(QFontDatabase::hasFamily(look.fontName) ? QFont(look.fontName)
                                                                             : m_list.font());
    m_edFileListFontSize->setValue(look.fontSize);
    m_edFileListRowHeight->setValue(look.rowHeight);
    m_chFileListAllowRowMoving->setChecked(look.allowRowMoving);
    m_chFileListAllowColumnMoving->setChecked(look.allowColumnMoving);
    m_chFileListGridLines->setChecked(look.gridLines);
    m_chFileListFooter->setChecked(look.gridFooter);
    m_chFileListRowIndicator->setChecked(look.rowIndicator);
    m_chFileListIconClickOpen->setChecked(m_params.OpenFileAfterIconClick);
    // A mode missing from the table shows as Full, because AnalysisIndex falls back to row 0.
    m_cbFileListFileAnalysis->setCurrentIndex(AnalysisIndex(m_params.FileAnalysis));
    m_chAcceptAllMediaFiles->setChecked(m_params.AcceptAllMediaFiles);
    m_chSplitChapters->setChecked(m_params.SplitChapters);
    m_chVerifyOutputs->setChecked(m_params.VerifyOutputs);
    // These nested calls keep the flag set through their own guards, so reselecting the language
    // and style emits nothing.
    SelectLanguage();
    SelectStyle();
}

void OptionsWindow::showEvent(QShowEvent* event)
{
    // The controls are refilled on every showing, because the list and the parameters may have
    // changed while the window was hidden. m_placed lives as long as the window and is handed to
    // the centring helper.
    FillControls();
    CentreOnOwnerOnce(*this, m_placed);
    QDialog::showEvent(event);
}

void OptionsWindow::changeEvent(QEvent* event)
{
    // The list may have changed elsewhere while the window was open behind another one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FillControls();
    // The base class still gets every event, including those that triggered a refill.
    QDialog::changeEvent(event);
}
