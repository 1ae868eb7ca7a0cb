// The file list view: columns, menus, sorting, moving rows, drops, the indicator and the footer.
#include "windows/FileListView.h"

#include "filelist/CellDisplay.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "params/Types.h"
#include "windows/FileDrops.h"
#include "windows/FileListDelegate.h"
#include "windows/FileListFooter.h"
#include "windows/RowIndicatorHeader.h"
#include "windows/StyleLook.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <algorithm>

namespace {

using C = TFileColumn;

// The column menu, group by group; a separator stands between two groups. The check column is not
// in it: it cannot be hidden.
const std::vector<std::vector<TFileColumn>> kColumnMenuGroups{
    {C::colNo, C::colIcon, C::colFullFileName, C::colFileName, C::colDirectory, C::colSize, C::colDuration},
    {C::colAudio, C::colAudioCodec, C::colAudioCodecID, C::colAudioProfile, C::colAudioBitrate,
     C::colAudioChannels, C::colAudioSampling, C::colAudioStreamSize},
    {C::colVideo},
    {C::colMenu, C::colChapterCount, C::colChapterTitle, C::colChapterStart, C::colChapterEnd,
     C::colChapterNo},
    {C::colTagArtist, C::colTagTitle, C::colTagAlbum, C::colTagYear, C::colTagTrackNo, C::colTagGenre},
    {C::colStatus},
};

// Rows dragged inside one list carry this format with the list's identity; nothing else moves rows.
const QString kRowDragFormat = QStringLiteral("application/x-vorcasta-file-rows");

// Internal columns are always hidden by ApplyLayout and skipped by ReadLayout; the column is used
// as a vector index, so both callers check it lies within 0..kFileColumnCount-1 first.
bool IsInternal(int column)
{
    return FileColumnDefs()[static_cast<size_t>(column)].tag == kInternalColumnTag;
}

// colActive is the one column a layout can never hide, which matches its absence from the column
// menu.
bool IsAlwaysShown(int column)
{
    return column == static_cast<int>(C::colActive);
}

// Drops the first three characters of the column's name and wraps the rest in actCol and Visible.
QString VisibilityCommandName(TFileColumn column)
{
    // colNo -> actColNoVisible
    return QStringLiteral("actCol") + FileColumnName(column).mid(3) + QStringLiteral("Visible");
}

} // namespace

// The delegate, indicator and both menus are children of the view and go with it; the URL opener
// defaults to the desktop's.
FileListView::FileListView(FileListModel& model, const FileIconList& icons, const TAppParams& params,
                           QWidget* parent)
    : QTableView(parent), m_model(model), m_params(params),
      m_delegate(new FileListDelegate(icons, params, this)), m_indicator(new RowIndicatorHeader(this)),
      m_columnMenu(new QMenu(this)), m_popupMenu(new QMenu(this)), m_openUrl(DesktopUrlOpener())
{
    setObjectName(QStringLiteral("ng"));
    setModel(&model);
    setItemDelegate(m_delegate);
    // The row indicator replaces the vertical header, so its default section size is the row
    // height (SetRowHeight) and it marks the current row (FollowCurrentRow).
    setVerticalHeader(m_indicator);
    // A minimum of 1 lets SetRowHeight's clamp, not the header's own minimum section size, decide
    // how low a row can go.
    m_indicator->setMinimumSectionSize(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place; every change reaches the list through the model.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setAcceptDrops(true);
    // No drop indicator is drawn; where own rows land is decided by DropRow's half-row rule.
    setDropIndicatorShown(false);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    // Section -1 shows no arrow at the start, so the rows keep the model's order until a header
    // click.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_columnMenu->popup(horizontalHeader()->mapToGlobal(pos)); });
    // A header click changes the indicator, and SortByColumn sorts the model and renumbers it.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &FileListView::SortByColumn);
    // A column coming out of hiding is fitted to its caption like the ones shown from the start.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        // A section reported as growing from 0 is one coming out of hiding; columns at or beyond
        // kFileColumnCount are left alone.
        if (oldSize == 0 && newSize > 0 && column < kFileColumnCount)
            FitDefaultWidthToCaption(column);
    });
    // Both a selection change and a current-row change are reported through SelectionChanged.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::SelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FileListView::SelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FileListView::FollowCurrentRow);
    // Layout changes, resets and removals can move the current row without the user, so the
    // indicator is updated after each.
    connect(&model, &QAbstractItemModel::layoutChanged, this, &FileListView::FollowCurrentRow);
    connect(&model, &QAbstractItemModel::modelReset, this, &FileListView::FollowCurrentRow);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &FileListView::FollowCurrentRow);
    connect(this, &QAbstractItemView::clicked, this, &FileListView::OpenFromIcon);
    // The footer gets the view's parent rather than the view, so the owner can lay it out under
    // the list; the destructor deletes it only if it still has no parent.
    m_footer = new FileListFooter(*this, parent);
    // Row numbers grow with the list: the column widens so that none is cut.
    connect(&model, &QAbstractItemModel::rowsInserted, this, &FileListView::FitNumberColumn);
    connect(&model, &QAbstractItemModel::modelReset, this, &FileListView::FitNumberColumn);
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                const int column = static_cast<int>(TFileColumn::colNo);
                // Only a change touching the colNo column can change the widest row number.
                if (from.column() <= column && to.column() >= column)
                    FitNumberColumn();
            });
    BuildColumnMenu();
    // Applies the built-in layout at once, so fonts, widths, column order and switches are set
    // before a stored layout arrives.
    ApplyLayout(FileListLayout());
}

