// The desktop program put together: the core's start-up, the list model, the main window and the
// background adding, wired in one place; shut-down when the window closes.
#pragma once

#include "app/AppLifecycle.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListModel.h"
#include "windows/FileIconList.h"

#include <memory>

class CmdLineController;
class FileAddController;
class PreviewController;
class MainWindow;

class DesktopApp
{
  public:
    /// Runs the start-up steps and builds the window (not shown yet); files named on the command
    /// line start adding in the background.
    explicit DesktopApp(const StartUpEnv& env);
    ~DesktopApp();

    MainWindow& Window() { return *m_window; }
    FileListModel& Model() { return m_model; }
    FileAddController& Adder() { return *m_adder; }
    PreviewController& Preview() { return *m_preview; }
    AppSession& Session() { return m_session; }
    /// The shut-down steps (settings file, folder list, last profile); run once, on close.
    void ShutDown();

  private:
    void Wire();

    AppSession m_session;
    FileListModel m_model;
    FileIconList m_iconList;
    TFileIcons m_icons{&m_iconList};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<FileAddController> m_adder;
    std::unique_ptr<CmdLineController> m_cmdLine;
    std::unique_ptr<PreviewController> m_preview;
    bool m_shutDown = false;
};
