// The metadata panel.
#include "windows/MetadataPanel.h"

#include "job/OutputTags.h"
#include "lang/AppStrings.h"
#include "windows/ComboValues.h"
#include "windows/DialogFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Binds the button to the action through setDefaultAction, so it shows the action's icon and hint,
// follows its enabled state and triggers it on click.
QToolButton* ActionButton(QAction* action, const char* name, QWidget* parent)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setDefaultAction(action);
    // Picture buttons with the caption as hint: the captions are too long for the column.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

// Builds the controls inside the folding panel's body and connects each one so that every edit is
// written straight into the referenced TagSettings and followed by Changed; the lambdas hold that
// reference, so the values object must outlive the panel.
MetadataPanel::MetadataPanel(TagSettings& values, const Actions& actions, QWidget* parent)
    : CollapsiblePanel(parent), m_values(values)
{
    setObjectName(QStringLiteral("fpTag"));
    QWidget* b = body();
    m_lblTagSettings = Named(new QLabel(b), "lblTagSettings");
    m_cbTagSettings = Named(new QComboBox(b), "cbTagSettings");
    m_lblMP3TagsToWrite = Named(new QLabel(b), "lblMP3TagsToWrite");
    m_cbMP3TagsToWrite = Named(new QComboBox(b), "cbMP3TagsToWrite");
    m_lblAACTagsToWrite = Named(new QLabel(b), "lblAACTagsToWrite");
    m_cbAACTagsToWrite = Named(new QComboBox(b), "cbAACTagsToWrite");
    // Each text field comes from Edit, which binds it to one QString member of TagSettings, so
    // these six fields and the cover field all store their text the same way.
    m_edTagArtist = Edit("edTagArtist", &TagSettings::artist);
    m_edTagAlbum = Edit("edTagAlbum", &TagSettings::album);
    m_edTagTitle = Edit("edTagTitle", &TagSettings::title);
    m_edTagYear = Edit("edTagYear", &TagSettings::year);
    m_edTagTrackNo = Edit("edTagTrackNo", &TagSettings::trackNo);
    m_edTagTrackNo2 = Edit("edTagTrackNo2", &TagSettings::trackCount);
    // The year field is capped at the width of eight zero digits in its own font; both track
    // fields reuse that cap so the three short fields stay equally narrow.
    m_edTagYear->setMaximumWidth(m_edTagYear->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    m_edTagTrackNo->setMaximumWidth(m_edTagYear->maximumWidth());
    m_edTagTrackNo2->setMaximumWidth(m_edTagYear->maximumWidth());
    m_btnTagFileName = Named(new QToolButton(b), "btnTagFileName");
    m_chTagAutoNumbering = Named(new QCheckBox(b), "chTagAutoNumbering");
    m_cbTagGenres = Named(new QComboBox(b), "cbTagGenres");
    // Editable, so a genre outside the list can be typed; the typed text reaches genre through
    // currentTextChanged below.
    m_cbTagGenres->setEditable(true);
    m_cbTagGenres->addItems(GenreList());
    m_chTagAddEncoderInfo = Named(new QCheckBox(b), "chTagAddEncoderInfo");
    m_meTagComment = Named(new QPlainTextEdit(b), "meTagComment");
    // Without this the comment box would take Tab as text, and keyboard focus could not leave it.
    m_meTagComment->setTabChangesFocus(true);
    // Caps the box at three text lines plus 12 pixels; with a line spacing of 16, for example, the
    // height stops at 60.
    m_meTagComment->setMaximumHeight(m_meTagComment->fontMetrics().lineSpacing() * 3 + 12);
    m_edTagCover = Edit("edTagCover", &TagSettings::coverFile);
    m_edTagCover->setClearButtonEnabled(true);
    m_btnTagCover = Named(new QToolButton(b), "btnTagCover");
    m_btnTagCover->setText(QStringLiteral("..."));
    // The order of these eight labels is fixed: the layouts below pick them by index (0 artist to
    // 7 cover) and ApplyTexts fills them by index from a list in the same order.
    for (const char* name : {"lblTagArtist", "lblTagAlbum", "lblTagTitle", "lblTagYear", "lblTagTrackNo",
                             "lblTagGenre", "lblTagComment", "lblTagCover"})
        m_fieldLabels << Named(new QLabel(b), name);

    // Three columns side by side: the settings, the names, the numbers and the comment.
    auto* settings = new QGridLayout;
    settings->addWidget(m_lblTagSettings, 0, 0);
    settings->addWidget(m_cbTagSettings, 1, 0);
    settings->addWidget(m_lblMP3TagsToWrite, 2, 0);
    settings->addWidget(m_cbMP3TagsToWrite, 3, 0);
    settings->addWidget(m_lblAACTagsToWrite, 4, 0);
    settings->addWidget(m_cbAACTagsToWrite, 5, 0);
    auto* buttons = new QHBoxLayout;
    // Setting the icons on the shared actions makes them appear wherever those actions are shown;
    // the buttons below show icons only, so they need them.
    actions.copy->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    actions.paste->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    actions.clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    buttons->addWidget(ActionButton(actions.copy, "btnTagCopy", b));
    buttons->addWidget(ActionButton(actions.paste, "btnTagPaste", b));
    buttons->addWidget(ActionButton(actions.clear, "btnTagClear", b));
    buttons->addStretch();
    settings->addLayout(buttons, 6, 0);
    // The empty row 7 takes the leftover height, keeping the settings column packed at the top.
    settings->setRowStretch(7, 1);

    auto* names = new QGridLayout;
    auto* title = new QHBoxLayout;
    // The title field stretches while the placeholder button keeps its own width beside it.
    title->addWidget(m_edTagTitle, 1);
    title->addWidget(m_btnTagFileName);
    names->addWidget(m_fieldLabels[0], 0, 0);
    names->addWidget(m_edTagArtist, 0, 1);
    names->addWidget(m_fieldLabels[1], 1, 0);
    names->addWidget(m_edTagAlbum, 1, 1);
    names->addWidget(m_fieldLabels[2], 2, 0);
    names->addLayout(title, 2, 1);
    names->addWidget(m_fieldLabels[5], 3, 0);
    names->addWidget(m_cbTagGenres, 3, 1);
    auto* cover = new QHBoxLayout;
    cover->addWidget(m_edTagCover, 1);
    cover->addWidget(m_btnTagCover);
    names->addWidget(m_fieldLabels[7], 4, 0);
    names->addLayout(cover, 4, 1);
    // Spans both columns so the checkbox is not squeezed into the label column.
    names->addWidget(m_chTagAddEncoderInfo, 5, 0, 1, 2);
    // The field column takes all extra width and the empty row 6 all extra height.
    names->setColumnStretch(1, 1);
    names->setRowStretch(6, 1);

    auto* numbers = new QGridLayout;
    auto* track = new QHBoxLayout;
    track->addWidget(m_edTagTrackNo);
    track->addWidget(new QLabel(QStringLiteral("/"), b));
    track->addWidget(m_edTagTrackNo2);
    track->addStretch();
    numbers->addWidget(m_fieldLabels[3], 0, 0);
    numbers->addWidget(m_edTagYear, 0, 1);
    numbers->addWidget(m_fieldLabels[4], 1, 0);
    numbers->addLayout(track, 1, 1);
    numbers->addWidget(m_chTagAutoNumbering, 2, 0, 1, 2);
    // Aligned to the top so the label sits beside the first line of the multi-line comment.
    numbers->addWidget(m_fieldLabels[6], 3, 0, Qt::AlignTop);
    numbers->addWidget(m_meTagComment, 3, 1);
    numbers->setColumnStretch(1, 1);

    auto* row = new QHBoxLayout;
    // Extra width is shared among the three columns in the ratio 2:4:3.
    row->addLayout(settings, 2);
    row->addLayout(names, 4);
    row->addLayout(numbers, 3);
    bodyLayout()->addLayout(row);

    // Each combo handler reads the selected item's value through ComboValue, with the current
    // value passed along, and casts it back to the setting's enum type before storing it.
    connect(m_cbTagSettings, &QComboBox::currentIndexChanged, this, [this] {
        m_values.tagMode = TTagMode(ComboValue(m_cbTagSettings, m_values.tagMode));
        Q_EMIT Changed();
    });
    connect(m_cbMP3TagsToWrite, &QComboBox::currentIndexChanged, this, [this] {
        m_values.mp3TagsToWrite = TMP3TagsToWrite(ComboValue(m_cbMP3TagsToWrite, m_values.mp3TagsToWrite));
        Q_EMIT Changed();
    });
    connect(m_cbAACTagsToWrite, &QComboBox::currentIndexChanged, this, [this] {
        m_values.aacTagsToWrite = TAACTagsToWrite(ComboValue(m_cbAACTagsToWrite, m_values.aacTagsToWrite));
        Q_EMIT Changed();
    });
    connect(m_cbTagGenres, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_values.genre = t;
        Q_EMIT Changed();
    });
    connect(m_chTagAutoNumbering, &QCheckBox::toggled, this, [this](bool on) {
        m_values.autoNumbering = on;
        Q_EMIT Changed();
    });
    connect(m_chTagAddEncoderInfo, &QCheckBox::toggled, this, [this](bool on) {
        m_values.addEncoderInfo = on;
        Q_EMIT Changed();
    });
    // The editor separates lines with a bare newline while the stored comment uses CR LF; "a"
    // newline "b" is stored as "a\r\nb", and SetValues turns it back.
    connect(m_meTagComment, &QPlainTextEdit::textChanged, this, [this] {
        m_values.comment = m_meTagComment->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
        Q_EMIT Changed();
    });
    // setText fires textChanged, so the handler made in Edit stores the placeholder into title and
    // emits Changed.
    connect(m_btnTagFileName, &QToolButton::clicked, this,
            [this] { m_edTagTitle->setText(QString::fromLatin1(kFileNamePlaceholder)); });
    // The dialog starts in the current cover's folder, or with an empty start when no cover is
    // set; an empty result leaves the field as it was, otherwise setText stores the choice through
    // the edit's handler.
    connect(m_btnTagCover, &QToolButton::clicked, this, [this] {
        const QString start =
            m_values.coverFile.isEmpty() ? QString() : QFileInfo(m_values.coverFile).absolutePath();
        const QString file = m_askCover(this, m_coverCaption, start, m_coverFilter);
        if (!file.isEmpty())
            m_edTagCover->setText(file);
    });
}

