// The "Audio" panel.
#include "windows/AudioPanel.h"

#include "job/AudioTrackChoice.h"
#include "job/AudioTrackList.h"
#include "job/EncoderValues.h"
#include "job/OutputFormats.h"
#include "lang/AppStrings.h"
#include "widgets/VolumeBar.h"
#include "windows/ComboValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Sets the object name and returns the same pointer with its own type, so it can wrap a new
// expression in an assignment.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Refills a list without emitting signals; an editable box keeps its typed text, and a fixed one
// keeps its index, or takes the first item when none was selected (a fixed box at index 3 stays at
// 3).
void SetItems(QComboBox* box, const QStringList& items)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    const int index = box->currentIndex();
    box->clear();
    box->addItems(items);
    if (box->isEditable())
        box->setCurrentText(text);
    else
        box->setCurrentIndex(index < 0 ? 0 : index);
}

// The Auto item shows the language's text; the record keeps whatever the box shows.
QStringList WithAuto(const QString& autoText, const QStringList& items)
{
    return QStringList{autoText} + items;
}

// The loudness targets offered in the list: podcasts and portable players, broadcast, streaming.
const QStringList kOfferedTargets{QStringLiteral("-16"), QStringLiteral("-23"), QStringLiteral("-14")};

// Rounds to one decimal for display: -16.04 becomes -160.4, rounds to -160, and gives "-16".
QString TargetText(double lufs)
{
    return QString::number(std::round(lufs * 10) / 10);
}

// The text is taken by value because replace changes it; "-23,5" becomes "-23.5", is parsed in the
// C locale, and is accepted only between kMinLoudnessTarget and kMaxLoudnessTarget.
std::optional<double> TypedTarget(QString text)
{
    bool ok = false;
    const double lufs = QLocale::c().toDouble(text.replace(QChar(','), QChar('.')).trimmed(), &ok);
    if (!ok || lufs < kMinLoudnessTarget || lufs > kMaxLoudnessTarget)
        return std::nullopt;
    return lufs;
}

// A typed target takes a point or a comma and one decimal, whatever the desktop's language; what
// cannot become a target gives way to the stored one when the box is left.
class TargetValidator : public QDoubleValidator
{
  public:
    // The base validator gets the target range and one decimal; the C locale makes the point the
    // only separator it accepts.
    TargetValidator(std::function<QString()> stored, QObject* parent)
        : QDoubleValidator(kMinLoudnessTarget, kMaxLoudnessTarget, 1, parent), m_stored(std::move(stored))
    {
        setNotation(StandardNotation);
        setLocale(QLocale::c());
    }
    State validate(QString& input, int& pos) const override
    {
        // The comma is turned into a point in the input itself, so the box shows the point before
        // the base check runs.
        input.replace(QChar(','), QChar('.'));
        return QDoubleValidator::validate(input, pos);
    }
    // Text that cannot be accepted is replaced by the stored target's text, as produced by the
    // callback.
    void fixup(QString& input) const override { input = m_stored(); }

  private:
    std::function<QString()> m_stored;
};

} // namespace

