// List files of folders: reading, writing, de-duplicating and the active items for the folder box.
#include "app/ListFile.h"

#include "common/FileReplace.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "common/Strings.h"

#include <QDir>
#include <QSet>

namespace {

// A longer list is left as it is by RemoveDuplicateDirs.
constexpr int kMaxDedupEntries = 1000;

QString ItemSectionName(int number)
{
    // Two digits at least: 7 gives "Item_07", 123 gives "Item_123".
    return QStringLiteral("Item_") + PadLeft(QString::number(number), 2, QChar('0'));
}

QString DedupKey(const QString& value, bool ignoreCase)
{
    QString key = value.trimmed();
    // A trailing separator is added so "C:\Music" and "C:\Music\" give one key; a value ending in
    // '/' gets none.
    if (!key.endsWith(QDir::separator()) && !key.endsWith(QChar('/')))
        key += QDir::separator();
    // Upper-casing makes names that differ only in case count as duplicates.
    return ignoreCase ? key.toUpper() : key;
}

// An entry is one Value line: a line break in a folder name would end it early and could start
// lines of its own, pointing the entry at another folder or adding entries.
QString OneLine(const QString& value)
{
    QString line = value;
    line.replace(QChar('\r'), QChar(' '));
    line.replace(QChar('\n'), QChar(' '));
    return line;
}

} // namespace

void LoadListFile(const QString& fileName, QList<TListFileRec>& arr, bool normalize)
{
    bool ok = false;
    const IniFile ini = IniFile::Load(fileName, &ok);
    // A file that fails to load leaves arr as it was; loaded items are appended after any entries
    // it already holds.
    if (!ok)
        return;
    for (const QString& section : ini.Sections()) {
        if (section.trimmed().isEmpty())
            continue;
        // Values are written inside square brackets by ListFileText; the brackets are stripped
        // here.
        QString value = StripPrefixSuffix(ini.ReadString(section, QStringLiteral("Value")),
                                          QStringLiteral("["), QStringLiteral("]"));
        if (normalize)
            value = NormalizeDir(value);
        // A value that is empty after stripping and normalizing gives no entry.
        if (value.isEmpty())
            continue;
        // An item without an Active key counts as active.
        const bool active = ini.ReadInteger(section, QStringLiteral("Active"), 1) != 0;
        arr.append({active, value});
    }
}

QString ListFileText(const QList<TListFileRec>& arr, bool encodingLine, const QString& comment,
                     bool normalize)
{
    const QString eol = QStringLiteral("\r\n");
    QString text;
    if (encodingLine)
        text += QStringLiteral(";Encoding: UTF-8") + eol;
    if (!comment.isEmpty()) {
        QString c = comment;
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        c.replace(QChar('\n'), eol);
        text += QChar(';') + c + eol;
    }
    for (int i = 0; i < arr.size(); ++i) {
        const QString value = OneLine(normalize ? NormalizeDir(arr[i].ItemValue) : arr[i].ItemValue);
        // Sections are numbered from 1 in the order of arr.
        text += QChar('[') + ItemSectionName(i + 1) + QChar(']') + eol;
        text += QStringLiteral("Active=") + BoolToDigit(arr[i].Active) + eol;
        text += QStringLiteral("Value=[") + value + QChar(']') + eol;
        text += eol;
    }
    return text;
}

bool SaveListFile(const QString& fileName, const QList<TListFileRec>& arr, bool encodingLine,
                  const QString& comment, bool normalize)
{
    // A UTF-8 byte order mark is written before the text.
    return WriteFileReplacing(fileName, QByteArray("\xEF\xBB\xBF") +
                                            ListFileText(arr, encodingLine, comment, normalize).toUtf8());
}

int AddListItem(bool active, const QString& value, QList<TListFileRec>& arr)
{
    arr.append({active, value});
    // The new item is the last, so its index is the size minus one.
    return int(arr.size()) - 1;
}

void RemoveDuplicateDirs(QList<TListFileRec>& arr, bool ignoreCase)
{
    // An empty list or one of more than 1000 entries comes back unchanged.
    if (arr.isEmpty() || arr.size() > kMaxDedupEntries)
        return;
    QList<TListFileRec> kept;
    QSet<QString> seen;
    // Walking from the end and prepending keeps the last entry of each folder, in the original
    // order: [A, B, a] with ignoreCase gives [B, a].
    for (qsizetype i = arr.size() - 1; i >= 0; --i) {
        const QString key = DedupKey(arr[i].ItemValue, ignoreCase);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.prepend(arr[i]);
    }
    arr = kept;
}

// Only active items, in list order.
QStringList LoadComboList(const QList<TListFileRec>& arr)
{
    QStringList items;
    for (const TListFileRec& rec : arr)
        if (rec.Active)
            items << rec.ItemValue;
    return items;
}
