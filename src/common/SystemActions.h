// Operating-system actions the program may take (power-off, desktop launcher), behind an interface
// so that tests and the headless front end can replace them.
#pragma once

#include <QString>
#include <QStringList>

class ISystemActions
{
  public:
    virtual ~ISystemActions();
    /// Powers the computer off; true when the system accepted the request.
    virtual bool ShutdownWindows() = 0;
    /// folderName "Desktop" (also "Personal", "My Music"); a ".lnk" name maps to ".desktop".
    virtual bool ShortcutExists(const QString& folderName, const QString& linkName) = 0;
    /// Writes a launcher for target into the folder (created when missing); failures are silent.
    virtual void CreateShortcut(const QString& target, const QString& folderName, const QString& linkName,
                                const QString& description) = 0;
};

/// freedesktop launchers and `systemctl poweroff`. The power-off command and the folder used for
/// every shell-folder name can be replaced (tests must never power the machine off).
class LinuxSystemActions : public ISystemActions
{
  public:
    LinuxSystemActions();
    LinuxSystemActions(const QString& powerOffProgram, const QStringList& powerOffArgs,
                       const QString& folderOverride = {});

    bool ShutdownWindows() override;
    bool ShortcutExists(const QString& folderName, const QString& linkName) override;
    void CreateShortcut(const QString& target, const QString& folderName, const QString& linkName,
                        const QString& description) override;

    /// "Vorcasta.lnk" -> "Vorcasta.desktop"; other names unchanged.
    static QString LauncherFileName(const QString& linkName);
    /// The text of a launcher that starts target with no arguments from its own folder, with the
    /// icon given (a file path or an icon-theme name; none when empty).
    static QString LauncherText(const QString& target, const QString& name, const QString& description,
                                const QString& icon = {});
    /// The program's icon for a launcher: the picture beside it named as the program (.svg or
    /// .png), else the icon theme's icon of that name when an installed theme has it; else empty.
    static QString LauncherIcon(const QString& target);

  private:
    QString FolderOf(const QString& folderName) const;

    QString m_powerOffProgram;
    QStringList m_powerOffArgs;
    QString m_folderOverride;
};
