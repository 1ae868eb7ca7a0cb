// Operating-system actions: the interface and the freedesktop launcher text.
#include "common/SystemActions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ISystemActions::~ISystemActions() = default;

QString LinuxSystemActions::LauncherFileName(const QString& linkName)
{
    if (linkName.endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive))
        return linkName.left(linkName.size() - 4) + QStringLiteral(".desktop");
    return linkName;
}

namespace {

/// Desktop-entry string value: backslash and line breaks escaped.
QString EscapeValue(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else
            result += c;
    }
    return result;
}

/// One Exec argument, always quoted so blanks and shell characters in the path stay literal.
QString QuoteExecArg(const QString& arg)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%'; // "%" starts a field code; "%%" is a literal percent sign
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString LinuxSystemActions::LauncherText(const QString& target, const QString& name,
                                         const QString& description, const QString& icon)
{
    const QFileInfo info(target);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + EscapeValue(name) + u'\n';
    if (!description.isEmpty())
        text += QStringLiteral("Comment=") + EscapeValue(description) + u'\n';
    text += QStringLiteral("Exec=") + EscapeValue(QuoteExecArg(info.absoluteFilePath())) + u'\n';
    text += QStringLiteral("Path=") + EscapeValue(info.absolutePath()) + u'\n';
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeValue(icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text;
}

QString LinuxSystemActions::LauncherIcon(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.completeBaseName();
    if (name.isEmpty())
        return {};
    for (const char* ext : {".svg", ".png"}) {
        const QFileInfo picture(info.dir().filePath(name + QLatin1String(ext)));
        if (picture.isFile())
            return picture.absoluteFilePath();
    }
    // An installed program's icon lives in the hicolor theme, found by its name.
    const QString themed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                  QStringLiteral("icons/hicolor/scalable/apps/") + name +
                                                      QStringLiteral(".svg"));
    return themed.isEmpty() ? QString() : name;
}