FileListView::~FileListView()
{
    // A footer that no layout took has no other owner.
    if (m_footer && !m_footer->parent())
        delete m_footer;
}

FileListFooter* FileListView::Footer() const
{
    return m_footer;
}

void FileListView::FitNumberColumn()
{
    const int column = static_cast<int>(TFileColumn::colNo);
    // An empty list keeps its current number column width.
    if (m_model.RowCount() == 0)
        return;
    // The last row has the widest number, as the cell shows it (with its digit grouping).
    const QString widest = m_model.data(m_model.index(m_model.RowCount() - 1, column)).toString();
    QFont bold = font();
    bold.setBold(true); // a row of a file with chapters is drawn bold
    // The margin the style keeps around cell text, plus one pixel.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // showGrid() adds one pixel per side when grid lines show: a 30-pixel number with a margin of
    // 3 needs 30 + 6 + 2 = 38.
    const int needed = QFontMetrics(bold).horizontalAdvance(widest) + 2 * textMargin + 2 * showGrid();
    // Only widens: the column never shrinks here, so a width the user made larger stays.
    if (horizontalHeader()->sectionSize(column) < needed)
        horizontalHeader()->resizeSection(column, needed);
}

void FileListView::BuildColumnMenu()
{
    m_columnMenu->setObjectName(QStringLiteral("mnuColumns"));
    for (const std::vector<TFileColumn>& group : kColumnMenuGroups) {
        // A separator goes before every group but the first, because the menu is empty only at the
        // first group.
        if (!m_columnMenu->isEmpty())
            m_columnMenu->addSeparator();
        for (const TFileColumn column : group) {
            const int c = static_cast<int>(column);
            auto* action = m_columnMenu->addAction(FileColumnName(column));
            action->setObjectName(VisibilityCommandName(column));
            action->setCheckable(true);
            // The column index stored as the action's data is read back by RefreshColumnMenu and
            // ApplyTexts.
            action->setData(c);
            connect(action, &QAction::toggled, this, [this, c](bool on) {
                horizontalHeader()->setSectionHidden(c, !on);
                // A column shown again at under 8 pixels, for instance 0 after hiding, gets its
                // built-in width back.
                if (on && horizontalHeader()->sectionSize(c) < 8)
                    horizontalHeader()->resizeSection(c, FileColumnDefs()[static_cast<size_t>(c)].width);
            });
        }
    }
    // The checks are refreshed from the header just before the menu opens, since ApplyLayout also
    // hides and shows columns.
    connect(m_columnMenu, &QMenu::aboutToShow, this, &FileListView::RefreshColumnMenu);
}

void FileListView::RefreshColumnMenu()
{
    for (QAction* action : m_columnMenu->actions()) {
        if (action->isSeparator())
            continue;
        // Blocking signals keeps setChecked from firing toggled, which would hide or resize the
        // column again.
        const QSignalBlocker block(action);
        action->setChecked(!horizontalHeader()->isSectionHidden(action->data().toInt()));
    }
}