// Builds the widgets, lays them out as label and value rows, and connects each control to one
// field of the caller-owned record, emitting Changed after each write.
AudioPanel::AudioPanel(EncoderSettings& values, QWidget* parent) : CollapsiblePanel(parent), m_values(values)
{
    setObjectName(QStringLiteral("fpAudio"));
    QWidget* b = body();
    m_lblOutputFormat = Named(new QLabel(b), "lblOutputFormat");
    m_cbOutputFormat = Named(new QComboBox(b), "cbOutputFormat");
    m_lblBitrateMode = Named(new QLabel(b), "lblBitrateMode");
    m_cbBitrateMode = Named(new QComboBox(b), "cbBitrateMode");
    m_lblLamePreset = Named(new QLabel(b), "lblLamePreset");
    m_cbPresets = Named(new QComboBox(b), "cbPresets");
    m_lblAudioBitrate = Named(new QLabel(b), "lblAudioBitrate");
    m_cbAudioBitrate = Named(new QComboBox(b), "cbAudioBitrate");
    // The bitrate and sampling boxes are editable, so the record keeps whatever text they show,
    // typed or chosen.
    m_cbAudioBitrate->setEditable(true);
    m_btnBitratesInfo = Named(new QToolButton(b), "btnBitratesInfo");
    m_btnBitratesInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_lblAudioSampling = Named(new QLabel(b), "lblAudioSampling");
    m_cbAudioSampling = Named(new QComboBox(b), "cbAudioSampling");
    m_cbAudioSampling->setEditable(true);
    m_lblAudioChannels = Named(new QLabel(b), "lblAudioChannels");
    m_cbAudioChannels = Named(new QComboBox(b), "cbAudioChannels");
    m_lblAudioVolume = Named(new QLabel(b), "lblAudioVolume");
    m_tbAudioVolume = Named(new VolumeBar(b), "tbAudioVolume");
    m_lblVolumeValue = Named(new QLabel(b), "lblAudioVolumeValue");
    // Reserving the width of the widest volume text keeps the slider from shifting as the number
    // changes.
    m_lblVolumeValue->setMinimumWidth(
        m_lblVolumeValue->fontMetrics().horizontalAdvance(QStringLiteral("3.00x ")));
    m_lblFormatQuality = Named(new QLabel(b), "lblFormatQuality");
    m_sbFormatQuality = Named(new QSpinBox(b), "sbFormatQuality");
    m_lblFormatNote = Named(new QLabel(b), "lblFormatNote");
    m_gbAudioTrackNo = Named(new QGroupBox(b), "gbAudioTrackNo");
    m_cbAudioTrackNo = Named(new QComboBox(m_gbAudioTrackNo), "cbAudioTrackNo");
    m_lblTrackLanguages = Named(new QLabel(m_gbAudioTrackNo), "lblTrackLanguages");
    m_edTrackLanguages = Named(new QLineEdit(m_gbAudioTrackNo), "edTrackLanguages");
    m_edTrackLanguages->setPlaceholderText(QStringLiteral("pol,eng"));
    m_lblTrackLanguages->setBuddy(m_edTrackLanguages);
    m_chItuDownmix = Named(new QCheckBox(b), "chItuDownmix");
    auto* trackLayout = new QVBoxLayout(m_gbAudioTrackNo);
    trackLayout->addWidget(m_cbAudioTrackNo);
    auto* languages = new QHBoxLayout;
    languages->addWidget(m_lblTrackLanguages);
    languages->addWidget(m_edTrackLanguages, 1);
    trackLayout->addLayout(languages);

    auto* bitrate = new QHBoxLayout;
    bitrate->addWidget(m_cbAudioBitrate, 1);
    bitrate->addWidget(m_btnBitratesInfo);
    auto* quality = new QHBoxLayout;
    quality->addWidget(m_sbFormatQuality);
    quality->addWidget(m_lblFormatNote, 1);
    auto* volume = new QHBoxLayout;
    volume->addWidget(m_tbAudioVolume, 1);
    volume->addWidget(m_lblVolumeValue);
    auto* grid = new QGridLayout;
    // r counts grid rows; AddLoudnessRows continues from it and returns the next free row.
    int r = 0;
    grid->addWidget(m_lblOutputFormat, r, 0);
    grid->addWidget(m_cbOutputFormat, r++, 1);
    grid->addWidget(m_lblFormatQuality, r, 0);
    grid->addLayout(quality, r++, 1);
    grid->addWidget(m_lblBitrateMode, r, 0);
    grid->addWidget(m_cbBitrateMode, r++, 1);
    grid->addWidget(m_lblLamePreset, r, 0);
    grid->addWidget(m_cbPresets, r++, 1);
    grid->addWidget(m_lblAudioBitrate, r, 0);
    grid->addLayout(bitrate, r++, 1);
    grid->addWidget(m_lblAudioSampling, r, 0);
    grid->addWidget(m_cbAudioSampling, r++, 1);
    grid->addWidget(m_lblAudioChannels, r, 0);
    grid->addWidget(m_cbAudioChannels, r++, 1);
    // The downmix check box sits only in the value column, under the channels row.
    grid->addWidget(m_chItuDownmix, r++, 1);
    grid->addWidget(m_lblAudioVolume, r, 0);
    grid->addLayout(volume, r++, 1);
    r = AddLoudnessRows(grid, r);
    grid->addWidget(m_gbAudioTrackNo, r++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    bodyLayout()->addLayout(grid);

    // A new format changes which quality field and note apply and whether downmixing is possible,
    // so both are refreshed before Changed.
    connect(m_cbOutputFormat, &QComboBox::currentIndexChanged, this, [this] {
        m_values.outputFormat = TOutputFormat(ComboValue(m_cbOutputFormat, m_values.outputFormat));
        UpdateQualityRow();
        UpdateTrackAndDownmix();
        Q_EMIT Changed();
    });
    connect(m_sbFormatQuality, &QSpinBox::valueChanged, this, [this](int v) {
        // QualityField is null for a format without a quality setting; then nothing is written and
        // nothing is emitted.
        if (int* field = QualityField()) {
            *field = v;
            Q_EMIT Changed();
        }
    });
    connect(m_cbBitrateMode, &QComboBox::currentIndexChanged, this, [this] {
        m_values.bitrateMode = TMP3BitrateMode(ComboValue(m_cbBitrateMode, m_values.bitrateMode));
        Q_EMIT Changed();
    });
    connect(m_cbPresets, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The LAME preset is stored as the list index.
        m_values.lamePreset = i;
        Q_EMIT Changed();
    });
    connect(m_cbAudioBitrate, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_values.audioBitrate = t;
        Q_EMIT Changed();
    });
    connect(m_cbAudioSampling, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_values.audioSampling = t;
        Q_EMIT Changed();
    });
    connect(m_cbAudioChannels, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_values.audioChannels = t;
        Q_EMIT Changed();
    });
    connect(m_tbAudioVolume, &QAbstractSlider::valueChanged, this, [this](int v) {
        m_values.volume = v;
        m_lblVolumeValue->setText(VolumeToStr(v) + QChar('x'));
        Q_EMIT Changed();
    });
    connect(m_cbAudioTrackNo, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Clearing the list reports index -1; it is stored as 0, the automatic choice.
        m_values.audioTrackNo = std::max(i, 0);
        UpdateTrackAndDownmix();
        Q_EMIT Changed();
    });
    connect(m_chItuDownmix, &QCheckBox::toggled, this, [this](bool on) {
        // The check box switches between the two downmix constants.
        m_values.downmix = on ? kDownmixItu : kDownmixDefault;
        Q_EMIT Changed();
    });
    // A list with an unknown code is not taken: the box turns red and the last good list stays.
    connect(m_edTrackLanguages, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An unchanged valid list emits nothing.
        const std::optional<QStringList> list = TrackLanguageList(text);
        m_edTrackLanguages->setStyleSheet(list ? QString() : QStringLiteral("color: red"));
        if (!list || *list == m_values.trackLanguages)
            return;
        m_values.trackLanguages = *list;
        Q_EMIT Changed();
    });
    // The info button only forwards a signal; the owner decides what to show.
    connect(m_btnBitratesInfo, &QToolButton::clicked, this, &AudioPanel::BitratesInfoRequested);
    ConnectLoudnessRows();
}

