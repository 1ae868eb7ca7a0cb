// The "Profile" settings panel: the list of stored encoder settings and the button that loads one.
#pragma once

#include "profiles/ProfileList.h"
#include "widgets/CollapsiblePanel.h"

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

  Q_SIGNALS:
    /// The user chose an entry in the list: it is applied at once.
    void EntryChosen(int entry);

  private:
    QComboBox* m_cbProfileNew;
    QList<TProfileInfo> m_profiles;
};
