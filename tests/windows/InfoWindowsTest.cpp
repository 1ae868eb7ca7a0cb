// The tools information, update check and About windows as the program opens them: from their
// commands and shortcuts, with the installed tools' real values, and the update check against a small
// web server on 127.0.0.1.
#include "ProgramFolder.h"

#include "QtPrinters.h"
#include "app/UpdateCheck.h"
#include "params/ToolLocator.h"
#include "widgets/LinkLabel.h"
#include "windows/AboutWindow.h"
#include "windows/CheckUpdateWindow.h"
#include "windows/ToolsInfoWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

/// A web server on 127.0.0.1 that answers every request with the same bytes (none: it never answers).
class TestHttpServer : public QTcpServer
{
  public:
    // Listens on a free loopback port. Each connection's bytes are gathered until a blank line
    // ends the headers. Then the request is stored, the answer written and the connection closed.
    // With an empty answer, nothing is stored or sent, so the client waits.
    explicit TestHttpServer(const QByteArray& answer) : m_answer(answer)
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Every pending connection is taken, since one signal can stand for several.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // Each socket is parented to the server, so it goes away with the server.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // m_received is shared by all sockets of this server. Each test makes one
                    // request per server, so the bytes of different requests do not mix.
                    m_received += socket->readAll();
                    // Only the end of the headers is waited for, and a request body is never read.
                    if (!m_received.contains("\r\n\r\n") || m_answer.isEmpty())
                        return;
                    requests << m_received;
                    m_received.clear();
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // The host can be written as "localhost" instead, giving a different address to the same kind
    // of server. The redirect test uses this. The port is the one listen chose.
    QString Url(const char* host = "127.0.0.1") const
    {
        return QStringLiteral("http://%1:%2/products/vorcasta/ver.ini")
            .arg(QLatin1String(host))
            .arg(serverPort());
    }

    // The header block of each answered request, in order of arrival.
    QList<QByteArray> requests;

  private:
    QByteArray m_answer;
    QByteArray m_received;
};

