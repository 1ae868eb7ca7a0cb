// The "Output" panel.
#include "windows/OutputPanel.h"

#include "lang/AppStrings.h"
#include "windows/ComboValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button takes its text, icon, tooltip and enabled state from the shared action, and clicking
// it triggers that action. The action's owner therefore decides what the button does.
QToolButton* ActionButton(QAction* action, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The panel keeps references to the caller's records, so values and keepDates must outlive it.
// Each control writes its field straight into them and then emits Changed. SetValues silences this
// path while it loads values.
OutputPanel::OutputPanel(OutputSettings& values, bool& keepDates, const Actions& actions, QWidget* parent)
    : CollapsiblePanel(parent), m_values(values), m_keepDates(keepDates)
{
    setObjectName(QStringLiteral("fpOutput"));
    m_lblOutputDir = new QLabel(body());
    m_lblOutputDir->setObjectName(QStringLiteral("lblOutputDir"));
    m_cbOutDirMode = new QComboBox(body());
    m_cbOutDirMode->setObjectName(QStringLiteral("cbOutDirMode"));
    m_cbOutDir = new QComboBox(body());
    m_cbOutDir->setObjectName(QStringLiteral("cbOutDir"));
    m_cbOutDir->setEditable(true);
    // NoInsert keeps typed folders out of the drop-down. Its rows come only from SetFolderList.
    m_cbOutDir->setInsertPolicy(QComboBox::NoInsert);
    // The box's width follows a minimum of 10 characters plus the icon, not the longest path, so a
    // long folder name does not widen the panel.
    m_cbOutDir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbOutDir->setMinimumContentsLength(10);
    m_btnBrowse = ActionButton(actions.browse, "btnBrowseOutDir", body());
    m_btnExplore = ActionButton(actions.explore, "btnExploreOutDir", body());
    m_btnEditList = ActionButton(actions.editList, "btnEditOutputDirList", body());
    m_lblIfOutputExists = new QLabel(body());
    m_lblIfOutputExists->setObjectName(QStringLiteral("lblIfOutputExists"));
    m_cbOutputExists = new QComboBox(body());
    m_cbOutputExists->setObjectName(QStringLiteral("cbOutputExists"));
    m_chKeepDates = new QCheckBox(body());
    m_chKeepDates->setObjectName(QStringLiteral("chKeepDates"));
    m_chKeepFolderTree = new QCheckBox(body());
    m_chKeepFolderTree->setObjectName(QStringLiteral("chKeepFolderTree"));
    m_lblNamePattern = new QLabel(body());
    m_lblNamePattern->setObjectName(QStringLiteral("lblNamePattern"));
    m_edNamePattern = new QLineEdit(body());
    m_edNamePattern->setObjectName(QStringLiteral("edNamePattern"));
    // The placeholder only shows an example pattern. An empty field still stores an empty
    // namePattern.
    m_edNamePattern->setPlaceholderText(QStringLiteral("%albumartist%/%album%/%track% %title%"));
    m_edNamePattern->setClearButtonEnabled(true);
    m_lblNamePattern->setBuddy(m_edNamePattern);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnBrowse);
    buttons->addWidget(m_btnExplore);
    buttons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(m_lblOutputDir, 0, 0, 1, 2);
    grid->addWidget(m_cbOutDirMode, 1, 0, 1, 2);
    grid->addWidget(m_cbOutDir, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->addWidget(m_btnEditList, 4, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_chKeepFolderTree, 5, 0, 1, 2);
    grid->addWidget(m_lblNamePattern, 6, 0, 1, 2);
    grid->addWidget(m_edNamePattern, 7, 0, 1, 2);
    grid->addWidget(m_lblIfOutputExists, 8, 0);
    grid->addWidget(m_cbOutputExists, 8, 1);
    grid->addWidget(m_chKeepDates, 9, 0, 1, 2);
    // Only column 1 stretches, so the option combo in row 8 takes the extra width and its label
    // keeps its natural size.
    grid->setColumnStretch(1, 1);
    bodyLayout()->addLayout(grid);

    connect(m_cbOutDirMode, &QComboBox::currentIndexChanged, this, [this] {
        m_values.outDirMode = ComboValue(m_cbOutDirMode, m_values.outDirMode);
        Q_EMIT Changed();
    });
    // currentTextChanged fires for each typed character and for picking a row. outDir therefore
    // follows the edit text at once, even when that text names a folder not in the list.
    connect(m_cbOutDir, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_values.outDir = text;
        Q_EMIT Changed();
    });
    connect(m_cbOutputExists, &QComboBox::currentIndexChanged, this, [this] {
        m_values.outputExists = TOverwriteParams(ComboValue(m_cbOutputExists, m_values.outputExists));
        Q_EMIT Changed();
    });
    connect(m_chKeepDates, &QCheckBox::toggled, this, [this](bool on) {
        m_keepDates = on;
        Q_EMIT Changed();
    });
    connect(m_chKeepFolderTree, &QCheckBox::toggled, this, [this](bool on) {
        m_values.keepFolderTree = on;
        Q_EMIT Changed();
    });
    connect(m_edNamePattern, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_values.namePattern = text;
        Q_EMIT Changed();
    });
}

