// Column layout values of the settings file.
#include "filelist/ColumnLayout.h"

#include <QStringList>

// Index and Position both take the column's numeric enum value. TagString stays empty.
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

// A name that matches no column gets kDefaultColumnWidth.
qint32 DefaultColumnWidth(const QString& columnName)
{
    TFileColumn column{};
    return TryFileColumnByName(columnName, column) ? FileColumnDef(column).width : kDefaultColumnWidth;
}

namespace {

qint32 UsableWidth(qint32 width, const QString& columnName)
{
    return width > 0 ? width : DefaultColumnWidth(columnName);
}

} // namespace

// For example, Position 4, Width 0, visible, for a column whose default width is 220, gives
// "4,220,1".
QString ngColumnInfoToIniStr(const TColumnInfo& info)
{
    return QStringLiteral("%1,%2,%3")
        .arg(info.Position)
        .arg(UsableWidth(info.Width, info.Name))
        .arg(info.Visible ? 1 : 0);
}

// info.Name must already be set, because a width of 0 or less falls back to that column's default
// width. All three parts are parsed before any field is assigned, so a bad value such as "4,x,1"
// leaves info untouched. " 4, 220, 1" parses because the blanks are removed first.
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
    info.Width = UsableWidth(numbers[1], info.Name);
    info.Visible = numbers[2] != 0;
    return true;
}
