// Composition of the desktop program.
#include "gui/DesktopApp.h"

#include "app/SettingsFile.h"
#include "common/StyleColors.h"
#include "common/SystemActions.h"
#include "gui/CmdLineController.h"
#include "gui/ConversionController.h"
#include "gui/FileAddController.h"
#include "gui/FileInfoController.h"
#include "gui/InfoWindowsController.h"
#include "gui/PreviewController.h"
#include "gui/TrackListController.h"
#include "lang/LanguageChoice.h"
#include "run/ProgressParser.h"
#include "windows/AboutWindow.h"
#include "windows/AudioPanel.h"
#include "windows/CmdLineWindow.h"
#include "windows/ErrorLogWindow.h"
#include "windows/FileInfoWindow.h"
#include "windows/FileListView.h"
#include "windows/HintDuration.h"
#include "windows/MainWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/SettingsColumn.h"
#include "windows/StyleLook.h"
#include "windows/ToolsInfoWindow.h"
#include "windows/VisualStyles.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QStyle>
#include <cstdio>
#include <utility>

DesktopApp::DesktopApp(const StartUpEnv& given, ISystemActions* system)
{
    if (!system) {
        m_ownSystem = std::make_unique<LinuxSystemActions>();
        system = m_ownSystem.get();
    }
    m_system = system;
    // The command line's files are added by the background worker once the window exists, in the
    // order they were named.
    struct Named
    {
        bool list;
        QString name;
    };
    QList<Named> named;
    StartUpEnv env = given;
    env.loadFileList = [&named](const QString& lst) { named.append({true, lst}); };
    env.addFile = [&named](const QString& file) { named.append({false, file}); };
    env.addOther = [&named](const QString& name) { named.append({false, name}); };
    // The program has a progress window: the settings read fills its part of the file as well.
    ProgressWindowSettings progress;
    progress.closeAfterConversion = true; // the box's state when the settings file does not say
    m_session.settings.progress = progress;
    StartUp(m_session, env);

    // The platform's colours are read before any style changes them; "Windows" gives them back.
    SetPlatformStyleColors(PlatformStyleColors(QApplication::palette()));
    m_styles = std::make_unique<VisualStyles>(m_session.params.StylesDir);
    m_icons.AddIcon(QString::fromLatin1(TFileIcons::kChapterKey),
                    QVariant::fromValue(QApplication::style()->standardIcon(QStyle::SP_MediaSeekForward)));
    m_window = std::make_unique<MainWindow>(m_session, m_model, m_iconList);
    qApp->installEventFilter(&m_hints);
    m_progress = std::make_unique<ProgressWindow>(m_window.get());
    m_errors = std::make_unique<ErrorLogWindow>(m_session.params.LogDir, m_window.get());
    m_adder = std::make_unique<FileAddController>(m_session, m_model, m_icons);
    m_converter = std::make_unique<ConversionController>(
        m_session, m_model, ConversionController::Windows{*m_window, *m_progress, *m_errors}, *m_system);
    m_cmdLine = std::make_unique<CmdLineController>(m_session);
    m_preview = std::make_unique<PreviewController>();
    m_trackList = std::make_unique<TrackListController>(m_session);
    m_fileInfo = std::make_unique<FileInfoController>(m_session);
    m_infoWindows = std::make_unique<InfoWindowsController>(m_session);
    Wire();
    WireConversion();
    WireOptions();
    m_converter->SetClosePreview([this] { m_preview->Stop(); });
    ApplyTexts();
    m_window->SetValues();
    m_progress->SetValues(*m_session.settings.progress);
    // The program has a style manager: the name read from the settings file is written back.
    m_session.settings.styleManagerStyle = m_session.params.StyleName;
    ShowStyle(m_session.params.StyleName);

    m_adder->SetUnattendedRun(m_session.params.RunParams.bAutoConvert);
    QStringList files;
    for (const Named& n : named) {
        if (!n.list) {
            files << n.name;
            continue;
        }
        if (!files.isEmpty())
            m_adder->AddNamed(std::exchange(files, {}));
        m_adder->LoadFileList(n.name);
    }
    if (!files.isEmpty())
        m_adder->AddNamed(files);
    if (m_session.params.RunParams.bAutoConvert)
        StartUnattended();
    if (!m_session.settingsFile.message.isEmpty())
        SaySettingsFileState();
}