// Creates the loudness widgets, adds their four rows starting at r, and returns the next free row.
int AudioPanel::AddLoudnessRows(QGridLayout* grid, int r)
{
    QWidget* b = body();
    m_lblLoudness = Named(new QLabel(b), "lblLoudness");
    m_cbLoudness = Named(new QComboBox(b), "cbLoudness");
    m_chAlbumGain = Named(new QCheckBox(b), "chAlbumGain");
    m_lblLoudnessTarget = Named(new QLabel(b), "lblLoudnessTarget");
    m_cbLoudnessTarget = Named(new QComboBox(b), "cbLoudnessTarget");
    m_cbLoudnessTarget->setEditable(true);
    // NoInsert keeps a typed target from being added to the offered list.
    m_cbLoudnessTarget->setInsertPolicy(QComboBox::NoInsert);
    m_cbLoudnessTarget->addItems(kOfferedTargets);
    m_cbLoudnessTarget->setMinimumContentsLength(5);
    m_cbLoudnessTarget->setValidator(
        new TargetValidator([this] { return TargetText(m_values.loudnessTarget); }, m_cbLoudnessTarget));
    m_lblTruePeak = Named(new QLabel(b), "lblTruePeak");
    // Some languages name the ceiling at length: it takes two lines rather than widening the labels'
    // column for every row.
    m_lblTruePeak->setWordWrap(true);
    m_sbTruePeak = Named(new QDoubleSpinBox(b), "sbTruePeak");
    // The same decimal point as the target box and the command line.
    m_sbTruePeak->setLocale(QLocale::c());
    m_sbTruePeak->setRange(kMinTruePeak, kMaxTruePeak);
    m_sbTruePeak->setDecimals(1);
    m_sbTruePeak->setSingleStep(0.1);
    m_lblLoudnessNote = Named(new QLabel(b), "lblLoudnessNote");
    m_lblLoudnessNote->setWordWrap(true);
    // The note stays hidden until ShowLoudnessNote gives it text; the event filter lets its height
    // follow its width.
    m_lblLoudnessNote->hide();
    m_lblLoudnessNote->installEventFilter(this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_cbLoudness, 1);
    choice->addWidget(m_chAlbumGain);
    auto* target = new QHBoxLayout;
    target->addWidget(m_cbLoudnessTarget);
    target->addStretch(1);
    auto* peak = new QHBoxLayout;
    peak->addWidget(m_sbTruePeak);
    peak->addStretch(1);
    grid->addWidget(m_lblLoudness, r, 0);
    grid->addLayout(choice, r++, 1);
    grid->addWidget(m_lblLoudnessTarget, r, 0);
    grid->addLayout(target, r++, 1);
    grid->addWidget(m_lblTruePeak, r, 0);
    grid->addLayout(peak, r++, 1);
    // The note sits under the target and peak rows, in the value column only.
    grid->addWidget(m_lblLoudnessNote, r++, 1);
    return r;
}