// The pointer to member lets one lambda serve every text field: each edit writes its text into its
// own field of m_values and emits Changed.
QLineEdit* MetadataPanel::Edit(const char* name, QString TagSettings::*field)
{
    auto* edit = Named(new QLineEdit(body()), name);
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& t) {
        m_values.*field = t;
        Q_EMIT Changed();
    });
    return edit;
}

// Refills captions, hints and combo items from the texts; each SetComboValues call gets caption
// and value pairs plus the current setting, and the tag format names are fixed rather than taken
// from the texts.
void MetadataPanel::ApplyTexts(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    m_lblTagSettings->setText(m.lblTagSettings);
    SetComboValues(
        m_cbTagSettings,
        {{m.Tag_Copy, kTagCopyFromSource}, {m.Tag_Add, kTagAddCustom}, {m.Tag_None, kTagNoMetadata}},
        m_values.tagMode);
    m_lblMP3TagsToWrite->setText(m.MP3TagsToWrite);
    SetComboValues(m_cbMP3TagsToWrite,
                   {{QStringLiteral("ID3v1 & ID3v2"), mttwBoth},
                    {QStringLiteral("ID3v2"), mttwID3v2},
                    {QStringLiteral("ID3v1"), mttwID3v1}},
                   m_values.mp3TagsToWrite);
    m_lblAACTagsToWrite->setText(m.AACTagsToWrite);
    SetComboValues(m_cbAACTagsToWrite,
                   {{QStringLiteral("APEv2"), attwAPE},
                    {QStringLiteral("ID3v2"), attwID3},
                    {QStringLiteral("APEv2 & ID3v2"), atteBoth}},
                   m_values.aacTagsToWrite);
    // Must match the order in which the constructor created m_fieldLabels: caption i goes to label
    // i, so both lists change together.
    const QStringList labels{m.TagArtist,  m.TagAlbum, m.TagTitle,   m.TagYear,
                             m.TagTrackNo, m.TagGenre, m.TagComment, m.lblTagCover};
    for (int i = 0; i < labels.size(); ++i)
        m_fieldLabels[i]->setText(labels[i]);
    m_btnTagFileName->setText(m.btnTagFileName);
    m_btnTagFileName->setToolTip(m.btnTagFileNameHint);
    m_chTagAutoNumbering->setText(m.chTagAutoNumbering);
    m_chTagAddEncoderInfo->setText(m.chTagAddEncoderInfo);
    // The caption and filter are kept for the cover dialog, which is only opened later by the
    // button; the filter adds the jpg, jpeg and png patterns.
    m_coverCaption = m.TagCoverHint;
    m_coverFilter = DialogFilter(m.dlgCoverFilter + QStringLiteral(" (*.jpg *.jpeg *.png)"));
    m_edTagCover->setToolTip(m.TagCoverHint);
    m_btnTagCover->setToolTip(m.TagCoverHint);
}

