// The "Directories" window over the program's folder list: opened from the Output panel's command,
// rows added, dropped, moved, removed, exported and imported, then kept by OK or dropped by Cancel,
// and the list written back to directories.ini at exit.
#include "ProgramFolder.h"
#include "app/ListFile.h"
#include "windows/ListFileEditWindow.h"
#include "windows/ListFileGrid.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

namespace {

class ListFileEditTest : public ProgramFolder
{
  protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        for (const char* name : {"music/a", "music/b", "music/c", "music/d", "current"})
            QDir().mkpath(Path(name));
        WriteSettings("");
    }

    /// The program started on a folder list of A (on) and B (off), showing "current" as the output folder.
    std::unique_ptr<DesktopApp> StartWithList()
    {
        QString listFile;
        {
            auto probe = Start();
            listFile = probe->Session().params.ListFile_Directories;
        }
        m_listFile = listFile;
        QDir().mkpath(QFileInfo(listFile).absolutePath());
        EXPECT_TRUE(
            SaveListFile(listFile, {{true, Path("music/a")}, {false, Path("music/b")}}, true, {}, true));
        auto app = Start();
        AppSession& s = app->Session();
        s.settings.output.outDirMode = 4;
        s.settings.output.outDir = Path("current");
        app->Window().SetValues();
        app->Window().show();
        return app;
    }

    /// Runs the command; while the editor is up, the step works on it.
    static void Edit(DesktopApp& app, const std::function<void(ListFileEditWindow&)>& step)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<ListFileEditWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            ran = true;
            step(*editor);
        });
        QAction* command = Action(app, "actEditOutputDirList");
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(ran);
    }

    static QStringList Rows(const QList<TListFileRec>& list)
    {
        QStringList rows;
        for (const TListFileRec& rec : list)
            rows << QString::number(rec.Active) + ' ' + rec.ItemValue;
        return rows;
    }

    static void Drop(QWidget* target, QMimeData& data, const QPoint& at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    QString m_listFile;
};

TEST_F(ListFileEditTest, EditsTheListAndOkKeepsItThroughDirectoriesIni)
{
    auto app = StartWithList();
    const QString a = Path("music/a"), b = Path("music/b"), c = Path("music/c"), d = Path("music/d");
    const QString current = Path("current");
    Edit(*app, [&](ListFileEditWindow& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Directories"));
        // The folder shown in the Output panel is not listed: it comes as a checked row.
        EXPECT_EQ(Rows(editor.SaveGridData()), QStringList({"1 " + a, "0 " + b, "1 " + current + "/"}));
        EXPECT_TRUE(editor.AddDirectoryToList(c));
        EXPECT_FALSE(editor.AddDirectoryToList(c + "/")); // the same folder

        // A folder dropped from a file manager is added; a file, or a second item, is not.
        ListFileGrid* grid = editor.Grid();
        QMimeData folder;
        folder.setUrls({QUrl::fromLocalFile(d), QUrl::fromLocalFile(Path("music"))});
        Drop(grid->viewport(), folder, grid->viewport()->rect().center());
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(Path("Vorcasta.ini"))});
        Drop(grid->viewport(), file, grid->viewport()->rect().center());
        EXPECT_EQ(grid->rowCount(), 5);

        // Rows dragged inside the grid move: the first one to the end.
        grid->selectRow(0);
        std::unique_ptr<QMimeData> rows(grid->model()->mimeData(grid->selectionModel()->selectedIndexes()));
        Drop(grid->viewport(), *rows, QPoint(5, grid->viewport()->height() - 2));
        EXPECT_EQ(Rows(editor.SaveGridData()),
                  QStringList({"0 " + b, "1 " + current + "/", "1 " + c, "1 " + d, "1 " + a}));

        // Remove selected rows, select and unselect all follow the selection.
        QAction* remove = editor.ActionByName("actRemoveSelected");
        QAction* selectAll = editor.ActionByName("actSelectAll");
        QAction* unselectAll = editor.ActionByName("actUnselectAll");
        grid->clearSelection();
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_FALSE(unselectAll->isEnabled());
        selectAll->trigger();
        EXPECT_FALSE(selectAll->isEnabled());
        EXPECT_TRUE(unselectAll->isEnabled());
        unselectAll->trigger();
        grid->selectRow(0);
        ASSERT_TRUE(remove->isEnabled());
        remove->trigger();
        EXPECT_EQ(grid->rowCount(), 4);

        // Export, change, import: the file's rows come back, trailing separators removed.
        ASSERT_TRUE(editor.SaveListTo(Path("mine.dirlist")));
        editor.ActionByName("actAddNewRow")->trigger();
        EXPECT_EQ(grid->rowCount(), 5);
        editor.LoadListFrom(Path("mine.dirlist"));
        EXPECT_EQ(Rows(editor.SaveGridData()), QStringList({"1 " + current, "1 " + c, "1 " + d, "1 " + a}));
        editor.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    const QStringList kept{"1 " + current, "1 " + c, "1 " + d, "1 " + a};
    EXPECT_EQ(Rows(app->Session().params.ArrListOutputDirectories), kept);
    auto* box = app->Window().findChild<QComboBox*>(QStringLiteral("cbOutDir"));
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(3), a);
    EXPECT_EQ(box->currentText(), current);

    // Cancel leaves the list as it was.
    Edit(*app, [](ListFileEditWindow& editor) {
        editor.ActionByName("actSelectAll")->trigger();
        editor.ActionByName("actRemoveSelected")->trigger();
        EXPECT_TRUE(editor.SaveGridData().isEmpty());
        editor.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_EQ(Rows(app->Session().params.ArrListOutputDirectories), kept);

    // At exit the list goes to directories.ini, and the next start reads it back.
    app->Window().close();
    ASSERT_TRUE(app->Ended());
    QList<TListFileRec> written;
    LoadListFile(m_listFile, written, true);
    EXPECT_EQ(Rows(written), kept);
}

class ListFileEditLanguage : public ListFileEditTest, public ::testing::WithParamInterface<const char*>
{
};

// The texts come from the language file and no button or header cuts its caption; the picture is
// kept in build/screenshots (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(ListFileEditLanguage, TextsFromTheLanguageFileFitTheWindow)
{
    const QString language = QString::fromLatin1(GetParam());
    WriteSettings("", language.toUtf8() + ".ini");
    auto app = StartWithList();
    const TDirectoryListModuleStrings& texts = app->Session().strings.DirectoryList;
    Edit(*app, [&](ListFileEditWindow& editor) {
        EXPECT_EQ(editor.windowTitle(), texts.Caption);
        EXPECT_EQ(editor.ActionByName("actLoadList")->toolTip(), texts.actLoadList);
        QCoreApplication::processEvents();
        for (const QPushButton* button : editor.findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        auto* info = editor.findChild<QLabel*>(QStringLiteral("lblDragInfo"));
        EXPECT_GE(info->width(), info->sizeHint().width());
        editor.Grid()->selectRow(1);
        const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
        QDir().mkpath(shots);
        EXPECT_TRUE(editor.grab().save(shots + "/dirlist-" + language + ".png"));
        editor.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, ListFileEditLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