void DesktopApp::SaySettingsFileState()
{
    // Not modal: an unattended run must not wait for it, and the window comes first.
    QMetaObject::invokeMethod(
        m_window.get(),
        [this] {
            auto* box = new QMessageBox(QMessageBox::Warning, ProgramTitle(), m_session.settingsFile.message,
                                        QMessageBox::Ok, m_window.get());
            box->setObjectName(QStringLiteral("SettingsFileMessage"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        },
        Qt::QueuedConnection);
}

DesktopApp::~DesktopApp()
{
    // The worker threads go first: they must not report to windows that are gone.
    m_converter.reset();
    m_preview.reset();
    m_cmdLine.reset();
    m_trackList.reset();
    m_fileInfo.reset();
    m_infoWindows.reset();
    m_adder.reset();
    m_errors.reset();
    m_progress.reset();
    m_window.reset();
    m_styles.reset();
}

void DesktopApp::ApplyStyle(const QString& name)
{
    m_session.params.StyleName = name;
    m_session.settings.styleManagerStyle = name;
    ShowStyle(name);
}

void DesktopApp::ShowStyle(const QString& name)
{
    // A style that could not be shown leaves the platform's look, and its colours with it.
    m_styleColors =
        m_styles->SetStyle(name) ? GetStyleColors(m_styles->ActiveStyle()) : StyleColorSet(kPlatformColorSet);
    m_window->SetStyleColors(m_styleColors);
    m_progress->SetStyleColors(m_styleColors);
    m_errors->SetStyleColors(m_styleColors);
}

int DesktopApp::ExitCode() const
{
    if (m_exitCode != 0 || !m_session.params.RunParams.bAutoConvert)
        return m_exitCode;
    return m_converter->RunHadFailures() ? 1 : 0;
}

void DesktopApp::StartUnattended()
{
    m_unattendedPending = true;
    // The conversion starts from the event loop, once the command line's files are in the list.
    const auto convert = [this] {
        m_adder->SetUnattendedRun(false);
        m_converter->Convert();
    };
    if (m_adder->IsBusy()) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(m_adder.get(), &FileAddController::Idle, m_window.get(), [once, convert] {
            QObject::disconnect(*once);
            convert();
        });
        return;
    }
    QMetaObject::invokeMethod(m_window.get(), convert, Qt::QueuedConnection);
}

void DesktopApp::WireConversion()
{
    ConversionController* converter = m_converter.get();
    MainWindow* w = m_window.get();
    // The unattended run's end, and the after-conversion action: the normal close, whose
    // shut-down steps leave the settings alone after an unattended run.
    QObject::connect(converter, &ConversionController::CloseProgramRequested, w, [this] {
        CloseSecondaryWindows();
        m_window->hide();
        m_window->close();
    });
    QObject::connect(converter, &ConversionController::CloseApplicationRequested, w,
                     [this] { m_window->close(); });
    // A close asked for during the conversion ends the program now, without the shut-down steps.
    QObject::connect(converter, &ConversionController::Finished, w, [this](int checkedCount) {
        if (std::exchange(m_unattendedPending, false) && checkedCount == 0)
            EndUnattendedWithoutFiles();
        if (m_window->CloseDeferred() && !m_ended) {
            CloseSecondaryWindows();
            End();
            return;
        }
        // The unattended run kept the window hidden; without -autoclose it shows the result.
        if (!m_ended && !m_shownAfterRun && m_session.params.RunParams.bAutoConvert) {
            m_shownAfterRun = true;
            m_window->show();
            m_window->UpdateActions();
        }
    });
}

void DesktopApp::EndUnattendedWithoutFiles()
{
    // Nobody may be watching: the reason goes where a script sees it, and the run ends.
    std::fputs("vorcasta: -autoconvert: nothing to convert, no file named could be added\n", stderr);
    m_exitCode = 2;
    if (!m_session.params.RunParams.bAutoClose)
        return;
    CloseSecondaryWindows();
    m_window->hide();
    m_window->close();
}

void DesktopApp::CloseSecondaryWindows()
{
    m_progress->hide();
    m_errors->hide();
}

void DesktopApp::End()
{
    m_ended = true;
    if (m_quit)
        m_quit();
}

void DesktopApp::Wire()
{
    MainWindow* w = m_window.get();
    FileAddController* adder = m_adder.get();
    QObject::connect(w, &MainWindow::AddFilesRequested, adder, &FileAddController::AddFiles);
    QObject::connect(w, &MainWindow::AddFolderRequested, adder, &FileAddController::AddFolder);
    QObject::connect(w, &MainWindow::LoadFileListRequested, adder, &FileAddController::LoadFileList);
    QObject::connect(w, &MainWindow::PathsDropped, adder, &FileAddController::AddDropped);
    QObject::connect(adder, &FileAddController::Progress, w,
                     [w](int n) { w->ShowAddingStatus(QStringLiteral("+%1").arg(n)); });
    QObject::connect(adder, &FileAddController::Idle, w, [this, w](const QStringList& errors) {
        // One line for the whole command, never a box per file.
        w->ShowAddingStatus(errors.isEmpty() ? QString() : errors.first());
        if (m_session.params.RunParams.bAutoConvert)
            for (const QString& error : errors)
                std::fputs(qPrintable(QStringLiteral("vorcasta: ") + error + QChar('\n')), stderr);
        w->UpdateActions();
    });
    QObject::connect(w, &MainWindow::CmdLineRequested, m_cmdLine.get(), &CmdLineController::Request);
    QObject::connect(w, &MainWindow::TrackListRequested, m_trackList.get(), &TrackListController::Request);
    QObject::connect(m_trackList.get(), &TrackListController::Ready, w,
                     [w](const QStringList& items) { w->Settings().Audio()->SetTrackItems(items); });
    QObject::connect(m_cmdLine.get(), &CmdLineController::Ready, w->CmdLine(), &CmdLineWindow::SetText);
    FileInfoWindow* info = w->FileInfo();
    QObject::connect(w, &MainWindow::FileInfoRequested, m_fileInfo.get(), &FileInfoController::Request);
    QObject::connect(m_fileInfo.get(), &FileInfoController::Ready, info,
                     [info](const TFileInfoData& data) { info->UpdateList(data, 1); });
    QObject::connect(info, &FileInfoWindow::ReportRequested, m_fileInfo.get(),
                     &FileInfoController::RequestReport);
    QObject::connect(m_fileInfo.get(), &FileInfoController::ReportReady, info,
                     &FileInfoWindow::ReportArrived);
    QObject::connect(m_fileInfo.get(), &FileInfoController::ReportFailed, info,
                     &FileInfoWindow::ReportFailed);
    QObject::connect(w, &MainWindow::CreditsRequested, m_infoWindows.get(),
                     &InfoWindowsController::RequestCredits);
    QObject::connect(m_infoWindows.get(), &InfoWindowsController::CreditsReady, w->About(),
                     &AboutWindow::ShowCredits);
    QObject::connect(w, &MainWindow::ToolsReportRequested, m_infoWindows.get(),
                     &InfoWindowsController::RequestToolsReport);
    QObject::connect(m_infoWindows.get(), &InfoWindowsController::ToolsReportReady, w->ToolsInfo(),
                     &ToolsInfoWindow::ShowReport);
    QObject::connect(m_infoWindows.get(), &InfoWindowsController::ToolsReportFailed, w->ToolsInfo(),
                     &ToolsInfoWindow::ShowFailure);
    QObject::connect(w, &MainWindow::PlayRequested, w, [this](const TFileRow& row) {
        m_preview->Play(row, m_session.encoder, m_session.params);
    });
    QObject::connect(w, &MainWindow::StopPreviewRequested, m_preview.get(), &PreviewController::Stop);
    QObject::connect(m_preview.get(), &PreviewController::ActiveChanged, w, &MainWindow::SetPreviewActive);
    QObject::connect(m_preview.get(), &PreviewController::Failed, w,
                     [w](const QString& message) { QMessageBox::critical(w, w->windowTitle(), message); });
    QObject::connect(w, &MainWindow::Closing, w, [this] {
        m_adder->Stop();
        m_progress->StoreState(*m_session.settings.progress);
        CloseSecondaryWindows();
        m_preview->Stop();
        ShutDown();
        End();
    });
}

void DesktopApp::WireOptions()
{
    OptionsWindow* options = m_window->Options();
    QObject::connect(options, &OptionsWindow::LanguageChosen, options,
                     [this](const QString& nativeName) { SwitchLanguage(nativeName); });
    // Stored for the settings file, put on screen and given to every window at once.
    QObject::connect(options, &OptionsWindow::StyleChosen, options,
                     [this](const QString& name) { ApplyStyle(name); });
    QObject::connect(options, &OptionsWindow::CreateShortcutRequested, options, [this] {
        // Pressed again while the launcher is there, it does nothing and says nothing.
        const QString desktop = QStringLiteral("Desktop");
        const QString link = QStringLiteral("Vorcasta.lnk");
        if (!m_system->ShortcutExists(desktop, link))
            m_system->CreateShortcut(QCoreApplication::applicationFilePath(), desktop, link, ProgramTitle());
    });
}

void DesktopApp::SwitchLanguage(const QString& nativeName)
{
    if (!::SwitchLanguage(m_session.strings, m_session.languages, nativeName, m_session.params.LanguageIni))
        return;
    ApplyTexts();
    m_window->RefreshTrackList();
}

void DesktopApp::ApplyTexts()
{
    // The main window re-texts the windows it owns (options first, command line) and its footer.
    m_window->ApplyTexts();
    m_progress->ApplyTexts(m_session.strings);
    m_errors->ApplyTexts(m_session.strings);
}

void DesktopApp::StopForSignal(int signal)
{
    if (m_exitCode == 0)
        m_exitCode = 128 + signal;
    if (m_ended)
        return;
    if (m_converter->IsConverting()) {
        // The encoders stop and the driver cleans up on its own thread; the window thread waits,
        // so no box or modal window of the ending run can hold the exit up.
        m_converter->AbortAndWait();
        m_adder->Stop();
        m_preview->Stop();
        End();
        return;
    }
    m_window->close();
    // A close that waits for a preview to stop is asked again by the window itself.
}

void DesktopApp::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    ::ShutDown(m_session);
}
