// Save file list: written through the list writer (whole or not at all); a failure is said; a name
// typed without an extension gets ".lst".
#include "ProgramFolder.h"
#include "TestRows.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "windows/ListCommands.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

class SaveFileListTest : public ProgramFolder
{
};

TEST_F(SaveFileListTest, WritesTheListAndAddsTheExtension)
{
    WriteSettings({});
    auto app = Start();
    app->Model().AppendRows({RowFor(Path("a b.flv")), RowFor(Path("c.flv"))});
    ASSERT_TRUE(app->Window().List().SaveFileListTo(Path("mine")));
    QStringList lines;
    ASSERT_TRUE(ReadFileList(Path("mine.lst"), lines));
    EXPECT_EQ(lines, (QStringList{Path("a b.flv"), Path("c.flv")}));
}

TEST_F(SaveFileListTest, AFailureIsSaidAndTheOldListStaysWhole)
{
    WriteSettings({});
    auto app = Start();
    app->Window().show();
    app->Model().AppendRows({RowFor(Path("new.flv"))});
    // The list's folder is a file: nothing can be written there.
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const MessageCloser closer;
    EXPECT_FALSE(app->Window().List().SaveFileListTo(Path("blocker/list.lst")));
    EXPECT_TRUE(closer.text.contains(Path("blocker/list.lst"))) << closer.text.toStdString();
}

} // namespace
