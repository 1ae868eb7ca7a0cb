// A program folder of its own for a window test: the language files, a settings file and files
// copied in, and the desktop program started on it.
#pragma once

#include "gui/DesktopApp.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ProgramFolder : public ::testing::Test
{
  protected:
    /// Long enough for a busy two-core machine; the waits end as soon as the event comes.
    static constexpr int kWaitMs = 120000;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(Path("lang"));
        const QDir lang(QStringLiteral(VORCASTA_BUILD_DIR "/bin/lang"));
        for (const QString& f : lang.entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::copy(lang.filePath(f), Path("lang/" + f));
    }

    QString Path(const QString& rel) const { return m_dir.filePath(rel); }

    void WriteSettings(const QByteArray& mainKeys, const QByteArray& language = "English.ini")
    {
        QFile f(Path("Vorcasta.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MAIN]\r\nLanguageIni=" + language + "\r\n" + mainKeys);
    }

    /// An executable shell script in the folder.
    QString WriteScript(const QString& name, const QByteArray& text)
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return f.fileName();
    }

    std::unique_ptr<DesktopApp> Start(const QStringList& args = {})
    {
        StartUpEnv env;
        env.appDir = m_dir.path();
        env.args = args;
        env.systemLocale = QLocale(QLocale::English);
        return std::make_unique<DesktopApp>(env);
    }

    static QAction* Action(DesktopApp& app, const char* name)
    {
        QAction* a = app.Window().Actions().ByName(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    /// Runs the event loop until the condition holds; false when the time ran out first.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    /// Closes every message box that comes up while it lives, keeping the last one's text.
    class MessageCloser
    {
      public:
        MessageCloser()
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    text = box->text();
                    box->accept();
                }
            });
            m_timer.start(20);
        }
        QString text;

      private:
        QTimer m_timer;
    };

    QTemporaryDir m_dir;
};
