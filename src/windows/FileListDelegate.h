// How a file-list cell is drawn from the model's roles: bold names, type icons, chapter rows, status colours.
#pragma once

#include <QStyledItemDelegate>

class FileIconList;
struct TMainModuleStrings;

/// Reads the core model's roles and maps them to fonts, pictures and colours; the model itself knows
/// no GUI type.
class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    FileListDelegate(const FileIconList& icons, QObject* parent = nullptr);

    /// The status words that pick the OK and error colours, in the current language.
    void ApplyTexts(const TMainModuleStrings& texts);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    QColor StatusColor(const QString& status) const;

    const FileIconList& m_icons;
    QStringList m_okWords;
    QStringList m_errorWords;
};