// The combos are rebuilt with translated texts, and the values currently stored are passed along
// with the rows.
void OutputPanel::ApplyTexts(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    setTitle(m.cpOutput);
    m_lblOutputDir->setText(m.OutputDir);
    SetComboValues(m_cbOutDirMode,
                   {{m.OutDirMode_TheSame, kOutDirSameAsInput},
                    {m.OutDirMode_Desktop, kOutDirDesktop},
                    {m.OutDirMode_MyMusic, kOutDirMusic},
                    {m.OutDirMode_MyDocuments, kOutDirDocuments},
                    {m.OutDirMode_Custom, kOutDirCustom}},
                   m_values.outDirMode);
    SetComboValues(m_cbOutputExists,
                   {{m.cbOutputExists_Rename, opRename},
                    {m.cbOutputExists_Overwrite, opOverwrite},
                    {m.cbOutputExists_Skip, opSkip}},
                   m_values.outputExists);
    m_lblIfOutputExists->setText(m.lblIfOutputExists);
    m_chKeepDates->setText(m.chKeepDates);
    m_chKeepDates->setToolTip(m.KeepDates);
    m_chKeepFolderTree->setText(m.chKeepFolderTree);
    m_chKeepFolderTree->setToolTip(m.KeepFolderTree);
    m_lblNamePattern->setText(m.lblNamePattern);
    m_edNamePattern->setToolTip(m.NamePattern);
}

void OutputPanel::SetValues(const OutputSettings& values, bool keepDates)
{
    // The six blockers stop the loaded values from being written back or emitting Changed. They
    // lift in reverse order when the method returns.
    const QSignalBlocker b1(m_cbOutDirMode);
    const QSignalBlocker b2(m_cbOutDir);
    const QSignalBlocker b3(m_cbOutputExists);
    const QSignalBlocker b4(m_chKeepDates);
    const QSignalBlocker b5(m_chKeepFolderTree);
    const QSignalBlocker b6(m_edNamePattern);
    SelectComboValue(m_cbOutDirMode, values.outDirMode);
    m_cbOutDir->setCurrentText(values.outDir);
    SelectComboValue(m_cbOutputExists, values.outputExists);
    m_chKeepDates->setChecked(keepDates);
    m_chKeepFolderTree->setChecked(values.keepFolderTree);
    m_edNamePattern->setText(values.namePattern);
}

// The blocker keeps clear() and addItems from reporting an empty or different text, which would
// overwrite outDir. The typed text is read first and put back afterwards, so a folder missing from
// the new list stays shown and stored.
void OutputPanel::SetFolderList(const QStringList& folders)
{
    const QSignalBlocker block(m_cbOutDir);
    const QString text = m_cbOutDir->currentText();
    m_cbOutDir->clear();
    m_cbOutDir->addItems(folders);
    m_cbOutDir->setCurrentText(text);
}
