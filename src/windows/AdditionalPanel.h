// The "Additional settings" panel: the time range to convert and the action after the conversion.
#pragma once

#include "job/EncoderSettings.h"
#include "widgets/CollapsiblePanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TAppStrings;

/// Edits the range and after-conversion fields of an EncoderSettings record owned by the caller.
class AdditionalPanel : public CollapsiblePanel
{
    Q_OBJECT

  public:
    explicit AdditionalPanel(EncoderSettings& values, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    void SetValues(const EncoderSettings& values);

  Q_SIGNALS:
    void Changed();

  private:
    struct PointControls
    {
        QCheckBox* check;
        QSpinBox* h;
        QSpinBox* m;
        QSpinBox* s;
        QSpinBox* ms;
    };
    PointControls MakePoint(const QString& prefix, TimeRangePoint EncoderSettings::*field);
    void ShowPoint(const PointControls& c, const TimeRangePoint& p);

    EncoderSettings& m_values;
    QGroupBox* m_gbTimeRange;
    PointControls m_start;
    PointControls m_end;
    QList<QLabel*> m_unitLabels; // hours, minutes, seconds, milliseconds
    QLabel* m_lblAfterConversion;
    QComboBox* m_cbAfterConversion;
};
