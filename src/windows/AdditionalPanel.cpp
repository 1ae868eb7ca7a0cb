// The "Additional settings" panel.
#include "windows/AdditionalPanel.h"

#include "lang/AppStrings.h"
#include "windows/ComboValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Every time field starts at 0; MakePoint sets the upper limits to 10 for hours, 60 for minutes
// and seconds, and 999 for milliseconds.
QSpinBox* Spin(QWidget* parent, const QString& name, int max)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, max);
    return spin;
}

} // namespace

// The panel edits the caller's record in place through a reference, so that record must outlive
// the panel; each edit writes one field and emits Changed.
AdditionalPanel::AdditionalPanel(EncoderSettings& values, QWidget* parent)
    : CollapsiblePanel(parent), m_values(values)
{
    setObjectName(QStringLiteral("fpAdditional"));
    m_gbTimeRange = new QGroupBox(body());
    m_gbTimeRange->setObjectName(QStringLiteral("gbTimeRange"));
    // The group box must exist before MakePoint, which parents its check box and spin boxes to it.
    m_start = MakePoint(QStringLiteral("TimeStart"), &EncoderSettings::timeStart);
    m_end = MakePoint(QStringLiteral("TimeEnd"), &EncoderSettings::timeEnd);

    auto* grid = new QGridLayout(m_gbTimeRange);
    // The first set of unit captions goes in grid row 1, directly above the start point's fields
    // in row 2.
    const QStringList unitNames{QStringLiteral("lblTimeH"), QStringLiteral("lblTimeM"),
                                QStringLiteral("lblTimeS"), QStringLiteral("lblTimeMs")};
    for (int i = 0; i < unitNames.size(); ++i) {
        auto* label = new QLabel(m_gbTimeRange);
        label->setObjectName(unitNames[i]);
        m_unitLabels << label;
        grid->addWidget(label, 1, i);
    }
    int row = 0;
    // Each point takes three grid rows: its check box spans four columns at row*3 and its fields
    // sit at row*3+2, giving rows 0 and 2 for the start and rows 3 and 5 for the end.
    for (const PointControls* c : {&m_start, &m_end}) {
        grid->addWidget(c->check, row * 3, 0, 1, 4);
        grid->addWidget(c->h, row * 3 + 2, 0);
        grid->addWidget(c->m, row * 3 + 2, 1);
        grid->addWidget(c->s, row * 3 + 2, 2);
        grid->addWidget(c->ms, row * 3 + 2, 3);
        ++row;
    }
    // The unit captions head both rows of fields.
    for (int i = 0; i < unitNames.size(); ++i) {
        // The second set goes in row 4, above the end fields; m_unitLabels then holds eight
        // labels, the four units twice in the same order.
        auto* again = new QLabel(m_gbTimeRange);
        again->setObjectName(unitNames[i] + QStringLiteral("2"));
        m_unitLabels << again;
        grid->addWidget(again, 4, i);
    }

    m_lblAfterConversion = new QLabel(body());
    m_lblAfterConversion->setObjectName(QStringLiteral("lblAfterConversion"));
    m_cbAfterConversion = new QComboBox(body());
    m_cbAfterConversion->setObjectName(QStringLiteral("cbAfterConversion"));
    bodyLayout()->addWidget(m_gbTimeRange);
    auto* after = new QGridLayout;
    after->addWidget(m_lblAfterConversion, 0, 0);
    after->addWidget(m_cbAfterConversion, 0, 1);
    after->setColumnStretch(1, 1);
    bodyLayout()->addLayout(after);

    connect(m_cbAfterConversion, &QComboBox::currentIndexChanged, this, [this] {
        // The selected item's value is read back into the record, with the current value passed to
        // ComboValue.
        m_values.afterConversion =
            TAfterConversion(ComboValue(m_cbAfterConversion, m_values.afterConversion));
        Q_EMIT Changed();
    });
}

AdditionalPanel::PointControls AdditionalPanel::MakePoint(const QString& prefix,
                                                          TimeRangePoint EncoderSettings::*field)
{
    PointControls c;
    c.check = new QCheckBox(m_gbTimeRange);
    c.check->setObjectName(QStringLiteral("ch") + prefix);
    c.h = Spin(m_gbTimeRange, QStringLiteral("ud") + prefix + QStringLiteral("H"), 10);
    c.m = Spin(m_gbTimeRange, QStringLiteral("ud") + prefix + QStringLiteral("M"), 60);
    c.s = Spin(m_gbTimeRange, QStringLiteral("ud") + prefix + QStringLiteral("S"), 60);
    c.ms = Spin(m_gbTimeRange, QStringLiteral("ud") + prefix + QStringLiteral("Ms"), 999);
    // The pointer to member lets one function wire either the start or the end point of the
    // record.
    connect(c.check, &QCheckBox::toggled, this, [this, field](bool on) {
        (m_values.*field).enabled = on;
        Q_EMIT Changed();
    });
    // A second pointer to member picks the part within the point, so all four spin boxes share one
    // handler shape.
    const auto bind = [this, field](QSpinBox* spin, int TimeRangePoint::*part) {
        connect(spin, &QSpinBox::valueChanged, this, [this, field, part](int v) {
            (m_values.*field).*part = v;
            Q_EMIT Changed();
        });
    };
    bind(c.h, &TimeRangePoint::hours);
    bind(c.m, &TimeRangePoint::minutes);
    bind(c.s, &TimeRangePoint::seconds);
    bind(c.ms, &TimeRangePoint::ms);
    return c;
}

void AdditionalPanel::ApplyTexts(const TAppStrings& strings)
{
    const TMainModuleStrings& m = strings.Main;
    setTitle(m.cpAdditional);
    m_gbTimeRange->setTitle(m.gbTimeRange);
    m_start.check->setText(m.chTimeStart);
    m_end.check->setText(m.chTimeEnd);
    const QStringList units{m.lblTimeH, m.lblTimeM, m.lblTimeS, m.lblTimeMs};
    // i % 4 gives both sets of unit labels the same four texts.
    for (int i = 0; i < m_unitLabels.size(); ++i)
        m_unitLabels[i]->setText(units[i % units.size()]);
    m_lblAfterConversion->setText(m.lblAfterConversion);
    // The list is refilled with translated texts, with the record's current choice passed along.
    SetComboValues(m_cbAfterConversion,
                   {{m.cbAfterConversion_DoNothing, acDoNothing},
                    {m.cbAfterConversion_CloseApplication, acCloseApplication},
                    {m.cbAfterConversion_CloseWindows, acCloseWindows}},
                   m_values.afterConversion);
}

void AdditionalPanel::ShowPoint(const PointControls& c, const TimeRangePoint& p)
{
    // Signals are blocked while stored values are loaded, so showing them neither writes them back
    // nor emits Changed.
    for (QObject* o : std::initializer_list<QObject*>{c.check, c.h, c.m, c.s, c.ms})
        o->blockSignals(true);
    c.check->setChecked(p.enabled);
    c.h->setValue(p.hours);
    c.m->setValue(p.minutes);
    c.s->setValue(p.seconds);
    c.ms->setValue(p.ms);
    for (QObject* o : std::initializer_list<QObject*>{c.check, c.h, c.m, c.s, c.ms})
        o->blockSignals(false);
}

void AdditionalPanel::SetValues(const EncoderSettings& values)
{
    // Only the range and after-conversion fields are shown; other fields of the record are left to
    // other panels.
    ShowPoint(m_start, values.timeStart);
    ShowPoint(m_end, values.timeEnd);
    SelectComboValue(m_cbAfterConversion, values.afterConversion);
}
