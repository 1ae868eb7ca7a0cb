// -watch: a mirror that keeps running. Each pass is a run of the tool itself without -watch,
// started once the source has been quiet for the settling time.
#include "MirrorWatch.h"

#include "StopSignals.h"
#include "app/RunParams.h"
#include "mirror/FolderWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

QStringList WithoutWatch(const QStringList& args)
{
    QStringList kept;
    for (const QString& arg : args) {
        const QString upper = WithoutLeadingBlanks(arg).trimmed().toUpper();
        if (upper != QLatin1String("-WATCH") && upper != QLatin1String("--WATCH"))
            kept << arg;
    }
    return kept;
}

int WatchMirror(const QStringList& args, const QString& source, int settleSeconds, StopSignals& stop)
{
    QTextStream err(stderr);
    FolderWatch watch(QDir::cleanPath(QDir::current().absoluteFilePath(source)));
    if (QString error; !watch.Start(&error)) {
        err << "Cannot watch " << source << ": " << error << Qt::endl;
        return 2;
    }
    const QStringList passArgs = args + QStringList{QStringLiteral("-settle=%1").arg(settleSeconds)};
    QProcess pass;
    pass.setProcessChannelMode(QProcess::ForwardedChannels);
    bool again = false; // a change came while a pass ran
    bool stopping = false;
    QTimer settle;
    settle.setSingleShot(true);
    settle.setInterval(settleSeconds * 1000);

    const auto runPass = [&] {
        if (stopping)
            return;
        if (pass.state() != QProcess::NotRunning) {
            again = true;
            return;
        }
        again = false;
        pass.start(QCoreApplication::applicationFilePath(), passArgs);
    };
    QObject::connect(&settle, &QTimer::timeout, runPass);
    QObject::connect(&watch, &FolderWatch::Changed, [&] {
        if (pass.state() != QProcess::NotRunning)
            again = true;
        settle.start();
    });
    QObject::connect(&pass, &QProcess::finished, [&] {
        if (again && !settle.isActive())
            settle.start();
    });
    // A stop ends the pass under way the way a stop ends any run (its encoders dropped cleanly).
    stop.SetStopAction([&] {
        QMetaObject::invokeMethod(
            &pass,
            [&] {
                stopping = true;
                settle.stop();
                if (pass.state() != QProcess::NotRunning) {
                    pass.terminate();
                    pass.waitForFinished(30000);
                }
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    });
    // The first pass too waits for a quiet source: a file written just before the start would
    // otherwise wait for a change that may never come.
    settle.start();
    QCoreApplication::exec();
    stop.SetStopAction({});
    return stop.ExitCode();
}