void AudioPanel::ConnectLoudnessRows()
{
    connect(m_cbLoudness, &QComboBox::currentIndexChanged, this, [this] {
        m_values.loudness = TLoudnessMode(ComboValue(m_cbLoudness, m_values.loudness));
        Q_EMIT Changed();
    });
    connect(m_chAlbumGain, &QCheckBox::toggled, this, [this](bool on) {
        m_values.albumGain = on;
        Q_EMIT Changed();
    });
    // Text that is not (yet) a target in range keeps the stored one.
    connect(m_cbLoudnessTarget, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const std::optional<double> lufs = TypedTarget(t);
        // Equal values emit nothing, so retyping the same target changes nothing.
        if (!lufs || *lufs == m_values.loudnessTarget)
            return;
        m_values.loudnessTarget = *lufs;
        Q_EMIT Changed();
    });
    connect(m_sbTruePeak, &QDoubleSpinBox::valueChanged, this, [this](double dbtp) {
        m_values.truePeak = dbtp;
        Q_EMIT Changed();
    });
}

// Refills every list with the language's texts while keeping the current choices.
void AudioPanel::FillLists(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    const QStringList formats = FormatLabels(m);
    QList<std::pair<QString, int>> formatItems;
    for (int i = 0; i < formats.size(); ++i)
        formatItems.append({formats[i], i}); // the items are in value order
    SetComboValues(m_cbOutputFormat, formatItems, m_values.outputFormat);
    SetComboValues(m_cbBitrateMode,
                   {{QStringLiteral("CBR"), bmCbr},
                    {QStringLiteral("ABR"), bmAbr},
                    {QStringLiteral("VBR - LAME preset"), bmPreset}},
                   m_values.bitrateMode);
    SetItems(m_cbPresets, LamePresetItems());
    SetItems(m_cbAudioBitrate, WithAuto(m.Auto, AudioBitrateItems()));
    SetItems(m_cbAudioSampling, WithAuto(m.Auto, AudioSamplingItems()));
    SetItems(m_cbAudioChannels, WithAuto(m.Auto, AudioChannelsItems()));
    SetComboValues(m_cbLoudness,
                   {{m.LoudnessOff, kLoudnessOff},
                    {m.LoudnessNormalize, kLoudnessNormalize},
                    {m.LoudnessReplayGain, kLoudnessReplayGain}},
                   m_values.loudness);
    // The selected file's tracks stay listed (and chosen); only the automatic choice is a text.
    const QSignalBlocker block(m_cbAudioTrackNo);
    const QString automatic = m.Auto + QStringLiteral(" ") + m.FirstAudioTrack;
    // Only the first, automatic item is relabelled, so the listed tracks and the choice stay;
    // signals stay blocked meanwhile.
    if (m_cbAudioTrackNo->count() == 0)
        m_cbAudioTrackNo->addItem(automatic);
    else
        m_cbAudioTrackNo->setItemText(0, automatic);
}

