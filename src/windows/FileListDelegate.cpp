// Drawing of the file list's cells.
#include "windows/FileListDelegate.h"

#include "analysis/FileRow.h"
#include "common/Colors.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "params/Types.h"
#include "windows/FileIconList.h"

#include <QApplication>
#include <QPalette>

namespace {

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

} // namespace

FileListDelegate::FileListDelegate(const FileIconList& icons, const TAppParams& params, QObject* parent)
    : QStyledItemDelegate(parent), m_icons(icons), m_params(params)
{
}

QColor FileListDelegate::OutcomeColor(int outcome) const
{
    switch (static_cast<TRowOutcome>(outcome)) {
    case TRowOutcome::Ok:
    case TRowOutcome::OkRenamed:
    case TRowOutcome::OkOverwritten:
    case TRowOutcome::Skipped:
        return ToQColor(m_params.ColorOK);
    case TRowOutcome::Failed:
    case TRowOutcome::Aborted:
        return ToQColor(m_params.ColorError);
    case TRowOutcome::NotStarted:
        break;
    }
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
        option->palette.setColor(QPalette::Text,
                                 QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return;
    }
    const QColor color = OutcomeColor(index.data(FileListModel::kOutcomeRole).toInt());
    if (color.isValid())
        option->palette.setColor(QPalette::Text, color);
}
