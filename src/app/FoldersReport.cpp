// Which folders this start uses, as --version shows them.
#include "app/FoldersReport.h"

#include <QFileInfo>

QString FoldersReport(const TAppParams& p)
{
    // Any FolderMode other than fmInstalled is reported as portable.
    const bool installed = p.FolderMode == fmInstalled;
    // Labels are padded to one width, so the values line up in a column.
    QString text =
        QStringLiteral("Mode:       %1\n")
            .arg(installed ? QStringLiteral("installed (settings in the user's configuration folder)")
                           : QStringLiteral("portable (settings in the program folder)"));
    text += QStringLiteral("Program:    %1\n").arg(p.AppDir);
    // The note appears when the settings name is not an existing regular file, so a folder by that
    // name also counts as not there.
    text +=
        QStringLiteral("Settings:   %1%2\n")
            .arg(p.IniName, QFileInfo(p.IniName).isFile() ? QString() : QStringLiteral(" (not there yet)"));
    text += QStringLiteral("Profiles:   %1\n").arg(p.ProfilesDir);
    text += QStringLiteral("Languages:  %1\n").arg(p.LangDir);
    text += QStringLiteral("Styles:     %1\n").arg(p.StylesDir);
    return text;
}
