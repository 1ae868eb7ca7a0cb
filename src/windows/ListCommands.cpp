// The file list's commands.
#include "windows/ListCommands.h"

#include "app/AppLifecycle.h"
#include "filelist/FileListFile.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListOps.h"
#include "filelist/MediaExtensions.h"
#include "lang/FormatMsg.h"
#include "windows/DialogFilter.h"
#include "windows/FileListView.h"
#include "windows/MainActions.h"
#include "windows/MessageBoxes.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// The commands are parented to the window, so they are deleted with it. All actions are connected
// here, once.
ListCommands::ListCommands(QWidget& window, AppSession& session, FileListModel& model, FileListView& view,
                           const MainActions& actions, UrlOpener openUrl)
    : QObject(&window), m_window(window), m_session(session), m_model(model), m_view(view),
      m_actions(actions), m_openUrl(std::move(openUrl))
{
    Wire(actions);
}

void ListCommands::Wire(const MainActions& a)
{
    // Wraps a list operation into a slot that runs it and then emits ListChanged, so each check or
    // remove command below reports its change the same way.
    const auto onList = [this](auto op) {
        return [this, op] {
            op();
            Q_EMIT ListChanged();
        };
    };
    connect(a.actAddFiles, &QAction::triggered, this, &ListCommands::AddFiles);
    connect(a.actAddFolder, &QAction::triggered, this, &ListCommands::AddFolder);
    connect(a.actLoadFileList, &QAction::triggered, this, &ListCommands::LoadFileList);
    connect(a.actSaveFileList, &QAction::triggered, this, &ListCommands::SaveFileList);
    connect(a.actCheckAll, &QAction::triggered, this, onList([this] { CheckAll(m_model); }));
    connect(a.actUncheckAll, &QAction::triggered, this, onList([this] { UncheckAll(m_model); }));
    connect(a.actInvertSelection, &QAction::triggered, this, onList([this] { InvertSelection(m_model); }));
    // The selected rows are read from the view when the action fires, not when it is connected.
    connect(a.actCheckSelected, &QAction::triggered, this,
            onList([this] { CheckSelected(m_model, m_view.SelectedRows()); }));
    connect(a.actUncheckSelected, &QAction::triggered, this,
            onList([this] { UncheckSelected(m_model, m_view.SelectedRows()); }));
    connect(a.actRemoveChecked, &QAction::triggered, this, onList([this] { RemoveChecked(m_model); }));
    connect(a.actClearFileList, &QAction::triggered, this, onList([this] { ClearFileList(m_model); }));
    connect(a.actExploreDirectory, &QAction::triggered, this, &ListCommands::ExploreDirectory);
}

void ListCommands::ExploreDirectory()
{
    // With no current row, the index is invalid and its row is -1. Only a row the model reports as
    // valid goes on.
    const int row = m_view.currentIndex().row();
    if (!m_model.IsValidRowIndex(row))
        return;
    const QString dir = m_model.GetNgDirectory(row);
    // The row's folder is checked at the time of the command, since it may have been moved or
    // deleted after the file was listed.
    if (!QFileInfo(dir).isDir()) {
        ShowWarning(&m_window,
                    QStringLiteral("Directory \"%1\" does not exists!").arg(QDir::toNativeSeparators(dir)),
                    QStringLiteral("Warning"));
        return;
    }
    // File managers have no common way to select a file: its folder is opened.
    m_openUrl(QUrl::fromLocalFile(dir));
}

void ListCommands::AddFiles()
{
    const bool everyMedia = m_session.params.AcceptAllMediaFiles;
    // The masks come separated by ';' and the dialog wants spaces. For example, "*.mp4;*.avi"
    // becomes "*.mp4 *.avi", and the filter then ends in "(*.mp4 *.avi *.MP4 *.AVI)".
    const QString masks = OpenDialogMask(everyMedia).replace(QChar(';'), QChar(' '));
    // The dialog matches names case-sensitively here, and cameras write MVI_0001.MP4.
    const QString filter = DialogFilter(everyMedia ? m_session.strings.Main.dlgOpen_FilterMedia
                                                   : m_session.strings.Main.dlgOpen_Filter1) +
                           QStringLiteral(" (") + masks + QChar(' ') + masks.toUpper() + QChar(')');
    // A cancelled dialog gives an empty list, and nothing is requested. Adding the files is left
    // to whoever handles the signal.
    const QStringList names = QFileDialog::getOpenFileNames(&m_window, m_actions.actAddFiles->text(),
                                                            m_session.settings.lastDir, filter);
    if (!names.isEmpty())
        Q_EMIT AddFilesRequested(names);
}

void ListCommands::AddFolder()
{
    const QString dir = QFileDialog::getExistingDirectory(&m_window, m_actions.actAddFolder->text(),
                                                          m_session.settings.lastDir);
    // A cancelled dialog gives an empty name, so no signal is sent.
    if (!dir.isEmpty())
        Q_EMIT AddFolderRequested(dir);
}

void ListCommands::LoadFileList()
{
    const QString name =
        QFileDialog::getOpenFileName(&m_window, m_actions.actLoadFileList->text(), m_session.settings.lastDir,
                                     DialogFilter(m_session.strings.Main.dlgOpenFileList_Filter));
    if (!name.isEmpty())
        Q_EMIT LoadFileListRequested(name);
}

bool ListCommands::SaveFileList()
{
    const QString name =
        QFileDialog::getSaveFileName(&m_window, m_actions.actSaveFileList->text(), m_session.settings.lastDir,
                                     DialogFilter(m_session.strings.Main.dlgSaveFileList_Filter));
    // On cancel the name is empty, so nothing is written and false is returned.
    return !name.isEmpty() && SaveFileListTo(name);
}

bool ListCommands::SaveFileListTo(QString fileName)
{
    // Only a name with no extension gets ".lst": "films" becomes "films.lst", while "films.txt" is
    // kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".lst");
    QStringList names;
    // Chapter rows are skipped, so the names come only from the other rows, in row order.
    for (int row = 0; row < m_model.RowCount(); ++row)
        if (!m_model.IsChapterRow(row))
            names << m_model.GetNgFullFileName(row);
    QString error;
    QStringList refused;
    // On failure the writer fills error, and the message shows the file name with it.
    if (!WriteFileList(fileName, names, &error, &refused)) {
        ShowWarning(&m_window, FormatMsg(m_session.strings.Main.CantSaveFileList, fileName, error));
        return false;
    }
    // A name with a line break would come back as two names: it is left out, and said.
    if (!refused.isEmpty())
        ShowWarning(&m_window,
                    FormatMsg(m_session.strings.Main.NamesLeftOutOfList, refused.join(QChar('\n'))));
    return true;
}