void AudioPanel::SetTrackItems(const QStringList& items)
{
    const QSignalBlocker block(m_cbAudioTrackNo);
    const int previous = m_cbAudioTrackNo->currentIndex();
    m_cbAudioTrackNo->clear();
    m_cbAudioTrackNo->addItems(items);
    // The previous index and the new count pass through RestoredAudioTrackIndex; the record
    // changes and Changed is emitted only when the resulting index differs from the stored one.
    const int index = RestoredAudioTrackIndex(previous, m_cbAudioTrackNo->count());
    m_cbAudioTrackNo->setCurrentIndex(index);
    if (m_values.audioTrackNo != index) {
        m_values.audioTrackNo = index;
        Q_EMIT Changed();
    }
}

void AudioPanel::ApplyTexts(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    setTitle(m.cpAudio);
    m_lblOutputFormat->setText(m.lblOutputFormat);
    m_lblBitrateMode->setText(m.lblBitrateMode);
    m_lblLamePreset->setText(m.lblLamePreset);
    m_lblAudioBitrate->setText(m.lblAudioBitrate);
    m_lblAudioSampling->setText(m.lblAudioSampling);
    m_lblAudioChannels->setText(m.lblAudioChannels);
    m_lblAudioVolume->setText(m.lblAudioVolume);
    m_gbAudioTrackNo->setTitle(m.gbAudioTrackNo);
    m_lblTrackLanguages->setText(m.lblTrackLanguages);
    m_edTrackLanguages->setToolTip(m.TrackLanguagesHint);
    m_chItuDownmix->setText(m.chItuDownmix);
    m_chItuDownmix->setToolTip(m.ItuDownmixHint);
    // m_texts is kept because UpdateQualityRow reads captions and notes from it through pointers
    // to members; it must be set before FillLists and UpdateQualityRow run.
    m_texts = m;
    m_lblLoudness->setText(m.lblLoudness);
    m_cbLoudness->setToolTip(m.LoudnessHint);
    m_chAlbumGain->setText(m.chAlbumGain);
    m_lblLoudnessTarget->setText(m.lblLoudnessTarget);
    m_lblTruePeak->setText(m.lblTruePeak);
    // The hints are stored so ApplyLoudnessHints can switch between them and a blocking note.
    m_targetHint = m.LoudnessTargetHint;
    m_albumHint = m.AlbumGainHint;
    FillLists(strings);
    UpdateQualityRow();
    ApplyLoudnessHints();
}

void AudioPanel::ShowLoudnessNote(const QString& note)
{
    // An empty note hides the label and restores the ordinary hints; a non-empty one is shown,
    // sized and used as every loudness tooltip.
    m_loudnessNote = note;
    m_lblLoudnessNote->setText(note);
    m_lblLoudnessNote->setVisible(!note.isEmpty());
    FitLoudnessNote();
    ApplyLoudnessHints();
}

bool AudioPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A resize changes the width the note wraps at, so its line count and needed height are
    // measured again.
    if (watched == m_lblLoudnessNote && event->type() == QEvent::Resize)
        FitLoudnessNote();
    return CollapsiblePanel::eventFilter(watched, event);
}

// The panel takes no more height than its size hint, which counts a wrapped note as one line: the
// note asks for the height of the lines it wraps into at the width it got. (The label's own height
// for a width counts a line too many, so its font measures the lines.)
void AudioPanel::FitLoudnessNote()
{
    const QLabel* note = m_lblLoudnessNote;
    const int height =
        note->fontMetrics()
            .boundingRect(QRect(0, 0, std::max(note->contentsRect().width(), 1), QWIDGETSIZE_MAX),
                          Qt::TextWordWrap, note->text())
            .height();
    // Setting the height only when it changes keeps a resize that leaves the height the same from
    // setting it again.
    if (height != note->minimumHeight())
        m_lblLoudnessNote->setMinimumHeight(height);
}

// With a note the loudness settings are off for the reason it gives; hovering one of them says so.
void AudioPanel::ApplyLoudnessHints()
{
    const bool blocked = !m_loudnessNote.isEmpty();
    m_cbLoudnessTarget->setToolTip(blocked ? m_loudnessNote : m_targetHint);
    // The target's label carries the same tooltip as its box.
    m_lblLoudnessTarget->setToolTip(m_cbLoudnessTarget->toolTip());
    m_sbTruePeak->setToolTip(blocked ? m_loudnessNote : QString());
    m_chAlbumGain->setToolTip(blocked ? m_loudnessNote : m_albumHint);
}

int* AudioPanel::QualityField()
{
    const FormatQuality* quality = FormatRow(m_values.outputFormat).quality;
    // The format's quality entry names a field of the record; null means the format has none.
    return quality ? &(m_values.*quality->field) : nullptr;
}

