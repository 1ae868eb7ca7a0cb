// The file list view: columns, menus, drops.
#include "windows/FileListView.h"

#include "filelist/CellDisplay.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "windows/FileListDelegate.h"
#include "windows/DroppedPaths.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QStyle>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

namespace {

bool IsInternal(int column)
{
    return FileColumnDefs()[static_cast<size_t>(column)].tag == kInternalColumnTag;
}

} // namespace

FileListView::FileListView(FileListModel& model, const FileIconList& icons, QWidget* parent)
    : QTableView(parent), m_model(model), m_delegate(new FileListDelegate(icons, this)),
      m_columnMenu(new QMenu(this)), m_popupMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("ng"));
    setModel(&model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_columnMenu->popup(horizontalHeader()->mapToGlobal(pos)); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::SelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FileListView::SelectionChanged);
    BuildColumnMenu();
    ApplyLayout(FileListLayout());
}

void FileListView::BuildColumnMenu()
{
    m_columnMenu->setObjectName(QStringLiteral("mnuColumns"));
    for (int c = 0; c < kFileColumnCount; ++c) {
        if (IsInternal(c))
            continue;
        auto* action = m_columnMenu->addAction(FileColumnName(static_cast<TFileColumn>(c)));
        action->setObjectName(QStringLiteral("mnu_") + FileColumnName(static_cast<TFileColumn>(c)));
        action->setCheckable(true);
        action->setData(c);
        connect(action, &QAction::toggled, this, [this, c](bool on) {
            horizontalHeader()->setSectionHidden(c, !on);
            if (on && horizontalHeader()->sectionSize(c) < 8)
                horizontalHeader()->resizeSection(c, FileColumnDefs()[static_cast<size_t>(c)].width);
        });
    }
    connect(m_columnMenu, &QMenu::aboutToShow, this, &FileListView::RefreshColumnMenu);
}

void FileListView::RefreshColumnMenu()
{
    for (QAction* action : m_columnMenu->actions()) {
        const QSignalBlocker block(action);
        action->setChecked(!horizontalHeader()->isSectionHidden(action->data().toInt()));
    }
}

void FileListView::ApplyTexts(const TMainModuleStrings& texts)
{
    QStringList captions;
    for (int c = 0; c < kFileColumnCount; ++c)
        captions << ColumnHeaderCaption(static_cast<TFileColumn>(c), texts);
    m_model.SetDisplayTexts(captions, texts.Yes);
    m_columnMenu->setTitle(texts.mnuColumns);
    for (QAction* action : m_columnMenu->actions()) {
        const auto column = static_cast<TFileColumn>(action->data().toInt());
        const QString caption = ColumnHeaderCaption(column, texts);
        // The picture columns have no header text; the menu names them by their check box / icon.
        action->setText(caption.isEmpty() ? FileColumnName(column).mid(3) : caption);
    }
    m_delegate->ApplyTexts(texts);
    FitDefaultWidthsToCaptions();
}

void FileListView::FitDefaultWidthsToCaptions()
{
    // A column still at its built-in width shows its whole caption (the Polish and German ones are
    // longer); a width the user chose stays as it is.
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < kFileColumnCount; ++c) {
        const int width = FileColumnDefs()[static_cast<size_t>(c)].width;
        if (header->isSectionHidden(c) || header->sectionSize(c) != width)
            continue;
        const QString caption = model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int needed = header->fontMetrics().horizontalAdvance(caption) + 4 * margin;
        header->resizeSection(c, std::max(width, needed));
    }
}

void FileListView::ApplyLayout(const FileListLayout& layout)
{
    QHeaderView* header = horizontalHeader();
    QList<TColumnInfo> columns = layout.columns;
    std::stable_sort(columns.begin(), columns.end(),
                     [](const TColumnInfo& a, const TColumnInfo& b) { return a.Position < b.Position; });
    for (const TColumnInfo& info : columns) {
        const int logical = info.Index;
        if (logical < 0 || logical >= kFileColumnCount)
            continue;
        header->resizeSection(logical, info.Width > 0 ? info.Width : DefaultColumnWidth(info.Name));
        header->setSectionHidden(logical, !info.Visible || IsInternal(logical));
        const int target = std::clamp(static_cast<int>(info.Position), 0, kFileColumnCount - 1);
        header->moveSection(header->visualIndex(logical), target);
    }
    verticalHeader()->setDefaultSectionSize(layout.rowHeight);
    setShowGrid(layout.gridLines);
    header->setSectionsMovable(layout.allowColumnMoving);
    FitDefaultWidthsToCaptions();
}

void FileListView::ReadLayout(FileListLayout& layout) const
{
    const QHeaderView* header = horizontalHeader();
    for (TColumnInfo& info : layout.columns) {
        const int logical = info.Index;
        if (logical < 0 || logical >= kFileColumnCount || IsInternal(logical))
            continue;
        info.Position = header->visualIndex(logical);
        info.Visible = !header->isSectionHidden(logical);
        // A hidden section reports no width: keep the one it had when it was shown.
        if (info.Visible)
            info.Width = header->sectionSize(logical);
    }
}

std::vector<int> FileListView::SelectedRows() const
{
    std::vector<int> rows;
    for (const TRowRange& range : SelectedRowRanges())
        for (int r = range.first; r <= range.last; ++r)
            rows.push_back(r);
    return rows;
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
    return MergeRowRanges(std::move(ranges));
}

void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileListView::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedPaths(*event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT PathsDropped(paths);
}

void FileListView::contextMenuEvent(QContextMenuEvent* event)
{
    m_popupMenu->popup(event->globalPos());
}