void FileListView::ApplyTexts(const TMainModuleStrings& texts)
{
    QStringList captions;
    for (int c = 0; c < kFileColumnCount; ++c)
        captions << ColumnHeaderCaption(static_cast<TFileColumn>(c), texts);
    // The model receives the column captions and the word for yes, and then the status texts it
    // shows per row.
    m_model.SetDisplayTexts(captions, texts.Yes);
    m_model.SetStatusTexts(texts);
    m_columnMenu->setTitle(texts.mnuColumns);
    // The results a row can show; a failure adds the encoder's exit code.
    m_statusWords = {texts.Ready,
                     texts.OK_Renamed,
                     texts.OK_Overwritten,
                     texts.OK_Warnings,
                     texts.Skipped,
                     texts.Aborted,
                     texts.Error + QStringLiteral(" (255)")};
    // Separators carry no column index, so they are skipped; every other action is renamed in the
    // new language.
    for (QAction* action : m_columnMenu->actions()) {
        if (action->isSeparator())
            continue;
        const auto column = static_cast<TFileColumn>(action->data().toInt());
        // The header's leading blank is for spacing in the header only; the icon column has no
        // header text and goes by its own name in the menu.
        const QString caption = ColumnHeaderCaption(column, texts).trimmed();
        action->setText(column == C::colIcon ? texts.colIcon : caption);
    }
    // New captions can be longer, so columns still at their built-in width are fitted again.
    FitDefaultWidthsToCaptions();
}

void FileListView::FitDefaultWidthsToCaptions(bool fontChanged)
{
    // Every column is tried; each one decides for itself whether its width is still the built-in
    // one.
    for (int c = 0; c < kFileColumnCount; ++c)
        FitDefaultWidthToCaption(c, fontChanged);
}

void FileListView::FitDefaultWidthToCaption(int column, bool fontChanged)
{
    // A column still at its built-in width shows its whole caption (the Polish and German ones are
    // longer), and the status column every result word; a width the user chose stays as it is.
    // A larger list font widens them in step, as their cells need it.
    QHeaderView* header = horizontalHeader();
    const int width = FileColumnDefs()[static_cast<size_t>(column)].width;
    const int size = header->sectionSize(column);
    // The last width fitted here is kept per column, so after a font change a column still at that
    // width counts as untouched.
    int& fitted = m_fittedWidths[static_cast<size_t>(column)];
    // Returns for hidden columns and for a width the user set: only the built-in width, or on a
    // font change the last fitted width, is refitted. Once fitted wider than built-in, later calls
    // without a font change leave the column alone.
    if (header->isSectionHidden(column) || (size != width && !(fontChanged && size == fitted)))
        return;
    // Above the default size the built-in width grows in proportion, multiplying before dividing:
    // a width of 80 at twice the default size gives 160.
    const int scaled = m_fontSize > kDefaultListFontSize ? width * m_fontSize / kDefaultListFontSize : width;
    const QString caption = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Room for the sort arrow as well.
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // The caption plus four header margins and the sort arrow's size.
    int needed = header->fontMetrics().horizontalAdvance(caption) + 4 * margin + arrow;
    if (column == static_cast<int>(C::colStatus))
        for (const QString& word : m_statusWords)
            needed = std::max(needed, fontMetrics().horizontalAdvance(word) + 6 * margin);
    // The larger of the scaled built-in width and what the text needs.
    fitted = std::max(scaled, needed);
    header->resizeSection(column, fitted);
}

void FileListView::SetListFont(const QString& name, int size)
{
    m_fontName = name;
    const int before = m_fontSize;
    // The size is clamped before it is stored, so the layout read back never holds an out-of-range
    // size.
    m_fontSize = std::clamp(size, kMinListFontSize, kMaxListFontSize);
    // A family this system lacks (the Windows default) leaves the desktop's own.
    QFont font = QApplication::font(this);
    // The family is applied only if it is installed; otherwise the application font's family stays
    // and only the size changes.
    if (QFontDatabase::hasFamily(name))
        font.setFamily(name);
    font.setPointSize(m_fontSize);
    setFont(font);
    // The footer is not a child of the view, so it does not inherit the view's font and gets it
    // directly.
    m_footer->setFont(font);
    QHeaderView* header = horizontalHeader();
    // The header starts from the application font for header views, so only its point size follows
    // the list.
    QFont headerFont = QApplication::font(header);
    headerFont.setPointSize(m_fontSize);
    header->setFont(headerFont);
    header->setFixedHeight(HeaderHeightForFontSize(m_fontSize));
    // Passes whether the size really changed, so fitted widths follow a new size but a same-size
    // call leaves user widths alone.
    FitDefaultWidthsToCaptions(before != m_fontSize);
    FitNumberColumn();
}

