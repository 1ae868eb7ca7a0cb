// How a file-list cell is drawn from the model's roles: bold names, type icons, chapter rows, status colours.
#pragma once

#include <QColor>
#include <QIcon>
#include <QStyledItemDelegate>
#include <optional>

class FileIconList;
struct TAppParams;

/// The cell colours of a visual style; without them the list draws in the platform's colours.
struct FileGridColors
{
    QColor cell;
    QColor unchecked;     ///< background of rows that are not checked
    QColor numberColumns; ///< number, check, size, duration, bitrate and stream size columns
    QColor sortShading;   ///< the column the list is sorted by
    QColor font;
    QColor uncheckedFont;
    QColor selection;
    QColor selectedFont;
    QColor selectionUnfocused;
    QColor selectedFontUnfocused;
};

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

    /// A style's cell colours (none: the platform's look).
    void SetColors(const std::optional<FileGridColors>& colors);
    const std::optional<FileGridColors>& Colors() const { return m_colors; }

    /// Background and text colour a cell is drawn with under a style's colours; focused: the list
    /// has the keyboard focus.
    std::pair<QColor, QColor> CellColors(const QModelIndex& index, bool selected, bool focused,
                                         int sortColumn) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    QIcon TintedChapterIcon(const QIcon& icon, const QColor& color) const;

    const FileIconList& m_icons;
    const TAppParams& m_params;
    std::optional<FileGridColors> m_colors;
    // The last tinted chapter picture: drawing every chapter row tints it once.
    mutable qint64 m_chapterIconKey = 0;
    mutable QColor m_chapterTint;
    mutable QIcon m_tintedChapterIcon;
};
