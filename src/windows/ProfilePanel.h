// The "Profile" settings panel: the list of stored encoder settings and the button that loads one.
#pragma once

#include "profiles/ProfileList.h"
#include "widgets/CollapsiblePanel.h"

#include <QColor>

class QAction;
class QComboBox;
class TAppStrings;

class ProfilePanel : public CollapsiblePanel
{
    Q_OBJECT

  public:
    ProfilePanel(QAction* loadSelected, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// The list: the last session's and the default entries, then the profiles (the selection kept
    /// when it still exists).
    void SetProfiles(const QList<TProfileInfo>& profiles, const TAppStrings& strings);
    int SelectedEntry() const;
    /// Selects an entry without applying it.
    void SelectEntry(int entry);
    /// The entries' colours where a profile has none of its own (invalid: the list's palette).
    void SetStyleColors(const QColor& background, const QColor& font);

  Q_SIGNALS:
    /// The user chose an entry in the list: it is applied at once.
    void EntryChosen(int entry);

  private:
    void ColorEntries();

    QComboBox* m_cbProfileNew;
    QColor m_styleBg;
    QColor m_styleFont;
    QList<TProfileInfo> m_profiles;
};
