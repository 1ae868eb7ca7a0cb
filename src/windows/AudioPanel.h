// The "Audio" settings panel: output format, LAME mode, preset and bitrate, sampling, channels,
// volume and the audio track.
#pragma once

#include "job/EncoderSettings.h"
#include "widgets/CollapsiblePanel.h"

class QComboBox;
class QGroupBox;
class QLabel;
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

  Q_SIGNALS:
    void Changed();
    /// The information button next to the bitrate.
    void BitratesInfoRequested();

  private:
    void FillLists(const TAppStrings& strings);
    /// The quality row follows the format: its caption, range and value, or hidden for the formats
    /// whose settings are the rows above.
    void UpdateQualityRow();
    /// The added format's own setting that the quality box edits (null: none).
    int* QualityField();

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
    QString m_bitrateCaption, m_flacCaption, m_vorbisCaption, m_opusNote, m_losslessNote;
    QGroupBox* m_gbAudioTrackNo;
    QComboBox* m_cbAudioTrackNo;
};
