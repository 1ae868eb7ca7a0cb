// The encoder profiles in the window: choosing an entry of the Profile panel's list, "<-- Load",
// and loading or saving the encoder settings through a file dialog.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

struct AppSession;
class MainActions;
class ProfilePanel;
class QWidget;

class ProfileCommands : public QObject
{
    Q_OBJECT

  public:
    /// Everything given must outlive the commands; dialogs and messages are shown over window.
    ProfileCommands(QWidget& window, AppSession& session, ProfilePanel& panel, const MainActions& actions);

    /// Applies a list entry: the last session's settings, the defaults, or a profile of the folder.
    void ApplyEntry(int entry);
    /// Loads the encoder settings of a file; a file that cannot be read is named in a message
    /// and the settings stay as they were. True when the settings were loaded.
    bool LoadFrom(const QString& file);
    /// Saves the encoder settings; saved into the profiles folder, the list is rebuilt with the new
    /// profile selected. A failure is named in a message.
    bool SaveTo(QString file);
    /// The list built anew from the profiles folder, entry 0 selected.
    void RebuildList();

    /// Asks for a profile file to save to (save) or to load, starting in the folder; empty when
    /// the user cancels. The file dialog unless replaced (tests answer it themselves).
    using FileAsker = std::function<QString(bool save, const QString& folder)>;
    void SetFileAsker(FileAsker ask) { m_askFile = std::move(ask); }

  Q_SIGNALS:
    /// The encoder settings were replaced: the panels show them anew.
    void SettingsChanged();

  private:
    QString AskFile(bool save, const QString& folder);

    QWidget& m_window;
    AppSession& m_session;
    ProfilePanel& m_panel;
    const MainActions& m_actions;
    FileAsker m_askFile;
};
