// Drawing of the file list's cells.
#include "windows/FileListDelegate.h"

#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "windows/FileIconList.h"

#include <QApplication>
#include <QPalette>

namespace {

// Text colours of finished rows (the program's ColorOK / ColorError).
const QColor kOkColor(31, 108, 224);
const QColor kErrorColor(226, 53, 29);

bool StartsWithAny(const QString& text, const QStringList& words)
{
    for (const QString& w : words)
        if (!w.isEmpty() && text.startsWith(w, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

FileListDelegate::FileListDelegate(const FileIconList& icons, QObject* parent)
    : QStyledItemDelegate(parent), m_icons(icons)
{
    ApplyTexts(TAppStrings().Main);
}

void FileListDelegate::ApplyTexts(const TMainModuleStrings& texts)
{
    m_okWords = {texts.Done, texts.OK_Renamed, texts.OK_Overwritten};
    m_errorWords = {texts.Error, texts.Aborted};
}

QColor FileListDelegate::StatusColor(const QString& status) const
{
    if (StartsWithAny(status, m_errorWords))
        return kErrorColor;
    if (StartsWithAny(status, m_okWords))
        return kOkColor;
    return {};
}

void FileListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto column = static_cast<TFileColumn>(index.column());
    if (index.data(FileListModel::kBoldRole).toBool())
        option->font.setBold(true);
    if (column == TFileColumn::colIcon) {
        option->icon = m_icons.Icon(index.data(FileListModel::kIconIndexRole).toInt());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
    }
    if (index.data(FileListModel::kChapterRowRole).toBool())
        option->font.setItalic(true);

    const QModelIndex active = index.siblingAtColumn(static_cast<int>(TFileColumn::colActive));
    const bool checked = active.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if (!checked) {
        option->palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return;
    }
    const QModelIndex status = index.siblingAtColumn(static_cast<int>(TFileColumn::colStatus));
    const QColor color = StatusColor(status.data(Qt::DisplayRole).toString());
    if (color.isValid())
        option->palette.setColor(QPalette::Text, color);
}
