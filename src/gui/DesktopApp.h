// The desktop program put together: the core's start-up, the list model, the main window, the
// background adding and the conversion with its windows, wired in one place; shut-down when the
// window closes.
#pragma once

#include "app/AppLifecycle.h"
#include "common/StyleColors.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListModel.h"
#include "windows/FileIconList.h"
#include "windows/HintDuration.h"

#include <functional>
#include <memory>

class CmdLineController;
class FileInfoController;
class InfoWindowsController;
class ConversionController;
class ErrorLogWindow;
class FileAddController;
class ISystemActions;
class PreviewController;
class TrackListController;
class VisualStyles;
class MainWindow;
class ProgressWindow;

class DesktopApp
{
  public:
    /// Runs the start-up steps and builds the window (not shown yet); files named on the command
    /// line start adding in the background, and with -autoconvert the conversion starts once they
    /// are in the list. system: the power-off and launcher actions (null: the real ones).
    explicit DesktopApp(const StartUpEnv& env, ISystemActions* system = nullptr);
    ~DesktopApp();

    MainWindow& Window() { return *m_window; }
    FileListModel& Model() { return m_model; }
    FileAddController& Adder() { return *m_adder; }
    ConversionController& Converter() { return *m_converter; }
    ProgressWindow& Progress() { return *m_progress; }
    ErrorLogWindow& Errors() { return *m_errors; }
    /// How the program ends its event loop (set by main; tests record the call instead).
    void SetQuit(std::function<void()> quit) { m_quit = std::move(quit); }
    /// The program has ended (closed normally or after the conversion it waited for).
    bool Ended() const { return m_ended; }
    /// The program's exit code: 128 + the signal's number when a signal ended it, 2 when
    /// -autoconvert found nothing to convert, 1 when a row of the conversion it started failed or
    /// was aborted, else 0.
    int ExitCode() const;
    PreviewController& Preview() { return *m_preview; }
    FileInfoController& FileInfoReader() { return *m_fileInfo; }
    AppSession& Session() { return m_session; }
    /// The shut-down steps (settings file, folder list, last profile); run once, on close.
    void ShutDown();
    /// A signal asks the program to end: a running conversion is aborted (what it reserved and
    /// did not finish is removed, finished outputs stay) and nothing is saved; otherwise the
    /// window closes as usual. The program then ends with 128 + the signal's number.
    void StopForSignal(int signal);
    void SaySettingsFileState();
    /// A style chosen by the user: stored as StyleName, put on screen and its colours given to
    /// every window.
    void ApplyStyle(const QString& name);
    VisualStyles& Styles() { return *m_styles; }
    /// The colours of the style on screen, for a window made later.
    const TStyleColorSet& StyleColors() const { return m_styleColors; }
    /// Switches to the listed language of that native name: LanguageIni and the texts change
    /// (English under keys the file lacks) and every window takes them at once. A name that is not
    /// listed changes nothing.
    void SwitchLanguage(const QString& nativeName);
    /// Every window's captions, hints and list items set from the current texts.
    void ApplyTexts();

  private:
    void Wire();
    void WireConversion();
    void WireOptions();
    void StartUnattended();
    void EndUnattendedWithoutFiles();
    void CloseSecondaryWindows();
    void End();
    void ShowStyle(const QString& name);

    AppSession m_session;
    HintDuration m_hints;
    FileListModel m_model;
    FileIconList m_iconList;
    TFileIcons m_icons{&m_iconList};
    std::unique_ptr<ISystemActions> m_ownSystem;
    ISystemActions* m_system = nullptr;
    std::unique_ptr<VisualStyles> m_styles;
    TStyleColorSet m_styleColors{};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ProgressWindow> m_progress;
    std::unique_ptr<ErrorLogWindow> m_errors;
    std::unique_ptr<FileAddController> m_adder;
    std::unique_ptr<ConversionController> m_converter;
    std::function<void()> m_quit;
    std::unique_ptr<CmdLineController> m_cmdLine;
    std::unique_ptr<PreviewController> m_preview;
    std::unique_ptr<TrackListController> m_trackList;
    std::unique_ptr<FileInfoController> m_fileInfo;
    std::unique_ptr<InfoWindowsController> m_infoWindows;
    bool m_shutDown = false;
    bool m_unattendedPending = false; // the -autoconvert run has not reported its end yet
    int m_exitCode = 0;
    bool m_ended = false;
    bool m_shownAfterRun = false;
};
