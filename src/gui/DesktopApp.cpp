// Composition of the desktop program.
#include "gui/DesktopApp.h"

#include "gui/CmdLineController.h"
#include "gui/FileAddController.h"
#include "gui/PreviewController.h"
#include "windows/CmdLineWindow.h"
#include "windows/FileListView.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>

DesktopApp::DesktopApp(const StartUpEnv& given)
{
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
    StartUp(m_session, env);

    m_icons.AddIcon(QString::fromLatin1(TFileIcons::kChapterKey),
                    QVariant::fromValue(QApplication::style()->standardIcon(QStyle::SP_MediaSeekForward)));
    m_window = std::make_unique<MainWindow>(m_session, m_model, m_iconList);
    m_adder = std::make_unique<FileAddController>(m_session, m_model, m_icons);
    m_cmdLine = std::make_unique<CmdLineController>(m_session);
    m_preview = std::make_unique<PreviewController>();
    Wire();
    m_window->ApplyTexts();
    m_window->SetValues();

    QStringList files;
    for (const Named& n : named) {
        if (!n.list) {
            files << n.name;
            continue;
        }
        if (!files.isEmpty())
            m_adder->AddFiles(std::exchange(files, {}));
        m_adder->LoadFileList(n.name);
    }
    if (!files.isEmpty())
        m_adder->AddFiles(files);
}

DesktopApp::~DesktopApp()
{
    // The worker threads go first: they must not hand results to a window that is gone.
    m_preview.reset();
    m_cmdLine.reset();
    m_adder.reset();
    m_window.reset();
}

void DesktopApp::Wire()
{
    MainWindow* w = m_window.get();
    FileAddController* adder = m_adder.get();
    QObject::connect(w, &MainWindow::AddFilesRequested, adder, &FileAddController::AddFiles);
    QObject::connect(w, &MainWindow::AddFolderRequested, adder, &FileAddController::AddFolder);
    QObject::connect(w, &MainWindow::LoadFileListRequested, adder, &FileAddController::LoadFileList);
    QObject::connect(w, &MainWindow::PathsDropped, adder, &FileAddController::AddDropped);
    QObject::connect(adder, &FileAddController::Progress, w, [w](int n) {
        w->ShowAddingStatus(QStringLiteral("+%1").arg(n));
    });
    QObject::connect(adder, &FileAddController::Idle, w, [w](const QStringList& errors) {
        // One line for the whole command, never a box per file.
        w->ShowAddingStatus(errors.isEmpty() ? QString() : errors.first());
        w->UpdateActions();
    });
    QObject::connect(w, &MainWindow::CmdLineRequested, m_cmdLine.get(), &CmdLineController::Request);
    QObject::connect(m_cmdLine.get(), &CmdLineController::Ready, w->CmdLine(), &CmdLineWindow::SetText);
    QObject::connect(w, &MainWindow::PlayRequested, w, [this](const TFileRow& row) {
        m_preview->Play(row, m_session.encoder, m_session.params);
    });
    QObject::connect(w, &MainWindow::StopPreviewRequested, m_preview.get(), &PreviewController::Stop);
    QObject::connect(m_preview.get(), &PreviewController::ActiveChanged, w, &MainWindow::SetPreviewActive);
    QObject::connect(m_preview.get(), &PreviewController::Failed, w, [w](const QString& message) {
        QMessageBox::critical(w, w->windowTitle(), message);
    });
    QObject::connect(w, &MainWindow::Closing, w, [this] {
        m_adder->Stop();
        m_preview->Stop();
        ShutDown();
    });
}

void DesktopApp::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    ::ShutDown(m_session);
}