// Builds an HTTP/1.1 answer: the status line, a plain-text type, the exact body length and a
// closing connection. Extra header lines, such as a Location, come before the blank line and the
// body.
QByteArray Http(const char* status, const QByteArray& body, const QByteArray& headers = {})
{
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

/// The first line of "TOOL -version", asked by the test itself.
QString FirstVersionLine(const QString& tool)
{
    // Runs the tool with -version, waits up to 60 seconds and returns the first line it prints,
    // trimmed. The tools window must show this same line.
    QProcess process;
    process.start(tool, {QStringLiteral("-version")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

class InfoWindowsTest : public ProgramFolder
{
  protected:
    // Writes the settings into the language file, starts the program and shows its window. URLs
    // are recorded instead of opened.
    std::unique_ptr<DesktopApp> StartShown(const QByteArray& settings = {},
                                           const QByteArray& language = "English.ini")
    {
        WriteSettings(settings, language);
        auto app = Start();
        app->Window().SetUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        app->Window().show();
        return app;
    }

    /// Keys go to the main window from here on.
    static void Activate(DesktopApp& app)
    {
        // Shortcut keys reach the main window only while it is the active window.
        QApplication::setActiveWindow(&app.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Window()));
    }

    /// Opens the update check against the address and waits for its outcome.
    TUpdateOutcome Check(DesktopApp& app, const QString& url)
    {
        // The spy is made before the trigger, so the signal is not missed.
        CheckUpdateWindow* window = app.Window().CheckUpdate();
        QSignalSpy finished(window, &CheckUpdateWindow::CheckFinished);
        // The address is set in the session before the action, so the check asks that address.
        app.Session().settings.updateCheckUrl = url;
        Action(app, "actCheckUpdate")->trigger();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(finished.wait(kWaitMs));
        // Once the check finishes, its button is enabled again.
        EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("btnCheckNow"))->isEnabled());
        // The outcome is the signal's first argument. If the signal never came, ConnectionFailed
        // is returned, and the failed wait above already marks the test.
        return finished.isEmpty() ? TUpdateOutcome::ConnectionFailed
                                  : finished.first().first().value<TUpdateOutcome>();
    }

    // Each URL the program tried to open, as text.
    QStringList opened;
};

TEST_F(InfoWindowsTest, ToolsInfoShowsTheInstalledToolsFromItsCommandAndShortcut)
{
    auto app = StartShown();
    ToolsInfoWindow* window = app->Window().ToolsInfo();
    // Built from the program's own params, so the expected tool paths match the ones the window
    // shows.
    const ToolLocator tools(app->Session().params);
    // The window is opened once from its command and once with Ctrl+Shift+I. It is hidden first,
    // so each opening must emit ReportShown again.
    for (const bool byShortcut : {false, true}) {
        SCOPED_TRACE(byShortcut);
        window->hide();
        Activate(*app);
        QSignalSpy shown(window, &ToolsInfoWindow::ReportShown);
        if (byShortcut)
            QTest::keyClick(&app->Window(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        else
            Action(*app, "actToolsInfo")->trigger();
        ASSERT_TRUE(shown.wait(kWaitMs));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tools info"));
    }
    const QString text = window->Text();
    // Each of the three tools must appear with its path and the first line of its -version output,
    // the labels aligned as shown.
    for (const QString& tool : {tools.GetFFmpegExe(), tools.GetFFprobeExe(), tools.GetFFplayExe()}) {
        EXPECT_TRUE(text.contains("        File name: " + tool + "\n")) << tool.toStdString();
        EXPECT_TRUE(text.contains("  Product version: " + FirstVersionLine(tool) + "\n"))
            << tool.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("FFMPEG LIBRARIES\n        File name: ")));
    // The library section must list a libavcodec shared object.
    EXPECT_TRUE(text.contains(QStringLiteral("/libavcodec.so")));
    // Esc hides it; it is kept for the next opening.
    QTest::keyClick(window, Qt::Key_Escape);
    // Escape only hides the window, so the same instance is reused on the next opening.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(InfoWindowsTest, AboutShowsTheVersionsFoundNowAndClosesWithItsOwnShortcut)
{
    auto app = StartShown();
    AboutWindow* window = app->Window().About();
    QSignalSpy shown(window, &AboutWindow::CreditsShown);
    Activate(*app);
    // Ctrl+Shift+F1 opens About.
    QTest::keyClick(&app->Window(), Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(shown.wait(kWaitMs));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version 1.3"));

    const QString ffmpegLine = FirstVersionLine(ToolLocator(app->Session().params).GetFFmpegExe());
    QMap<QString, QString> versions;
    // Each credit must have a licence and a label named "lbl" plus the name plus "Version" showing
    // the same version text.
    for (const TCredit& credit : window->ShownCredits()) {
        versions[credit.name] = credit.version;
        EXPECT_FALSE(credit.licence.isEmpty()) << credit.name.toStdString();
        const auto* label = window->findChild<QLabel*>("lbl" + credit.name + "Version");
        ASSERT_NE(label, nullptr) << credit.name.toStdString();
        EXPECT_EQ(label->text(), credit.version);
    }
    // QMap keeps its keys sorted, so the names are compared in alphabetical order.
    EXPECT_EQ(versions.keys(), (QStringList{"FFmpeg", "MediaInfo", "Qt", "TagLib", "zlib"}));
    // The Qt credit is the version of the Qt library in use.
    EXPECT_EQ(versions["Qt"], QString::fromLatin1(qVersion()));
    // The FFmpeg version must be the word that follows "ffmpeg version " in the tool's own first
    // line.
    EXPECT_TRUE(ffmpegLine.startsWith("ffmpeg version " + versions["FFmpeg"] + ' '))
        << ffmpegLine.toStdString();
    // The MediaInfo version must not be empty.
    EXPECT_FALSE(versions["MediaInfo"].isEmpty());

    // A build names its addresses; this one has them for the test.
    app->Window().SetProductLinks(
        {"https://vorcasta.example.org/", "https://vorcasta.example.org/donate", {}, {}});
    // Return on the focused donation label opens its link through the recording opener.
    window->findChild<LinkLabel*>(QStringLiteral("lblDonation"))->setFocus();
    QTest::keyClick(window->findChild<LinkLabel*>(QStringLiteral("lblDonation")), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"https://vorcasta.example.org/donate"});
    // The key that opened it closes it.
    QTest::keyClick(window, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    // The same key that opened About closes it.
    EXPECT_FALSE(window->isVisible());
}

// Help opens the manual shipped beside the program; a link is shown only when the build names its
// address, and a hidden one leaves nothing behind in the menus, the toolbar or About.
TEST_F(InfoWindowsTest, HelpOpensTheShippedManualAndOnlyNamedLinksAreShown)
{
    auto app = StartShown();
    // The manual is written after the program started, so help must look for it when the action
    // runs.
    ASSERT_TRUE(QDir().mkpath(Path("doc")));
    QFile manual(Path("doc/manual.html"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("<html><body>Vorcasta</body></html>");
    manual.close();
    Action(*app, "actHelp")->trigger();
    // The manual is opened as a local file URL.
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(Path("doc/manual.html")).toString()});

    AboutWindow* about = app->Window().About();
    const auto shown = [&](const char* name) {
        // isVisibleTo(about) tells whether the widget would show inside About, even while About
        // itself is hidden.
        return about->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(about);
    };
    const char* const actions[] = {"actGoToHomePage", "actGoToDonation", "actGoToFacebook", "actGoToTwitter"};
    // With no links set, all four link actions are hidden, and so are About's donation and web
    // labels.
    for (const char* name : actions)
        EXPECT_FALSE(Action(*app, name)->isVisible()) << name;
    EXPECT_FALSE(shown("lblDonation"));
    EXPECT_FALSE(shown("lblWWW"));

    // The four entries feed, in order, the home page, donation, and the two social actions. Only
    // the first and the fourth are given here, so only their actions and the web label show.
    app->Window().SetProductLinks({"https://home.test/", {}, {}, "https://social.test/"});
    EXPECT_TRUE(Action(*app, "actGoToHomePage")->isVisible());
    EXPECT_FALSE(Action(*app, "actGoToDonation")->isVisible());
    EXPECT_FALSE(Action(*app, "actGoToFacebook")->isVisible());
    EXPECT_TRUE(Action(*app, "actGoToTwitter")->isVisible());
    EXPECT_FALSE(shown("lblDonation"));
    EXPECT_TRUE(shown("lblWWW"));
    opened.clear();
    Action(*app, "actGoToTwitter")->trigger();
    EXPECT_EQ(opened, QStringList{"https://social.test/"});
}

TEST_F(InfoWindowsTest, UpdateCheckOutcomesFromTheServersAnswer)
{
    // Announces 1.4, against the program's 1.3.
    const QByteArray newer = "[VersionInfo]\r\nLastVersion=1.4\r\nReleaseDate=2018.10.01\r\n";
    const struct
    {
        const char* name;
        QByteArray answer;
        TUpdateOutcome outcome;
        const char* latest;
        const char* textStart;
    } cases[] = {
        {"newer", Http("200 OK", newer), TUpdateOutcome::UpdateAvailable, "1.4",
         "A new version is available.\n\nLatestVersion=1.4\nReleaseDate=2018.10.01"},
        {"same", Http("200 OK", "[VersionInfo]\nLastVersion=1.3\n"), TUpdateOutcome::NoUpdates, "1.3",
         "No updates available.\nYou have the latest version."},
        {"malformed", Http("200 OK", "<html><body>Welcome</body></html>"), TUpdateOutcome::CannotCheck, "",
         "Unable to retrieve version information."},
        {"not found", Http("404 Not Found", newer), TUpdateOutcome::CannotCheck, "",
         "Unable to retrieve version information."},
        {"longer than 1024 bytes", Http("200 OK", QByteArray(4000, ';') + "\n" + newer),
         TUpdateOutcome::CannotCheck, "", "Unable to retrieve version information."},
        {"empty", Http("200 OK", {}), TUpdateOutcome::CannotCheck, "",
         "Unable to retrieve version information.\nPlease try again in a few minutes.\n\nThe server's answer "
         "was empty."},
        // The server's text is shown as it is: markup is not drawn.
        {"markup", Http("200 OK", "[VersionInfo]\nLastVersion=<h1>9.9</h1>\n"),
         TUpdateOutcome::UpdateAvailable, "<h1>9.9</h1>",
         "A new version is available.\n\nLatestVersion=<h1>9.9</h1>"},
    };
    // One running program serves all the cases, each with its own server.
    auto app = StartShown();
    CheckUpdateWindow* window = app->Window().CheckUpdate();
    // In order, the cases cover: a newer version; the same version; a body that is not version
    // information; a 404 error; a body over 1024 bytes with valid lines after the padding; an
    // empty body; and markup in the version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so its requests count only that case's check, which must
        // be exactly one.
        TestHttpServer server(c.answer);
        EXPECT_EQ(Check(*app, server.Url()), c.outcome);
        ASSERT_EQ(server.requests.size(), 1);
        // The request asks for the path with a GET and an Accept header for any type.
        EXPECT_TRUE(server.requests[0].startsWith("GET /products/vorcasta/ver.ini HTTP/1.1\r\n"));
        EXPECT_TRUE(server.requests[0].contains("\r\nAccept: */*\r\n"));
        EXPECT_TRUE(window->Text().startsWith(QString::fromLatin1(c.textStart)))
            << window->Text().toStdString();
        const auto* latest = window->findChild<QLabel*>(QStringLiteral("lblLatestVersion"));
        EXPECT_EQ(latest->text(), QString::fromLatin1(c.latest));
        // The latest version label shows the server's text as plain text.
        EXPECT_EQ(latest->textFormat(), Qt::PlainText);
        const bool offered = c.outcome == TUpdateOutcome::UpdateAvailable;
        auto* download = window->findChild<QPushButton*>(QStringLiteral("btnGoToDownloadPage"));
        // The download button shows only when an update is offered.
        EXPECT_EQ(download->isVisible(), offered);
        const TStatusColors colors = window->CurrentColors();
        const QColor red(250, 218, 218), green(230, 240, 227);
        // The background is green when an update is offered, the button colour when there are no
        // updates, and red otherwise.
        EXPECT_EQ(colors.Background, offered ? green
                                     : c.outcome == TUpdateOutcome::NoUpdates
                                         ? window->palette().color(QPalette::Button)
                                         : red);
        if (offered) {
            opened.clear();
            download->click();
            // The download page is the folder of the check address: resolving "." drops ver.ini
            // from the URL.
            EXPECT_EQ(opened, QStringList{QUrl(server.Url()).resolved(QUrl(".")).toString()});
        }
    }
    // After the last case, a markup answer with status 200, the status code is not shown in the
    // text.
    EXPECT_TRUE(window->Text().contains(QStringLiteral("HTTP 200")) == false);
}

TEST_F(InfoWindowsTest, UpdateCheckFollowsNoRedirectAndAsksNoPlainAddressElsewhere)
{
    auto app = StartShown();
    TestHttpServer elsewhere(Http("200 OK", "[VersionInfo]\nLastVersion=9.9\n"));
    // The first server answers with a redirect to the second one under the name localhost. The
    // redirect is not followed: the second server gets no request, and the text names HTTP 302.
    TestHttpServer server(Http("302 Found", {}, "Location: " + elsewhere.Url("localhost").toUtf8() + "\r\n"));
    EXPECT_EQ(Check(*app, server.Url()), TUpdateOutcome::CannotCheck);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    EXPECT_TRUE(app->Window().CheckUpdate()->Text().contains(QStringLiteral("HTTP 302")));

    // Plain http to this host is refused before connecting, with ConnectionFailed and a text
    // saying that only https is accepted. The http loopback addresses above are asked normally.
    EXPECT_EQ(Check(*app, QStringLiteral("http://vorcasta.example.org/products/vorcasta/ver.ini")),
              TUpdateOutcome::ConnectionFailed);
    EXPECT_TRUE(app->Window().CheckUpdate()->Text().contains(QStringLiteral("only https")));
}

// Without an address (the build names none and neither do the settings) the check asks nobody and
// says why.
TEST_F(InfoWindowsTest, UpdateCheckWithoutAnAddressSaysSo)
{
    auto app = StartShown();
    // An empty address gives CannotCheck, and the text says that no update address is set.
    EXPECT_EQ(Check(*app, QString()), TUpdateOutcome::CannotCheck);
    EXPECT_TRUE(app->Window().CheckUpdate()->Text().startsWith(QStringLiteral("No update address is set.")))
        << app->Window().CheckUpdate()->Text().toStdString();
}

// The server takes the connection and never answers: the program goes on working, and the check
// gives up after its time limit (15 s by default, shortened here) with the connection failure.
TEST_F(InfoWindowsTest, UpdateCheckAgainstASilentServerKeepsTheProgramUsable)
{
    auto app = StartShown();
    // An empty answer makes the server accept the connection and never reply.
    TestHttpServer silent({});
    CheckUpdateWindow* window = app->Window().CheckUpdate();
    // The check's timer ticks every 1000 ms.
    EXPECT_EQ(window->findChild<QObject*>(QStringLiteral("tmCheckUpdate"))->property("interval").toInt(),
              1000);
    // The time limit is shortened to 3 seconds, so the wait below ends before kWaitMs.
    window->SetTimeoutMs(3000);
    QSignalSpy finished(window, &CheckUpdateWindow::CheckFinished);
    app->Session().settings.updateCheckUrl = silent.Url();
    Activate(*app);
    // Ctrl+Shift+U opens the update check and starts it.
    QTest::keyClick(&app->Window(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window->isVisible());
    auto* checkNow = window->findChild<QPushButton*>(QStringLiteral("btnCheckNow"));
    // The check-now button is disabled while the check waits for the server.
    ASSERT_TRUE(WaitUntil([&] { return !checkNow->isEnabled(); }));
    EXPECT_TRUE(window->Text().startsWith(QStringLiteral("Checking available updates.\nPlease wait...")));
    // While it waits, the windows answer: the About window opens and shows its versions.
    QSignalSpy about(app->Window().About(), &AboutWindow::CreditsShown);
    // About opens and shows its credits while the check still waits, which the empty finished spy
    // confirms.
    Action(*app, "actAbout")->trigger();
    ASSERT_TRUE(about.wait(kWaitMs));
    EXPECT_TRUE(finished.isEmpty());
    // After the time limit, the check ends with ConnectionFailed, a red background and the button
    // enabled again.
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.first().first().value<TUpdateOutcome>(), TUpdateOutcome::ConnectionFailed);
    EXPECT_TRUE(window->Text().startsWith(QStringLiteral("Can not connect to the server.")));
    EXPECT_EQ(window->CurrentColors().Background, QColor(250, 218, 218));
    EXPECT_TRUE(checkNow->isEnabled());
}

// Combines the info window fixture with a language name as the test parameter.
class InfoWindowsLanguage : public InfoWindowsTest, public ::testing::WithParamInterface<const char*>
{
};

// Texts from the language file, no caption cut; the pictures are kept in build/screenshots
// (scripts/screenshots.sh runs this under Xvfb for the real look).
TEST_P(InfoWindowsLanguage, TextsFitTheWindows)
{
    const QString language = QString::fromLatin1(GetParam());
    TestHttpServer server(Http("200 OK", "[VersionInfo]\r\nLastVersion=1.4\r\nReleaseDate=2018.10.01\r\n"));
    // This time the update address comes from the settings file, not from the session.
    auto app = StartShown("UpdateCheckUrl=" + server.Url().toUtf8() + "\r\n", language.toUtf8() + ".ini");
    const TAppStrings& s = app->Session().strings;
    const QString shots = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);

    CheckUpdateWindow* check = app->Window().CheckUpdate();
    QSignalSpy checked(check, &CheckUpdateWindow::CheckFinished);
    // Each window is opened from its command, waited for, and must take its title from the
    // language's strings.
    Action(*app, "actCheckUpdate")->trigger();
    ASSERT_TRUE(checked.wait(kWaitMs));
    EXPECT_EQ(check->windowTitle(), s.CheckUpdate.Caption);
    AboutWindow* about = app->Window().About();
    QSignalSpy credits(about, &AboutWindow::CreditsShown);
    Action(*app, "actAbout")->trigger();
    ASSERT_TRUE(credits.wait(kWaitMs));
    EXPECT_EQ(about->windowTitle(), s.About.Caption);
    ToolsInfoWindow* tools = app->Window().ToolsInfo();
    QSignalSpy report(tools, &ToolsInfoWindow::ReportShown);
    Action(*app, "actToolsInfo")->trigger();
    ASSERT_TRUE(report.wait(kWaitMs));
    EXPECT_EQ(tools->windowTitle(), s.ToolsInfo.Caption);
    // Pending events are handled, so the windows are laid out before anything is measured.
    QCoreApplication::processEvents();

    // In each window, every visible label with text must be at least as wide as its first line,
    // and every visible button at least as wide as its size hint.
    for (QWidget* window : QList<QWidget*>{check, about, tools}) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                EXPECT_GE(label->width(),
                          label->fontMetrics().horizontalAdvance(label->text().section('\n', 0, 0)))
                    << label->objectName().toStdString();
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible())
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    EXPECT_TRUE(check->grab().save(shots + "/checkupdate-" + language + ".png"));
    EXPECT_TRUE(about->grab().save(shots + "/about-" + language + ".png"));
    EXPECT_TRUE(tools->grab().save(shots + "/toolsinfo-" + language + ".png"));
}

// One instance per language, named after it.
INSTANTIATE_TEST_SUITE_P(Languages, InfoWindowsLanguage, ::testing::Values("English", "Polish", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