// Signals are blocked while the controls are loaded, so the handlers neither write each value back
// into m_values nor emit Changed once per control; they are unblocked at the end.
void MetadataPanel::SetValues(const TagSettings& v)
{
    const QList<QObject*> all{
        m_cbTagSettings, m_cbMP3TagsToWrite,    m_cbAACTagsToWrite, m_edTagArtist,   m_edTagAlbum,
        m_edTagTitle,    m_edTagYear,           m_edTagTrackNo,     m_edTagTrackNo2, m_chTagAutoNumbering,
        m_cbTagGenres,   m_chTagAddEncoderInfo, m_meTagComment,     m_edTagCover};
    for (QObject* o : all)
        o->blockSignals(true);
    SelectComboValue(m_cbTagSettings, v.tagMode);
    SelectComboValue(m_cbMP3TagsToWrite, v.mp3TagsToWrite);
    SelectComboValue(m_cbAACTagsToWrite, v.aacTagsToWrite);
    m_edTagArtist->setText(v.artist);
    m_edTagAlbum->setText(v.album);
    m_edTagTitle->setText(v.title);
    m_edTagYear->setText(v.year);
    m_edTagTrackNo->setText(v.trackNo);
    m_edTagTrackNo2->setText(v.trackCount);
    m_chTagAutoNumbering->setChecked(v.autoNumbering);
    m_cbTagGenres->setCurrentText(v.genre);
    m_chTagAddEncoderInfo->setChecked(v.addEncoderInfo);
    m_edTagCover->setText(v.coverFile);
    // Converts on a copy, so v keeps its CR LF line ends while the editor gets bare newlines.
    m_meTagComment->setPlainText(QString(v.comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (QObject* o : all)
        o->blockSignals(false);
}

QString MetadataPanel::TagModeText() const
{
    // The visible caption of the selected mode, worded in the current texts, not the stored value.
    return m_cbTagSettings->currentText();
}
