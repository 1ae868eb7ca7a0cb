// The "Profile" panel.
#include "windows/ProfilePanel.h"

#include "common/Colors.h"
#include "lang/AppStrings.h"
#include "windows/ProfileEntryDelegate.h"
#include "windows/StyleLook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

// loadSelected becomes the button's default action, so the button takes its text and enabled state
// from that action and triggers it when pressed.
ProfilePanel::ProfilePanel(QAction* loadSelected, QWidget* parent) : CollapsiblePanel(parent)
{
    setObjectName(QStringLiteral("fpProfile"));
    m_cbProfileNew = new QComboBox(body());
    m_cbProfileNew->setObjectName(QStringLiteral("cbProfileNew"));
    // The closed box asks for room for twelve characters instead of growing to fit the longest
    // profile name.
    m_cbProfileNew->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbProfileNew->setMinimumContentsLength(12);
    // A list view of its own, so the entries' heights follow their texts in the opened list.
    auto* view = new QListView(m_cbProfileNew);
    view->setObjectName(QStringLiteral("lvProfiles"));
    // Without uniform sizes, each entry's height comes from ProfileEntryDelegate::sizeHint, so
    // wrapped names get taller rows.
    view->setUniformItemSizes(false);
    m_cbProfileNew->setView(view);
    m_cbProfileNew->setItemDelegate(new ProfileEntryDelegate(m_cbProfileNew));
    auto* button = new QToolButton(body());
    button->setObjectName(QStringLiteral("btnLoadSelectedProfile"));
    button->setDefaultAction(loadSelected);
    auto* row = new QHBoxLayout;
    row->addWidget(m_cbProfileNew, 1);
    row->addWidget(button);
    bodyLayout()->addLayout(row);
    // activated is emitted only on a user's choice, so the code's own setCurrentIndex calls never
    // raise EntryChosen.
    connect(m_cbProfileNew, &QComboBox::activated, this, &ProfilePanel::EntryChosen);
}

void ProfilePanel::ApplyTexts(const TAppStrings& strings)
{
    setTitle(strings.Main.cpProfile);
    // The stored profiles are listed again so the fixed entries' texts follow the new language.
    SetProfiles(m_profiles, strings);
}

void ProfilePanel::SetProfiles(const QList<TProfileInfo>& profiles, const TAppStrings& strings)
{
    m_profiles = profiles;
    // Signals stay blocked while the list is cleared and refilled, so listeners see no index
    // changes in between.
    const QSignalBlocker block(m_cbProfileNew);
    // The index is read before clear(). It is restored if still in range; otherwise the selection
    // falls back to 0. For example, with entry 4 selected and a list that shrinks to 4 entries,
    // entry 0 is selected.
    const int current = m_cbProfileNew->currentIndex();
    QStringList items = ProfileListItems(profiles, strings.Main);
    ApplyLangToProfileItems(items, strings.Main);
    m_cbProfileNew->clear();
    for (int i = 0; i < items.size(); ++i) {
        m_cbProfileNew->addItem(items[i]);
        // Only the defaults entry gets the bold flag that the delegate reads.
        m_cbProfileNew->setItemData(i, i == kProfileEntryDefaults, kProfileBoldRole);
    }
    // Colouring runs after the items exist, because ColorEntries sets data by index on each item.
    ColorEntries();
    m_cbProfileNew->setCurrentIndex(current >= 0 && current < m_cbProfileNew->count() ? current : 0);
}

void ProfilePanel::SetStyleColors(const QColor& background, const QColor& font)
{
    m_styleBg = background;
    m_styleFont = font;
    ColorEntries();
}

void ProfilePanel::ColorEntries()
{
    // An invalid style colour means none was set; the palette's base and text colours are used
    // instead.
    const TColor styleBg = FromQColor(m_styleBg.isValid() ? m_styleBg : palette().base().color());
    const TColor styleFont = FromQColor(m_styleFont.isValid() ? m_styleFont : palette().text().color());
    for (int i = 0; i < m_cbProfileNew->count(); ++i) {
        ProfileEntryColors colors{styleBg, styleFont};
        // The fixed entries below kFirstProfileEntry, and any item beyond m_profiles, keep the
        // style colours. Item i shows m_profiles[i - kFirstProfileEntry].
        if (i >= kFirstProfileEntry && i - kFirstProfileEntry < m_profiles.size())
            colors = GetProfileEntryColors(m_profiles[i - kFirstProfileEntry], styleBg, styleFont);
        m_cbProfileNew->setItemData(i, ToQColor(colors.bg), kProfileBgRole);
        m_cbProfileNew->setItemData(i, ToQColor(colors.font), kProfileFontRole);
    }
}

int ProfilePanel::SelectedEntry() const
{
    return m_cbProfileNew->currentIndex();
}

void ProfilePanel::SelectEntry(int entry)
{
    const QSignalBlocker block(m_cbProfileNew);
    // An out-of-range entry selects 0. Signals are blocked, so selecting here never applies the
    // entry.
    m_cbProfileNew->setCurrentIndex(entry >= 0 && entry < m_cbProfileNew->count() ? entry : 0);
}
