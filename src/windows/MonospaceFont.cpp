// The program's fixed-width font for command lines and logs.
#include "windows/MonospaceFont.h"

#include <QFontDatabase>

TFontParams PickMonospaceFont()
{
    const TFontParams preferred[] = {
        {QStringLiteral("Fira Mono"), 9}, {QStringLiteral("Consolas"), 10}, {QStringLiteral("Courier New"), 9}};
    for (const TFontParams& font : preferred)
        if (QFontDatabase::hasFamily(font.Name))
            return font;
    return {QString(), 9};
}

QFont MonospaceQFont(const TFontParams& params)
{
    // fontconfig would hand an uninstalled family's name some proportional face: never ask for one.
    if (params.Name.isEmpty() || !QFontDatabase::hasFamily(params.Name)) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(params.Size > 0 ? params.Size : 9);
        return font;
    }
    return QFont(params.Name, params.Size > 0 ? params.Size : 9);
}
