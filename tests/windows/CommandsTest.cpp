// No command is shown enabled without doing something: every enabled command of the main window is
// triggered on a fresh program and must change something a user can see — a window or a dialog
// opens, a link opens, the list, the settings, the window or another command changes.
#include "MediaFixtures.h"
#include "ProgramFolder.h"
#include "TestRows.h"
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"
#include "gui/PreviewController.h"
#include "widgets/CollapsiblePanel.h"
#include "windows/FileListView.h"
#include "windows/SettingsColumn.h"

#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTimer>

namespace {

class CommandsTest : public ProgramFolder
{
  protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        QDir().mkpath(Path("media"));
        QDir().mkpath(Path("out"));
        for (const char* name : {"a.wav", "b.wav"})
            ASSERT_TRUE(QFile::copy(MediaFixtures::Get().wav, Path(QStringLiteral("media/") + name)));
        // The player never plays: it waits for its "q".
        const QString player = WriteScript("player.sh", "#!/bin/sh\nread -r key\n");
        WriteSettings("Jobs=1\r\nEscExit=1\r\nffplay=" + player.toUtf8() + "\r\n");
    }

    /// A program in a state where every command has something to change: two rows (the first
    /// checked, both selected), panels half open, a typed artist, a changed volume, a custom folder.
    std::unique_ptr<DesktopApp> Prepared()
    {
        // The last session's settings, for the list's entry 0 (a command that closed the program
        // before has saved its own).
        QDir().mkpath(Path("profiles"));
        QFile last(Path("profiles/__Last.ini"));
        EXPECT_TRUE(last.open(QIODevice::WriteOnly | QIODevice::Truncate));
        last.write("[AUDIO]\r\nVolume=80\r\n");
        last.close();
        auto app = Start();
        app->Window().SetUrlOpener([this](const QUrl& url) {
            m_opened << url.toString();
            return true;
        });
        app->Model().AppendRows({RowFor(Path("media/a.wav")), RowFor(Path("media/b.wav"))});
        app->Model().SetChecked(1, false);
        AppSession& s = app->Session();
        s.settings.output.outDirMode = 4;
        s.settings.output.outDir = Path("out");
        s.settings.tags.tagMode = kTagAddCustom;
        s.settings.tags.artist = QStringLiteral("Somebody");
        s.encoder.volume = 150;
        app->Window().SetValues();
        SettingsColumn& column = app->Window().Settings();
        const QList<CollapsiblePanel*> panels = column.Panels();
        for (int i = 0; i < panels.size(); ++i)
            panels[i]->setExpanded(i % 2 == 0);
        app->Window().show();
        FileListView* list = app->Window().FileList();
        list->selectionModel()->select(QItemSelection(app->Model().index(0, 0), app->Model().index(1, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->setCurrentIndex(app->Model().index(0, 0));
        app->Window().UpdateActions();
        return app;
    }

    /// What a user could see of the program now.
    QStringList Seen(DesktopApp& app) const
    {
        QStringList seen;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen << QStringLiteral("window %1 %2 %3 %4")
                            .arg(w->objectName())
                            .arg(w->isMinimized())
                            .arg(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                            .arg(w->windowTitle());
        for (int row = 0; row < app.Model().RowCount(); ++row)
            seen << QStringLiteral("row %1 %2 %3")
                        .arg(row)
                        .arg(app.Model().Row(row).colActive)
                        .arg(app.Model().Row(row).colStatus);
        const AppSession& s = app.Session();
        seen << QStringLiteral("volume %1 artist %2").arg(s.encoder.volume).arg(s.settings.tags.artist);
        seen << QStringLiteral("folded %1").arg(app.Window().SettingsPanelHidden());
        for (CollapsiblePanel* panel : app.Window().Settings().Panels())
            seen << QStringLiteral("panel %1 %2").arg(panel->objectName()).arg(panel->isExpanded());
        for (QAction* a : app.Window().Actions().All())
            seen
                << QStringLiteral("command %1 %2 %3").arg(a->objectName()).arg(a->isEnabled()).arg(a->text());
        seen << QStringLiteral("preview %1 converting %2 ended %3")
                    .arg(app.Preview().IsActive())
                    .arg(app.Converter().IsConverting())
                    .arg(app.Ended());
        seen << m_opened << m_dialogs;
        seen << QDir(Path("out")).entryList(QDir::Files);
        return seen;
    }

    QStringList m_opened;  // links and folders the program asked the desktop to open
    QStringList m_dialogs; // modal windows that came up (closed at once)
};

TEST_F(CommandsTest, EveryEnabledCommandDoesSomethingVisible)
{
    QStringList names;
    {
        auto app = Prepared();
        for (QAction* a : app->Window().Actions().All())
            names << a->objectName();
    }
    int triggered = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        m_opened.clear();
        m_dialogs.clear();
        auto app = Prepared();
        QAction* action = app->Window().Actions().ByName(name);
        ASSERT_NE(action, nullptr);
        if (!action->isEnabled())
            continue;
        ++triggered;
        const QStringList before = Seen(*app);
        // A dialog the command opens is noted and closed, so the test goes on.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_dialogs << QStringLiteral("dialog ") + modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start(20);
        action->trigger();
        // A conversion or a preview started by the command runs to its end first.
        WaitUntil([&] { return !app->Converter().IsConverting(); });
        QTest::qWait(50);
        closer.stop();
        EXPECT_NE(Seen(*app), before) << "nothing visible happened";
        app->Preview().Stop();
        WaitUntil([&] { return !app->Preview().IsActive(); });
    }
    EXPECT_GT(triggered, 30);
}

TEST_F(CommandsTest, TheCommandsOfEveryWindowAreEnabled)
{
    auto app = Prepared();
    for (const char* name : {"actShowOptions", "actAbout", "actToolsInfo", "actCheckUpdate",
                             "actShowHideFileInfo", "actEditOutputDirList"})
        EXPECT_TRUE(Action(*app, name)->isEnabled()) << name;
}

} // namespace