void FileListView::SetRowHeight(int height)
{
    // The vertical header gives every section the new default size, existing rows included.
    m_indicator->setDefaultSectionSize(std::clamp(height, kMinRowHeight, kMaxRowHeight));
}

void FileListView::SetGridLines(bool on)
{
    setShowGrid(on);
}

void FileListView::SetRowIndicator(bool on)
{
    // Hiding the vertical header removes the indicator column entirely.
    m_indicator->setHidden(!on);
}

void FileListView::SetFooterShown(bool on)
{
    m_footer->SetShown(on);
}

void FileListView::SetAllowRowMoving(bool on)
{
    m_allowRowMoving = on;
    // With moving off the view still accepts drops (DropOnly), so files can be dropped even when
    // rows cannot be dragged.
    setDragEnabled(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
}

void FileListView::SetAllowColumnMoving(bool on)
{
    horizontalHeader()->setSectionsMovable(on);
}

void FileListView::ApplyLayout(const FileListLayout& layout)
{
    // The font is set first, so the caption fitting at the end measures with the layout's font.
    SetListFont(layout.fontName, layout.fontSize);
    QHeaderView* header = horizontalHeader();
    QList<TColumnInfo> columns = layout.columns;
    // Sorted by target position, stably so equal positions keep list order; with distinct
    // positions each moveSection then leaves the columns already placed to its left where they
    // are.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const TColumnInfo& a, const TColumnInfo& b) { return a.Position < b.Position; });
    for (const TColumnInfo& info : columns) {
        const int logical = info.Index;
        if (logical < 0 || logical >= kFileColumnCount)
            continue;
        // A stored width of 0 or less falls back to the default width for the column's name.
        header->resizeSection(logical, info.Width > 0 ? info.Width : DefaultColumnWidth(info.Name));
        // Internal columns are always hidden and colActive is never hidden, whatever the layout
        // stores.
        header->setSectionHidden(logical, IsInternal(logical) || (!info.Visible && !IsAlwaysShown(logical)));
        // Positions outside the header are clamped to its first or last place.
        const int target = std::clamp(static_cast<int>(info.Position), 0, kFileColumnCount - 1);
        header->moveSection(header->visualIndex(logical), target);
    }
    SetRowHeight(layout.rowHeight);
    SetRowIndicator(layout.rowIndicator);
    SetGridLines(layout.gridLines);
    SetAllowColumnMoving(layout.allowColumnMoving);
    SetAllowRowMoving(layout.allowRowMoving);
    SetFooterShown(layout.gridFooter);
    // Fitted again after all widths are applied, since a layout width equal to the built-in one is
    // still fitted to its caption.
    FitDefaultWidthsToCaptions();
    FitNumberColumn();
}

void FileListView::ReadLayout(FileListLayout& layout) const
{
    const QHeaderView* header = horizontalHeader();
    for (TColumnInfo& info : layout.columns) {
        const int logical = info.Index;
        // Only entries already in the layout are updated; internal and out-of-range columns keep
        // their stored values.
        if (logical < 0 || logical >= kFileColumnCount || IsInternal(logical))
            continue;
        info.Position = header->visualIndex(logical);
        info.Visible = !header->isSectionHidden(logical);
        // A hidden section reports no width: keep the one it had when it was shown.
        if (info.Visible)
            info.Width = header->sectionSize(logical);
    }
    layout.fontName = m_fontName;
    layout.fontSize = m_fontSize;
    // The row height is read back from the indicator, which holds it as its default section size.
    layout.rowHeight = m_indicator->defaultSectionSize();
    layout.gridLines = showGrid();
    layout.rowIndicator = !m_indicator->isHidden();
    layout.gridFooter = m_footer->Shown();
    layout.allowRowMoving = m_allowRowMoving;
    layout.allowColumnMoving = header->sectionsMovable();
}

std::vector<int> FileListView::SelectedRows() const
{
    std::vector<int> rows;
    // Each merged range is expanded to every row from first to last inclusive.
    for (const TRowRange& range : SelectedRowRanges())
        for (int r = range.first; r <= range.last; ++r)
            rows.push_back(r);
    return rows;
}

void FileListView::SortByColumn(int column, Qt::SortOrder order)
{
    // Ignores -1, which the header reports when no column is sorted, and any column beyond the
    // model's.
    if (column < 0 || column >= kFileColumnCount)
        return;
    m_model.sort(column, order);
    // The numbers give the new order.
    m_model.RenumNg();
    // Emitted after renumbering, so listeners see the new numbers.
    Q_EMIT RowsReordered();
}

void FileListView::FollowCurrentRow()
{
    // -1 when there is no current index.
    m_indicator->SetCurrentRow(currentIndex().row());
}

void FileListView::OpenFromIcon(const QModelIndex& index)
{
    // Acts only on clicks in the icon column, and only when the parameter allows opening files.
    if (!index.isValid() || index.column() != static_cast<int>(C::colIcon) ||
        !m_params.OpenFileAfterIconClick)
        return;
    const QString path = m_model.GetNgFullFileName(index.row());
    // Nothing opens for a path that is not an existing file, or when no opener is set.
    if (!QFileInfo(path).isFile() || !m_openUrl)
        return;
    m_openUrl(QUrl::fromLocalFile(path));
}

QMimeData* FileListView::RowDragData() const
{
    auto* data = new QMimeData;
    // The process id and the object address together: a pid of 4120 and an address of 0x7f00 give
    // "4120:32512". A drag from another list or process carries another value, so IsOwnRowDrag
    // refuses it.
    const QString identity = QString::number(QApplication::applicationPid()) + QChar(':') +
                             QString::number(reinterpret_cast<quintptr>(this));
    data->setData(kRowDragFormat, identity.toLatin1());
    return data;
}

bool FileListView::IsOwnRowDrag(const QMimeData& data) const
{
    if (!data.hasFormat(kRowDragFormat))
        return false;
    // A fresh identity is built only to compare with; the unique_ptr frees it on return.
    const std::unique_ptr<QMimeData> own(RowDragData());
    return data.data(kRowDragFormat) == own->data(kRowDragFormat);
}

int FileListView::DropRow(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    // A point below the last row drops at RowCount, appending the rows at the end.
    if (!index.isValid())
        return m_model.RowCount();
    const QRect rect = visualRect(index);
    // The lower half of a row drops after it: a row 3 spanning y 60 to 81 has its centre at 70, so
    // y 75 gives 4 and y 65 gives 3.
    return pos.y() > rect.center().y() ? index.row() + 1 : index.row();
}

void FileListView::startDrag(Qt::DropActions)
{
    // Nothing starts while moving is off or nothing is selected; the offered actions are ignored
    // and the drag always moves.
    if (!m_allowRowMoving || SelectedRows().empty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(RowDragData());
    // The move itself happens in dropEvent, so nothing is done with exec's result.
    drag->exec(Qt::MoveAction);
}

std::vector<TRowRange> FileListView::SelectedRowRanges() const
{
    // The list selects whole rows, so every range of the selection spans the row; asking the
    // selection model for its rows instead tests every cell of every selected row.
    std::vector<TRowRange> ranges;
    const QItemSelection selection = selectionModel()->selection();
    ranges.reserve(size_t(selection.size()));
    for (const QItemSelectionRange& range : selection)
        if (range.isValid())
            ranges.push_back({range.top(), range.bottom()});
    // MergeRowRanges combines the ranges before they are returned, and SelectedRows expands the
    // merged result.
    return MergeRowRanges(std::move(ranges));
}

void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData& data = *event->mimeData();
    // Own row drags are accepted only while moving is allowed; any other drag goes to the file
    // drop handler, if one is set.
    if (IsOwnRowDrag(data)) {
        if (!m_allowRowMoving)
            return event->ignore();
        // The view stays in DraggingState for the drag; dropEvent sets it back to NoState.
        setState(DraggingState);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (m_fileDrops)
        m_fileDrops->Enter(event);
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData& data = *event->mimeData();
    if (IsOwnRowDrag(data)) {
        if (!m_allowRowMoving)
            return event->ignore();
        // The base scrolls the list when the drag nears its edge; the drop is decided here.
        QTableView::dragMoveEvent(event);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (m_fileDrops)
        m_fileDrops->Enter(event);
}

void FileListView::dropEvent(QDropEvent* event)
{
    const QMimeData& data = *event->mimeData();
    if (IsOwnRowDrag(data)) {
        // The state is reset before the check, so a refused drop also ends the dragging state.
        setState(NoState);
        if (!m_allowRowMoving)
            return event->ignore();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Rows move to the slot under the drop point and are renumbered before RowsReordered, as
        // after a sort.
        m_model.MoveRows(SelectedRows(), DropRow(event->position().toPoint()));
        m_model.RenumNg();
        Q_EMIT RowsReordered();
        return;
    }
    if (m_fileDrops)
        m_fileDrops->Drop(event);
}

void FileListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The same popup menu opens wherever the list is right-clicked, whatever row is under the
    // cursor.
    m_popupMenu->popup(event->globalPos());
}

void FileListView::SetStyleColors(const TStyleColorSet& colors)
{
    // The platform's colour set clears the style sheet, the delegate's, footer's and indicator's
    // colours, and returns to the native look.
    if (IsPlatformColorSet(colors)) {
        setStyleSheet(QString());
        m_delegate->SetColors(std::nullopt);
        m_indicator->SetArrowColor(QColor());
        if (m_footer)
            m_footer->SetColors(std::nullopt);
        viewport()->update();
        return;
    }
    const auto c = [&colors](TStyleColorSlot slot) { return ToQColor(colors[slot]); };
    const auto css = [&c](TStyleColorSlot slot) { return c(slot).name(); };
    // A grid counts as dark when its cells are darker than its font.
    const bool dark = RelativeLuminance(colors[scGridCell]) < RelativeLuminance(colors[scGridFont]);
    // Captions in whichever of the header and the cell font reads better on the header.
    const QColor headerFont = ReadableOn(c(scGridHeader), c(scGridHeaderFont), c(scGridFont));
    // The rules are scoped by the object names ng and ngIndicator, so only this list, its headers
    // and its indicator take them.
    setStyleSheet(
        QStringLiteral(
            "QTableView#ng { background-color: %1; gridline-color: %2; border: 1px solid %3; }"
            " QTableView#ng QHeaderView { background-color: %4; }"
            " QTableView#ng QHeaderView::section:horizontal { background-color: %4; color: %5; border: none;"
            " border-right: 1px solid %6; border-bottom: 1px solid %6; padding: 2px 4px; }"
            " QTableView#ng QHeaderView#ngIndicator::section { background-color: %7; border: none;"
            " border-right: 1px solid %8; border-bottom: 1px solid %8; }"
            " QTableView#ng QTableCornerButton::section { background-color: %4; border: none;"
            " border-right: 1px solid %6; border-bottom: 1px solid %6; }")
            .arg(css(scGridBackground), css(scGridLines), css(scGridFooterBorder), css(scGridHeader),
                 headerFont.name(), css(scGridHeaderLines), css(scGridIndicator), css(scGridIndicatorLines)));
    FileGridColors grid;
    grid.cell = c(scGridCell);
    grid.unchecked = c(scGridUncheckedCell);
    grid.numberColumns = c(scGridNumberColumns);
    grid.sortShading = c(scGridSortShading);
    grid.font = c(scGridFont);
    // Unchecked rows read as greyed out: a fixed grey on dark grids, the disabled text elsewhere.
    grid.uncheckedFont = dark ? QColor(130, 130, 130) : ToQColor(colors[scLinkDisabled]);
    grid.selection = c(scGridSelection);
    grid.selectedFont = c(scGridSelectedFont);
    grid.selectionUnfocused = c(scGridSelectionUnfocused);
    // The unfocused selected font is whichever of the selected and plain fonts reads better on the
    // unfocused selection.
    grid.selectedFontUnfocused = ReadableOn(grid.selectionUnfocused, grid.selectedFont, grid.font);
    m_delegate->SetColors(grid);
    // The arrow takes the hot-triangle colour or the header font, whichever reads better on the
    // indicator.
    m_indicator->SetArrowColor(ReadableOn(c(scGridIndicator), c(scGridIndicatorHotTriangle), headerFont));
    if (m_footer)
        m_footer->SetColors(
            FileListFooter::Colors{c(scGridFooter), c(scGridFooterSplitter), c(scGridFooterBorder),
                                   ReadableOn(c(scGridFooter), c(scGridFont), c(scGridHeaderFont))});
    // The delegate only stores its colours, so the cells are repainted here to show them.
    viewport()->update();
}

void FileListView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The selection changes colour with the focus.
    viewport()->update();
}

void FileListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Losing focus swaps the selection to its unfocused colours, so the cells are repainted.
    viewport()->update();
}
