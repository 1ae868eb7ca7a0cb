// The file list as the user handles it: sorting by a header click, moving rows by dragging, the
// footer under its columns, opening a file from its icon, the column menu and the result colours.
#include "windows/FileListView.h"
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "common/Colors.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/Footer.h"
#include "gui/ConversionController.h"
#include "gui/FileAddController.h"
#include "lang/AppStrings.h"
#include "params/AppParams.h"
#include "params/Types.h"
#include "windows/ErrorLogWindow.h"
#include "windows/FileIconList.h"
#include "windows/FileListDelegate.h"
#include "windows/FileListFooter.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

using C = TFileColumn;

constexpr int Col(TFileColumn c)
{
    return static_cast<int>(c);
}

// Fixture that builds a real view in a plain window, with the view filling the upper part and its
// footer placed under it in the same vertical layout. Each test adds its own rows and shows the
// window itself before it clicks or measures anything.
class FileListViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The params are written into the temporary folder, so an unusable folder stops the test
        // before anything reads them.
        ASSERT_TRUE(m_dir.isValid());
        // The params are filled before the view is made, because the view is given m_params
        // itself. The icon-click and colour tests change them later, and the view must see those
        // changes.
        InitAppParams(m_params, m_dir.path());
        // The list and its footer share these 900 by 400 pixels.
        m_window.resize(900, 400);
        // The layout is parented to the window. With no margins and no spacing, the footer sits
        // directly against the list's lower edge.
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The view keeps the fixture's model, icon list and params. Those members are declared
        // before m_window, so they are destroyed after it, and the view goes with the window
        // first.
        m_view = new FileListView(m_model, m_icons, m_params, &m_window);
        // Stretch 1 gives all spare height to the list, while the footer keeps its own height.
        layout->addWidget(m_view, 1);
        // The view owns the footer, but the caller decides where it goes.
        layout->addWidget(m_view->Footer());
        // Default English texts, so the column menu test can compare captions such as "Audio
        // bitrate [kbit/s]".
        m_view->ApplyTexts(TAppStrings().Main);
        // URLs the view would open are only recorded, so a test can check which file a click would
        // open without starting another program. Returning true tells the view the opening worked.
        m_view->SetUrlOpener([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }

    /// Rows named a, b, c, ... with the sizes given, numbered in their order.
    void AddRows(const std::vector<double>& sizes)
    {
        // Each row is named, numbered and sized from its position in the vector.
        std::vector<TFileRow> rows;
        for (const double size : sizes) {
            TFileRow r;
            r.colActive = true;
            r.colDirectory = m_dir.path();
            // The letter comes from the number of rows built so far: the first row is "a.flv", the
            // second "b.flv", and so on. This lets Names() spell the order with one letter per
            // row.
            r.colFileName = QString(QChar('a' + static_cast<int>(rows.size()))) + QStringLiteral(".flv");
            r.colSize = size;
            // The audio stream is half the file size, so the footer test expects 1.50 MB against a
            // 3.00 MB total.
            r.colAudioStreamSize = size / 2;
            r.colAudioBitrate = 128;
            // The numbers start in step with the order, so Renumbered() holds before any sort or
            // move.
            r.colNo = static_cast<int>(rows.size()) + 1;
            r.colStatus = QStringLiteral("Ready");
            rows.push_back(r);
        }
        m_model.AppendRows(rows);
    }

    // Spells the current row order as first letters. For example, sizes 3000, 1000 and 2000 sorted
    // ascending give "bca".
    QString Names() const
    {
        QString s;
        for (const TFileRow& r : m_model.Rows())
            s += r.colFileName.left(1);
        return s;
    }

    // True when every row's number is its position plus one. A sort or a move must give the
    // numbering 1 to n in the new order.
    bool Renumbered() const
    {
        for (int i = 0; i < m_model.RowCount(); ++i)
            if (m_model.Row(i).colNo != i + 1)
                return false;
        return true;
    }

    // Clicks the middle of a header section. sectionViewportPosition follows moved, resized and
    // scrolled sections, so the click lands on the column wherever it now is. The tests show the
    // window first so that a real click is delivered.
    void ClickHeader(int column)
    {
        QHeaderView* header = m_view->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    /// Drags the selected rows with the list's own drag data and drops them at a point of the rows.
    bool DropSelectedAt(const QPoint& at)
    {
        // The drag data comes from the view itself, so the drop carries the same data a real drag
        // of the selected rows would. The unique_ptr frees it after the three events, which only
        // borrow it.
        std::unique_ptr<QMimeData> data(m_view->RowDragData());
        // Enter, move and drop are sent in the order of a real drag, so the view's enter and move
        // handling runs before the drop.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &drop);
        // Reports whether the view accepted the drop, which the drag test compares with the
        // row-moving option.
        return drop.isAccepted();
    }

    // Declared first, so the folder outlives everything that points into it.
    QTemporaryDir m_dir;
    TAppParams m_params;
    FileListModel m_model;
    FileIconList m_icons;
    QWidget m_window;
    FileListView* m_view = nullptr;
    // Filled by the opener set in SetUp and cleared by the tests that read it.
    QList<QUrl> m_opened;
};

TEST_F(FileListViewTest, AHeaderClickSortsAndNumbersTheRowsAnew)
{
    // Sizes 3000, 1000 and 2000 for a, b and c, so sorting by size gives an order different from
    // sorting by name.
    AddRows({3000, 1000, 2000});
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    // The first click sorts by size ascending: b (1000), c (2000), a (3000). A second click on the
    // same header reverses this to a, c, b. Each sort must also renumber the rows.
    ClickHeader(Col(C::colSize));
    EXPECT_EQ(Names(), QStringLiteral("bca"));
    EXPECT_TRUE(Renumbered());
    ClickHeader(Col(C::colSize));
    EXPECT_EQ(Names(), QStringLiteral("acb"));
    EXPECT_TRUE(Renumbered());
    // A click on another column sorts by that column ascending, back to a, b, c, and moves the
    // header's sort indicator there.
    ClickHeader(Col(C::colFileName));
    EXPECT_EQ(Names(), QStringLiteral("abc"));
    EXPECT_TRUE(Renumbered());
    EXPECT_EQ(m_view->horizontalHeader()->sortIndicatorSection(), Col(C::colFileName));
}

TEST_F(FileListViewTest, DraggedRowsMoveOnlyWhenRowMovingIsAllowed)
{
    // The same drag runs with moving allowed and then forbidden. The model is emptied each time,
    // so the second pass starts again from a, b, c, d.
    for (const bool allowed : {true, false}) {
        m_model.Clear();
        AddRows({1, 2, 3, 4});
        FileListLayout layout;
        layout.allowRowMoving = allowed;
        // The view's drag enabling follows allowRowMoving of the applied layout.
        m_view->ApplyLayout(layout);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        EXPECT_EQ(m_view->dragEnabled(), allowed);

        // Row 2 is c. It is dropped a few pixels inside the top of row 0, so with moving allowed
        // it lands before a, giving "cabd". With moving off, the drop is refused and the order
        // stays "abcd".
        m_view->selectRow(2);
        const QRect first = m_view->visualRect(m_model.index(0, Col(C::colFileName)));
        const bool accepted = DropSelectedAt(first.topLeft() + QPoint(4, 2));
        EXPECT_EQ(accepted, allowed);
        EXPECT_EQ(Names(), allowed ? QStringLiteral("cabd") : QStringLiteral("abcd")) << allowed;
        EXPECT_TRUE(Renumbered());
        if (allowed) {
            // The moved row stays selected, and dropping below the last row puts it at the end.
            EXPECT_EQ(m_view->SelectedRows(), std::vector<int>{0});
            const QRect last = m_view->visualRect(m_model.index(3, Col(C::colFileName)));
            // A drop 8 pixels below the last row's lower edge is below every row, so the selected
            // c goes after d, giving "abdc".
            DropSelectedAt(last.bottomLeft() + QPoint(4, 8));
            EXPECT_EQ(Names(), QStringLiteral("abdc"));
            EXPECT_TRUE(Renumbered());
        }
    }
}

TEST_F(FileListViewTest, TheFooterShowsTheTotalsUnderTheirColumns)
{
    // Files of 1 MiB and 2 MiB: the size total is 3.00 MB and the audio stream total is 1.50 MB.
    // The bitrate column shows the average, 128, after the "AVG" prefix given here.
    AddRows({1048576, 2097152});
    FileListFooter* footer = m_view->Footer();
    // The footer texts are computed from the rows and set on the footer directly, with "." as the
    // decimal separator.
    footer->SetTexts(CalcFooter(m_model.Rows(), QStringLiteral("AVG"), QLatin1Char('.')));
    QHeaderView* header = m_view->horizontalHeader();
    // The audio stream size section is unhidden here so that its footer cell can be checked.
    header->setSectionHidden(Col(C::colAudioStreamSize), false);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    EXPECT_TRUE(footer->isVisible());
    // In window coordinates, the footer's top lies below the list's top.
    EXPECT_GT(footer->mapTo(&m_window, QPoint(0, 0)).y(), m_view->mapTo(&m_window, QPoint(0, 0)).y());
    EXPECT_EQ(footer->Texts().colSize, QStringLiteral("3.00 MB"));
    EXPECT_EQ(footer->Texts().colAudioStreamSize, QStringLiteral("1.50 MB"));
    EXPECT_EQ(footer->Texts().colAudioBitrate, QStringLiteral("AVG  128.00"));

    // Each cell starts where its column's header section starts, on the screen.
    const auto headerLeft = [&](int column) {
        // Screen x of a section's left edge as currently drawn, after moves and horizontal
        // scrolling.
        return header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)).x();
    };
    const auto cellLeft = [&](int column) {
        // CellRect is in footer coordinates, so it is mapped to the screen to compare with the
        // header.
        return footer->mapToGlobal(footer->CellRect(column).topLeft()).x();
    };
    const int size = Col(C::colSize);
    // The size column is moved to the front, then, after column No is widened to 90, moved to
    // visual position 6. After each change the cell must start at its section and have the same
    // width.
    header->moveSection(header->visualIndex(size), 0);
    EXPECT_EQ(cellLeft(size), headerLeft(size));
    header->resizeSection(Col(C::colNo), 90);
    header->moveSection(header->visualIndex(size), 6);
    EXPECT_EQ(cellLeft(size), headerLeft(size));
    EXPECT_EQ(footer->CellRect(size).width(), header->sectionSize(size));
    // A hidden column has an empty footer cell, and the cells after it close up, so the size cell
    // still lines up.
    header->setSectionHidden(Col(C::colDirectory), true);
    EXPECT_TRUE(footer->CellRect(Col(C::colDirectory)).isEmpty());
    EXPECT_EQ(cellLeft(size), headerLeft(size));

    // The footer's scroll bar scrolls the list, and the cells go with it.
    header->resizeSection(Col(C::colFileName), 2000);
    // The horizontal scroll bar lives in the footer and is found by its object name.
    QScrollBar* bar = footer->findChild<QScrollBar*>(QStringLiteral("ngFooterScrollBar"));
    ASSERT_NE(bar, nullptr);
    // A 2000-pixel file name column makes the columns wider than the view, so the bar appears with
    // room to scroll. The wait is needed because the layout settles in later events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }));
    const int before = cellLeft(size);
    // Moving the footer's bar to its end must set the list's own bar to the same value and shift
    // the cells left, still under their sections.
    bar->setValue(bar->maximum());
    EXPECT_EQ(m_view->horizontalScrollBar()->value(), bar->maximum());
    EXPECT_LT(cellLeft(size), before);
    EXPECT_EQ(cellLeft(size), headerLeft(size));

    // Without the footer the list has its own scroll bar again.
    FileListLayout layout;
    // With the footer turned off, it is hidden and the list shows its own bar as needed.
    layout.gridFooter = false;
    m_view->ApplyLayout(layout);
    EXPECT_FALSE(footer->isVisible());
    EXPECT_EQ(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(FileListViewTest, AClickOnTheIconOpensTheFileWhenTheOptionIsOn)
{
    AddRows({1, 2});
    // Only b.flv exists on disk. a.flv does not, so a click on row 0's icon must open nothing.
    QFile file(m_dir.filePath(QStringLiteral("b.flv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    // Clicks the centre of one cell, given by row and column.
    const auto click = [&](int row, TFileColumn column) {
        const QRect cell = m_view->visualRect(m_model.index(row, Col(column)));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // For each option value the test clicks row 1's icon, row 1's name and row 0's icon. Only the
    // first click opens anything, and only when the option is on. A name click never opens the
    // file.
    for (const bool option : {false, true}) {
        // The option is changed after the view was made, so the view must read it at click time.
        m_params.OpenFileAfterIconClick = option;
        m_opened.clear();
        click(1, C::colIcon);
        click(1, C::colFileName);
        click(0, C::colIcon); // its file does not exist
        EXPECT_EQ(m_opened, option ? QList<QUrl>{QUrl::fromLocalFile(file.fileName())} : QList<QUrl>{})
            << option;
    }
}

TEST_F(FileListViewTest, TheColumnMenuListsTheColumnsInGroupsAndTheCheckColumnStays)
{
    QStringList items;
    // Each action becomes "objectName=text" and each separator "-". One comparison then checks the
    // order, the groups, the names and the English captions together.
    for (QAction* a : m_view->ColumnMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QChar('=') + a->text());
    const QStringList expected{"actColNoVisible=No",
                               "actColIconVisible=Icon",
                               "actColFullFileNameVisible=Full file name",
                               "actColFileNameVisible=File",
                               "actColDirectoryVisible=Directory",
                               "actColSizeVisible=Size",
                               "actColDurationVisible=Duration",
                               "-",
                               "actColAudioVisible=Audio",
                               "actColAudioCodecVisible=Audio codec",
                               "actColAudioCodecIDVisible=Audio codec ID",
                               "actColAudioProfileVisible=Audio profile",
                               "actColAudioBitrateVisible=Audio bitrate [kbit/s]",
                               "actColAudioChannelsVisible=Channels",
                               "actColAudioSamplingVisible=Sampling [Hz]",
                               "actColAudioStreamSizeVisible=Audio stream size",
                               "-",
                               "actColVideoVisible=Video",
                               "-",
                               "actColMenuVisible=Menu",
                               "actColChapterCountVisible=Chapters",
                               "actColChapterTitleVisible=Chapter title",
                               "actColChapterStartVisible=Chapter start",
                               "actColChapterEndVisible=Chapter end",
                               "actColChapterNoVisible=Chapter No",
                               "-",
                               "actColTagArtistVisible=Artist",
                               "actColTagTitleVisible=Title",
                               "actColTagAlbumVisible=Album",
                               "actColTagYearVisible=Year",
                               "actColTagTrackNoVisible=Track No",
                               "actColTagGenreVisible=Genre",
                               "-",
                               "actColStatusVisible=Status"};
    EXPECT_EQ(items, expected);

    // A stored layout cannot hide the check column; the menu's items do hide theirs.
    FileListLayout layout;
    // A stored layout with every column hidden.
    for (TColumnInfo& info : layout.columns)
        info.Visible = false;
    m_view->ApplyLayout(layout);
    QHeaderView* header = m_view->horizontalHeader();
    // The check column stays shown despite the layout, while the others, such as No, are hidden.
    EXPECT_FALSE(header->isSectionHidden(Col(C::colActive)));
    EXPECT_TRUE(header->isSectionHidden(Col(C::colNo)));
    QAction* size = m_view->ColumnMenu()->findChild<QAction*>(QStringLiteral("actColSizeVisible"));
    ASSERT_NE(size, nullptr);
    // Checking a menu item shows its column at once, and unchecking it hides it again.
    size->setChecked(true);
    EXPECT_FALSE(header->isSectionHidden(Col(C::colSize)));
    size->setChecked(false);
    EXPECT_TRUE(header->isSectionHidden(Col(C::colSize)));
}

// Reads the colours the delegate gives a cell.
class DelegateProbe : public FileListDelegate
{
  public:
    using FileListDelegate::FileListDelegate;
    // Fills a style option the way painting would and reads its text colour, so the colour is seen
    // without drawing anything.
    QColor TextColor(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.palette.color(QPalette::Text);
    }
};

TEST_F(FileListViewTest, EachOutcomeColoursItsRowWithTheProgramsColour)
{
    // The params hold colours in a packed form that GetRValue, GetGValue and GetBValue take apart.
    // They are turned into QColor for comparison.
    const QColor ok(GetRValue(m_params.ColorOK), GetGValue(m_params.ColorOK), GetBValue(m_params.ColorOK));
    const QColor error(GetRValue(m_params.ColorError), GetGValue(m_params.ColorError),
                       GetBValue(m_params.ColorError));
    const QColor warned(GetRValue(m_params.ColorWarning), GetGValue(m_params.ColorWarning),
                        GetBValue(m_params.ColorWarning));
    // The warning colour must differ from both of the others, or a wrong colour on the warning
    // case would go unnoticed.
    ASSERT_NE(warned, ok);
    ASSERT_NE(warned, error);
    const DelegateProbe probe(m_icons, m_params);
    // A row that has not been run keeps the application palette's text colour.
    const QColor plain = QApplication::palette().color(QPalette::Text);
    struct Case
    {
        TRowOutcome outcome;
        QColor color;
    };
    // Skipped counts with the successes and Aborted with the failures.
    const Case cases[] = {{TRowOutcome::Ok, ok},
                          {TRowOutcome::OkRenamed, ok},
                          {TRowOutcome::OkOverwritten, ok},
                          {TRowOutcome::Skipped, ok},
                          {TRowOutcome::Failed, error},
                          {TRowOutcome::Aborted, error},
                          {TRowOutcome::OkWarnings, warned},
                          {TRowOutcome::NotStarted, plain}};
    AddRows({1});
    for (const Case& c : cases) {
        m_model.SetOutcome(0, c.outcome, 0);
        // The name cell and the status cell both carry the row's colour.
        for (const TFileColumn column : {C::colFileName, C::colStatus})
            EXPECT_EQ(probe.TextColor(m_model.index(0, Col(column))), c.color) << static_cast<int>(c.outcome);
    }

    // The colours are changed after the outcome was set, and the probe must see the new values. So
    // the delegate reads the params when a cell is drawn, not when the outcome changes.
    m_model.SetOutcome(0, TRowOutcome::Failed, 1);
    m_params.ColorError = MakeColor(10, 200, 30);
    EXPECT_EQ(probe.TextColor(m_model.index(0, Col(C::colStatus))), QColor(10, 200, 30));
    m_model.SetOutcome(0, TRowOutcome::Ok, 0);
    m_params.ColorOK = MakeColor(1, 2, 3);
    EXPECT_EQ(probe.TextColor(m_model.index(0, Col(C::colStatus))), QColor(1, 2, 3));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list in the real program after a run, in each language: finished rows in their colours, the
// footer under its columns and the column menu; the pictures are kept in build/screenshots
// (scripts/screenshots.sh runs this under Xvfb for the real look).
namespace {

// Combines the program folder fixture with a language name as the test parameter.
class FileListLanguage : public ProgramFolder, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(FileListLanguage, AfterARunTheStatusesFitAndTheMenuShowsTheColumns)
{
    const MediaFixtures& media = MediaFixtures::Get();
    // The media fixtures must have found their folder, or there is nothing to convert.
    ASSERT_FALSE(media.dir.isEmpty());
    const QString language = QString::fromLatin1(GetParam());
    // The converted files go into this folder.
    QDir().mkpath(Path("out"));
    // The settings are written into the language's own settings file, so the program starts in
    // that language.
    WriteSettings("Jobs=1\r\nAcceptAllMediaFiles=1\r\nWidth=1024\r\nHeight=600\r\n",
                  language.toUtf8() + ".ini");
    auto app = Start();
    // Output is pointed at the out folder made above.
    app->Session().settings.output.outDirMode = 4;
    app->Session().settings.output.outDir = Path("out");
    MainWindow& window = app->Window();
    window.show();
    // The spy is made before AddFiles, so an Idle emitted while adding is not missed.
    QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
    // Two real media files and one garbage file must give three rows.
    app->Adder().AddFiles({media.flvMp3, media.flvAac, media.garbageFlv});
    ASSERT_TRUE(idle.wait(kWaitMs));
    FileListModel& model = app->Model();
    ASSERT_EQ(model.RowCount(), 3);

    // The second file once alone, then all: ok, renamed, failed.
    QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
    // First only row 1 is converted. Then all rows are converted: row 0 must end Ok, row 1 must
    // show the renamed text, and the garbage row must fail.
    model.SetCheckedWhere([](int row, const TFileRow&) { return row == 1; });
    app->Converter().Convert();
    ASSERT_TRUE(finished.wait(kWaitMs));
    model.SetCheckedWhere([](int, const TFileRow&) { return true; });
    app->Converter().Convert();
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The error log is hidden so it stays out of the pictures.
    app->Errors().hide();
    const TMainModuleStrings& texts = app->Session().strings.Main;
    EXPECT_EQ(model.Row(0).outcome, TRowOutcome::Ok);
    EXPECT_EQ(model.Row(1).colStatus, texts.OK_Renamed);
    EXPECT_EQ(model.Row(2).outcome, TRowOutcome::Failed);

    FileListView* list = window.FileList();
    // A column the menu shows shows its whole caption too.
    list->ColumnMenu()->findChild<QAction*>(QStringLiteral("actColAudioStreamSizeVisible"))->setChecked(true);
    const int streamSize = Col(C::colAudioStreamSize);
    EXPECT_LE(list->horizontalHeader()->fontMetrics().horizontalAdvance(
                  model.headerData(streamSize, Qt::Horizontal).toString()),
              list->horizontalHeader()->sectionSize(streamSize));
    // The temporary folder says nothing: its room goes to the status, moved next to the names.
    QHeaderView* header = list->horizontalHeader();
    // The directory column is hidden and status is moved to just after the file name.
    header->setSectionHidden(Col(C::colDirectory), true);
    header->moveSection(header->visualIndex(Col(C::colStatus)), header->visualIndex(Col(C::colFileName)) + 1);
    list->clearSelection();
    // Pending events are handled before the widths are measured.
    QCoreApplication::processEvents();
    // Every status is shown whole in its column.
    const int status = Col(C::colStatus);
    for (int row = 0; row < model.RowCount(); ++row) {
        const QString text = model.index(row, status).data().toString();
        // Each status text plus 8 pixels must fit within the status section's width.
        EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + 8,
                  list->horizontalHeader()->sectionSize(status))
            << text.toStdString();
    }
    // Once the stream size column is shown, its footer cell has a total.
    EXPECT_FALSE(list->Footer()->Texts().colAudioStreamSize.isEmpty());

    // The settings area folded, so the pictures show the list's columns up to the status.
    window.SetSettingsPanelHidden(true);
    QCoreApplication::processEvents();
    // The pictures go into the screenshots folder of the build directory.
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + "/list-after-run-" + language + ".png"));
    // The list's lower edge with the footer, large enough to read.
    QWidget* listArea = list->parentWidget();
    // A band covering the last 60 pixels of the list plus the whole footer, in the coordinates of
    // the list's parent.
    const QRect band(list->mapTo(listArea, QPoint(0, list->height() - 60)),
                     QSize(list->width(), 60 + list->Footer()->height()));
    EXPECT_TRUE(listArea->grab(band).save(shots + "/footer-" + language + ".png"));
    QMenu* menu = list->ColumnMenu();
    // The menu pops up 40 pixels inside the list's corner and is waited for before it is grabbed.
    menu->popup(list->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(menu->grab().save(shots + "/column-menu-" + language + ".png"));
    menu->hide();
}

// One instance per language, named after it.
INSTANTIATE_TEST_SUITE_P(Languages, FileListLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
