// How a file-list cell is drawn from the model's roles: bold names, type icons, chapter rows, status colours.
#pragma once

#include <QStyledItemDelegate>

class FileIconList;
struct TAppParams;

/// Reads the core model's roles and maps them to fonts, pictures and colours; the model itself knows
/// no GUI type. A finished row's text takes the program's result colour of its outcome.
class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    /// The icons and the parameters must outlive the delegate; the colours are read at each drawing.
    FileListDelegate(const FileIconList& icons, const TAppParams& params, QObject* parent = nullptr);

    /// The text colour of a checked row with that outcome (TRowOutcome as int); invalid: the
    /// grid's own colour.
    QColor OutcomeColor(int outcome) const;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    const FileIconList& m_icons;
    const TAppParams& m_params;
};
