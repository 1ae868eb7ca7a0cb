// The program's fixed-width font for command lines and logs.
#include "windows/MonospaceFont.h"

#include <QFontDatabase>

TFontParams PickMonospaceFont()
{
    const TFontParams preferred[] = {{QStringLiteral("Fira Mono"), 9},
                                     {QStringLiteral("Consolas"), 10},
                                     {QStringLiteral("Courier New"), 9}};
    for (const TFontParams& font : preferred)
        if (QFontDatabase::hasFamily(font.Name))
            return font;
    return {QString(), 9};
}

namespace {

// An installed family whose glyphs all have one width. The system's "fixed" font is only a name
// handed to fontconfig, which may answer it with a proportional face on a sparse machine.
QString InstalledFixedPitchFamily()
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (QFontDatabase::hasFamily(system) && QFontDatabase::isFixedPitch(system))
        return system;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            return family;
    return {};
}

} // namespace

QFont MonospaceQFont(const TFontParams& params)
{
    const int size = params.Size > 0 ? params.Size : 9;
    // fontconfig would hand an uninstalled family's name some proportional face: never ask for one.
    if (!params.Name.isEmpty() && QFontDatabase::hasFamily(params.Name))
        return QFont(params.Name, size);
    const QString family = InstalledFixedPitchFamily();
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family, size);
    font.setPointSize(size);
    font.setStyleHint(QFont::Monospace);
    return font;
}
