// Column layout values of the settings file.
#include "filelist/ColumnLayout.h"

#include <QStringList>

TColumnInfo DefaultColumnInfo(TFileColumn column)
{
    const TFileColumnDef& def = FileColumnDef(column);
    TColumnInfo info;
    info.Name = QString::fromLatin1(def.name);
    info.Index = static_cast<qint32>(column);
    info.Position = info.Index;
    info.Tag = def.tag;
    info.Visible = def.visible;
    info.Width = def.width;
    return info;
}

QString ngColumnInfoToIniStr(const TColumnInfo& info)
{
    return QStringLiteral("%1,%2,%3").arg(info.Position).arg(info.Width).arg(info.Visible ? 1 : 0);
}

bool ngTryIniStrToColumnInfo(const QString& iniValue, TColumnInfo& info)
{
    QString value = iniValue;
    value.remove(QLatin1Char(' '));
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    info.Position = numbers[0];
    info.Width = numbers[1];
    info.Visible = numbers[2] != 0;
    return true;
}
