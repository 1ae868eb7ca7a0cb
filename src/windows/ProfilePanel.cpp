// The "Profile" panel.
#include "windows/ProfilePanel.h"

#include "lang/AppStrings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

ProfilePanel::ProfilePanel(QAction* loadSelected, QWidget* parent) : CollapsiblePanel(parent)
{
    setObjectName(QStringLiteral("fpProfile"));
    m_cbProfileNew = new QComboBox(body());
    m_cbProfileNew->setObjectName(QStringLiteral("cbProfileNew"));
    m_cbProfileNew->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbProfileNew->setMinimumContentsLength(12);
    auto* button = new QToolButton(body());
    button->setObjectName(QStringLiteral("btnLoadSelectedProfile"));
    button->setDefaultAction(loadSelected);
    auto* row = new QHBoxLayout;
    row->addWidget(m_cbProfileNew, 1);
    row->addWidget(button);
    bodyLayout()->addLayout(row);
}

void ProfilePanel::ApplyTexts(const TAppStrings& strings)
{
    setTitle(strings.Main.cpProfile);
    SetProfiles(m_profiles, strings);
}

void ProfilePanel::SetProfiles(const QList<TProfileInfo>& profiles, const TAppStrings& strings)
{
    m_profiles = profiles;
    const QSignalBlocker block(m_cbProfileNew);
    const int current = m_cbProfileNew->currentIndex();
    m_cbProfileNew->clear();
    // A display name may hold line breaks; the box shows one line per entry.
    for (const QString& item : ProfileListItems(profiles, strings.Main))
        m_cbProfileNew->addItem(QString(item).replace(QChar('\n'), QChar(' ')).replace(QChar('\t'), QChar(' ')));
    m_cbProfileNew->setCurrentIndex(current >= 0 && current < m_cbProfileNew->count() ? current : 0);
}
