// The settings column right of the file list: its bar of panel buttons and the four settings panels
// (output, profile, audio, additional) in a scroll area, folded to a thin bar on request.
#pragma once

#include <QList>
#include <QWidget>

struct AppSession;
class AdditionalPanel;
class AudioPanel;
class CollapsiblePanel;
class MainActions;
class OutputPanel;
class ProfilePanel;
class QScrollArea;
class QToolButton;

class SettingsColumn : public QWidget
{
    Q_OBJECT

  public:
    /// The session must outlive the column; the panels edit its values.
    SettingsColumn(AppSession& session, const MainActions& actions, QWidget* parent = nullptr);

    OutputPanel* Output() const { return m_output; }
    ProfilePanel* Profile() const { return m_profile; }
    AudioPanel* Audio() const { return m_audio; }
    AdditionalPanel* Additional() const { return m_additional; }
    QList<CollapsiblePanel*> Panels() const;

    /// Folds the column to its thin bar, or opens it again.
    void SetFolded(bool folded);
    bool Folded() const { return m_folded; }
    /// The width of the folded bar.
    static int FoldedWidth();
    /// The column's width with every panel control shown whole (never less than its usual width).
    int OpenWidth() const;
    /// Expands the one panel (the column opens when folded) and collapses the others.
    void ShowOnly(CollapsiblePanel* panel);
    void ExpandAll(bool expanded);

  Q_SIGNALS:
    /// A panel was expanded or collapsed, or the column was folded or opened.
    void LayoutChanged();

  private:
    QWidget* BuildButtons(const MainActions& actions);

    bool m_folded = false;
    QScrollArea* m_panelScroll = nullptr;
    QList<QToolButton*> m_navButtons; // expand, collapse and the four panel buttons
    OutputPanel* m_output = nullptr;
    ProfilePanel* m_profile = nullptr;
    AudioPanel* m_audio = nullptr;
    AdditionalPanel* m_additional = nullptr;
};
