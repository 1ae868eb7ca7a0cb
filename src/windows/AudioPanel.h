// The "Audio" settings panel: output format, LAME mode, preset and bitrate, sampling, channels,
// volume, downmix, loudness and the audio track (by number or preferred language).
#pragma once

#include "job/EncoderSettings.h"
#include "lang/AppStrings.h"
#include "widgets/CollapsiblePanel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TAppStrings;
class VolumeBar;

/// Edits the audio fields of an EncoderSettings record owned by the caller.
class AudioPanel : public CollapsiblePanel
{
    Q_OBJECT

  public:
    explicit AudioPanel(EncoderSettings& values, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// Fills the controls; no change is reported while doing so.
    void SetValues(const EncoderSettings& values);
    /// The audio track list refilled for the selected file: Auto, then its audio streams; the
    /// chosen track stays when the file has it, else Auto.
    void SetTrackItems(const QStringList& items);
    /// Why the chosen loudness cannot apply to the chosen format (empty: it can): shown under the
    /// loudness rows and as the hint of its disabled controls.
    void ShowLoudnessNote(const QString& note);

  Q_SIGNALS:
    void Changed();
    /// The information button next to the bitrate.
    void BitratesInfoRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillLists(const TAppStrings& strings);
    /// The quality row follows the format: its caption, range and value, or hidden for the formats
    /// whose settings are the rows above.
    void UpdateQualityRow();
    /// The added format's own setting that the quality box edits (null: none).
    int* QualityField();
    /// Adds the loudness rows to the panel's grid from the given row on; returns the row after them.
    int AddLoudnessRows(QGridLayout* grid, int row);
    void ConnectLoudnessRows();
    void SetLoudnessValues(const EncoderSettings& values);
    void ApplyLoudnessHints();
    void FitLoudnessNote();

    EncoderSettings& m_values;
    QLabel* m_lblOutputFormat;
    QComboBox* m_cbOutputFormat;
    QLabel* m_lblBitrateMode;
    QComboBox* m_cbBitrateMode;
    QLabel* m_lblLamePreset;
    QComboBox* m_cbPresets;
    QLabel* m_lblAudioBitrate;
    QComboBox* m_cbAudioBitrate;
    QToolButton* m_btnBitratesInfo;
    QLabel* m_lblAudioSampling;
    QComboBox* m_cbAudioSampling;
    QLabel* m_lblAudioChannels;
    QComboBox* m_cbAudioChannels;
    QLabel* m_lblAudioVolume;
    VolumeBar* m_tbAudioVolume;
    QLabel* m_lblVolumeValue;
    QLabel* m_lblFormatQuality;
    QSpinBox* m_sbFormatQuality;
    QLabel* m_lblFormatNote;
    TMainModuleStrings m_texts; // the captions and notes of the format rows
    QLabel* m_lblLoudness;
    QComboBox* m_cbLoudness;
    QCheckBox* m_chAlbumGain;
    QLabel* m_lblLoudnessTarget;
    QComboBox* m_cbLoudnessTarget;
    QLabel* m_lblTruePeak;
    QDoubleSpinBox* m_sbTruePeak;
    QLabel* m_lblLoudnessNote;
    QString m_targetHint, m_albumHint, m_loudnessNote;
    QCheckBox* m_chItuDownmix;
    QGroupBox* m_gbAudioTrackNo;
    QComboBox* m_cbAudioTrackNo;
    QLabel* m_lblTrackLanguages;
    QLineEdit* m_edTrackLanguages;
    /// The language box chooses only while the track is Auto, and a stream copy keeps its channels.
    void UpdateTrackAndDownmix();
};
