// The file list's commands: adding files, folders and list files through their dialogs, saving the
// list, checking, unchecking, removing, and opening a row's folder.
#pragma once

#include "windows/UrlOpener.h"

#include <QObject>
#include <QStringList>

struct AppSession;
class FileListModel;
class FileListView;
class MainActions;
class QWidget;

class ListCommands : public QObject
{
    Q_OBJECT

  public:
    /// Everything given must outlive the commands; dialogs and messages are shown over window.
    ListCommands(QWidget& window, AppSession& session, FileListModel& model, FileListView& view,
                 const MainActions& actions, UrlOpener openUrl);

    /// Save file list: the dialog, then the list written; false when nothing was written.
    bool SaveFileList();
    /// Writes the list's files (chapter rows once, as their file) into the list file; a name
    /// without an extension gets ".lst". A failure is shown in a message and leaves an existing
    /// file whole.
    bool SaveFileListTo(QString fileName);

  Q_SIGNALS:
    void AddFilesRequested(const QStringList& names);
    void AddFolderRequested(const QString& dir);
    void LoadFileListRequested(const QString& lstFile);
    /// A command changed the rows' checks or removed rows.
    void ListChanged();

  private:
    void Wire(const MainActions& a);
    void AddFiles();
    void AddFolder();
    void LoadFileList();
    void ExploreDirectory();

    QWidget& m_window;
    AppSession& m_session;
    FileListModel& m_model;
    FileListView& m_view;
    const MainActions& m_actions;
    UrlOpener m_openUrl;
};
