// How the entries of the profile list are drawn: the default entry in bold, each entry on a vertical
// gradient of its background colour, names of several lines word-wrapped, one-line names centred,
// and a thin darker line between the entries of the opened list.
#pragma once

#include <QStyledItemDelegate>

/// Item roles the profile list keeps beside the entry's text.
enum ProfileEntryRole {
    kProfileBgRole = Qt::UserRole + 1, ///< QColor of the entry's background
    kProfileFontRole,                  ///< QColor of the entry's text
    kProfileBoldRole,                  ///< bool: drawn in bold
};

class ProfileEntryDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