void AudioPanel::UpdateTrackAndDownmix()
{
    // Index 0 is the automatic choice (and -1 means an empty list); the language list applies only
    // then.
    const bool automatic = m_cbAudioTrackNo->currentIndex() <= 0;
    m_lblTrackLanguages->setEnabled(automatic);
    m_edTrackLanguages->setEnabled(automatic);
    // Downmixing is disabled for formats that copy the stream.
    m_chItuDownmix->setEnabled(!CopiesStream(FormatRow(m_values.outputFormat)));
}

void AudioPanel::UpdateQualityRow()
{
    const OutputFormatRow& format = FormatRow(m_values.outputFormat);
    const FormatQuality* quality = format.quality;
    // A format with nothing to choose (ALAC, AIFF) still shows its note.
    const bool shown = quality || format.note;
    m_lblFormatQuality->setVisible(shown);
    // The spin box appears only when there is a quality to choose, while the label and note also
    // show for a format that has only a note.
    m_sbFormatQuality->setVisible(quality != nullptr);
    m_lblFormatNote->setVisible(shown);
    if (!shown)
        return;
    m_lblFormatQuality->setText(quality ? m_texts.*quality->caption : QString());
    m_lblFormatNote->setText(format.note ? m_texts.*format.note : QString());
    if (!quality)
        return;
    // The blocker keeps the range and value changes from reaching the handler that writes the
    // record; the range is set first so the stored value fits it.
    const QSignalBlocker block(m_sbFormatQuality);
    m_sbFormatQuality->setRange(quality->minimum, quality->maximum);
    m_sbFormatQuality->setValue(m_values.*quality->field);
}

void AudioPanel::SetValues(const EncoderSettings& v)
{
    // These controls are blocked together; the downmix box is blocked separately below.
    const QList<QObject*> all{m_cbOutputFormat,  m_cbBitrateMode,   m_cbPresets,     m_cbAudioBitrate,
                              m_cbAudioSampling, m_cbAudioChannels, m_tbAudioVolume, m_cbAudioTrackNo};
    for (QObject* o : all)
        o->blockSignals(true);
    SelectComboValue(m_cbOutputFormat, v.outputFormat);
    SelectComboValue(m_cbBitrateMode, v.bitrateMode);
    m_cbPresets->setCurrentIndex(v.lamePreset);
    m_cbAudioBitrate->setCurrentText(v.audioBitrate);
    m_cbAudioSampling->setCurrentText(v.audioSampling);
    const int channels = m_cbAudioChannels->findText(v.audioChannels);
    // Channels text not in the list selects the first item, the automatic one.
    m_cbAudioChannels->setCurrentIndex(channels < 0 ? 0 : channels);
    m_tbAudioVolume->setValue(v.volume);
    m_lblVolumeValue->setText(VolumeToStr(v.volume) + QChar('x'));
    // A stored track beyond the current list selects the automatic item.
    m_cbAudioTrackNo->setCurrentIndex(v.audioTrackNo < m_cbAudioTrackNo->count() ? v.audioTrackNo : 0);
    for (QObject* o : all)
        o->blockSignals(false);
    {
        const QSignalBlocker downmix(m_chItuDownmix);
        m_chItuDownmix->setChecked(v.downmix == kDownmixItu);
    }
    // setText does not emit textEdited, so no blocking is needed; the red colour of a rejected
    // list is cleared.
    m_edTrackLanguages->setText(v.trackLanguages.join(QChar(',')));
    m_edTrackLanguages->setStyleSheet(QString());
    // Visibility and enabled states are refreshed here because the handlers that would do so were
    // blocked.
    UpdateQualityRow();
    UpdateTrackAndDownmix();
    SetLoudnessValues(v);
}

void AudioPanel::SetLoudnessValues(const EncoderSettings& v)
{
    // All four loudness controls are blocked, so loading stored values writes nothing back; the
    // target is shown through TargetText.
    const QSignalBlocker choice(m_cbLoudness);
    const QSignalBlocker album(m_chAlbumGain);
    const QSignalBlocker target(m_cbLoudnessTarget);
    const QSignalBlocker peak(m_sbTruePeak);
    SelectComboValue(m_cbLoudness, v.loudness);
    m_chAlbumGain->setChecked(v.albumGain);
    m_cbLoudnessTarget->setCurrentText(TargetText(v.loudnessTarget));
    m_sbTruePeak->setValue(v.truePeak);
}
